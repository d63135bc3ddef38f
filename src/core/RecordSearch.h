#pragma once

#include <string>
#include <vector>

namespace cardrel {

class WorkingList;

// What the find dialog looks for (texts in Windows-1252, as the records hold them).
struct SearchCriteria {
    std::string name;
    std::string login;
    // Part of a field (SubstringPos) rather than the whole of it, byte for byte.
    bool partial = true;
    // Otherwise a to z match A to Z on both sides (UpperCaseAscii); accented letters only themselves.
    bool caseSensitive = false;
};

// The indexes of the user's items that match, in list order. The two criteria are alternatives:
// a name or a login found is a match. An empty criterion is part of no text and the whole of an
// empty one. The header record and an item without a name are never among the results.
std::vector<int> FindRecords(const WorkingList &list, const SearchCriteria &criteria);

} // namespace cardrel
