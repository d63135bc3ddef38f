/*
 * Works out, without writing anything, which records of another copy join the data file. Each
 * incoming record is checked against the held records and against the additions planned so far.
 * One that shares name and login with a held record is a conflict, and its notes are headed by a
 * MergeHeading line. mergedEarlier spots such headed records, so merging the same copy again
 * counts them as held.
 */
#include "core/RecordMerge.h"

#include <algorithm>

namespace cardrel {

namespace {

constexpr std::string_view HeadingStart = "Merged from ";
// Notes keep the line breaks of the program's notes box.
constexpr std::string_view LineBreak = "\r\n";

bool sameEntry(const RecordFields &a, const RecordFields &b)
{
    return a.name == b.name && a.login == b.login;
}

std::string headedNotes(std::string_view heading, const std::string &notes)
{
    std::string headed(heading);
    if (!notes.empty())
        headed.append(LineBreak).append(notes);
    return headed;
}

// Whether `record` is `incoming` as an earlier merge added it, under a heading of any copy and
// day: merging the same copy twice adds nothing the second time.
bool mergedEarlier(const RecordFields &record, const RecordFields &incoming)
{
    if (!sameEntry(record, incoming) || record.password != incoming.password || !record.notes.starts_with(HeadingStart))
        return false;
    const std::size_t lineEnd = record.notes.find(LineBreak);
    if (lineEnd == std::string::npos)
        return incoming.notes.empty();
    // For example, notes "Merged from X on D\r\nabc" match incoming notes "abc": the text after
    // the first "\r\n" is compared.
    return !incoming.notes.empty()
        && record.notes.compare(lineEnd + LineBreak.size(), std::string::npos, incoming.notes) == 0;
}

} // namespace

std::string MergeHeading(std::string_view source, std::string_view date)
{
    return std::string(HeadingStart).append(source).append(" on ").append(date);
}

MergePlan PlanMerge(
    const std::vector<RecordFields> &held, const std::vector<RecordFields> &incoming, std::string_view heading)
{
    MergePlan plan;
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        const RecordFields &record = incoming[i];
        if (record.isBlank())
            continue;
        const bool holds = std::any_of(held.begin(), held.end(),
            [&](const RecordFields &mine) { return mine == record || mergedEarlier(mine, record); });
        MergedRecord added { static_cast<int>(i + 1), record,
            std::any_of(held.begin(), held.end(), [&](const RecordFields &mine) { return sameEntry(mine, record); }) };
        if (added.conflict)
            added.fields.notes = headedNotes(heading, record.notes);
        // Compared after the heading is added, so two equal incoming conflicts count once.
        const bool repeated = std::any_of(plan.additions.begin(), plan.additions.end(),
            [&](const MergedRecord &other) { return other.fields == added.fields; });
        if (holds || repeated) {
            ++plan.alreadyHeld;
            continue;
        }
        // A notes text that is too long is still added; only its number is noted.
        if (added.fields.notes.size() > PasswordRecord::MaxNotes)
            plan.tooLong.push_back(added.source);
        plan.additions.push_back(std::move(added));
    }
    return plan;
}

} // namespace cardrel
