/*
 * Finds the user's records that match any of a name, a login or a notes criterion, folding case by
 * the chosen rule. The criteria are folded once before the loop and each record's fields at every
 * comparison, so both sides are compared in the same case.
 */
#include "core/RecordSearch.h"

#include "core/Text.h"
#include "core/WorkingList.h"

namespace cardrel {

namespace {

bool fieldMatches(const std::string &field, const std::string &criterion, bool partial)
{
    // A positive position from SubstringPos counts as found; whole-field mode needs the bytes to
    // be equal.
    return partial ? SubstringPos(field, criterion) > 0 : field == criterion;
}

} // namespace

std::vector<int> FindRecords(const WorkingList &list, const SearchCriteria &criteria)
{
    const auto folded = [&](const std::string &text) {
        if (criteria.caseSensitive)
            return text;
        return criteria.folding == LetterFolding::Ascii ? UpperCaseAscii(text) : UpperCaseWindows1252(text);
    };
    const auto matches = [&](const std::string &field, const std::string &criterion) {
        return fieldMatches(folded(field), criterion, criteria.partial);
    };
    const std::string name = folded(criteria.name);
    const std::string login = folded(criteria.login);
    const std::optional<std::string> notes = criteria.notes ? std::optional(folded(*criteria.notes)) : std::nullopt;
    std::vector<int> found;
    // Starts at 1 because index 0 is the header record.
    for (int i = 1; i < list.count(); ++i) {
        const RecordFields &item = list.item(i);
        if (item.name.empty())
            continue;
        if (matches(item.name, name) || matches(item.login, login) || (notes && matches(item.notes, *notes)))
            found.push_back(i);
    }
    return found;
}

} // namespace cardrel
