#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cardrel {

class WorkingList;

// Which letters match their capitals when case does not count.
enum class LetterFolding {
    // a to z match A to Z (UpperCaseAscii); accented letters only themselves. The find dialog's rule.
    Ascii,
    // Every Windows-1252 letter matches its capital (UpperCaseWindows1252): "RENÉ" finds "René".
    Windows1252,
};

// What to look for (texts in Windows-1252, as the records hold them).
struct SearchCriteria {
    std::string name;
    std::string login;
    // Looked for in the notes as well where given; the find dialog has no notes criterion.
    std::optional<std::string> notes;
    // Part of a field (SubstringPos) rather than the whole of it, byte for byte.
    bool partial = true;
    bool caseSensitive = false;
    LetterFolding folding = LetterFolding::Ascii;
};

// The indexes of the user's items that match, in list order. The criteria are alternatives:
// a name, a login or notes found is a match. An empty criterion is part of no text and the whole
// of an empty one. The header record and an item without a name are never among the results.
std::vector<int> FindRecords(const WorkingList &list, const SearchCriteria &criteria);

} // namespace cardrel
