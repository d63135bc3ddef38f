#include "core/RecordSearch.h"

#include "core/Text.h"
#include "core/WorkingList.h"

namespace cardrel {

namespace {

bool fieldMatches(const std::string &field, const std::string &criterion, bool partial)
{
    return partial ? SubstringPos(field, criterion) > 0 : field == criterion;
}

} // namespace

std::vector<int> FindRecords(const WorkingList &list, const SearchCriteria &criteria)
{
    const auto folded = [&](const std::string &text) { return criteria.caseSensitive ? text : UpperCaseAscii(text); };
    const std::string name = folded(criteria.name);
    const std::string login = folded(criteria.login);
    std::vector<int> found;
    for (int i = 1; i < list.count(); ++i) {
        const RecordFields &item = list.item(i);
        if (item.name.empty())
            continue;
        if (fieldMatches(folded(item.name), name, criteria.partial)
            || fieldMatches(folded(item.login), login, criteria.partial))
            found.push_back(i);
    }
    return found;
}

} // namespace cardrel
