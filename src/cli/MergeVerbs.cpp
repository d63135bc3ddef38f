// merge: the records of another copy of a data file, such as the conflict copy a synchronised folder makes.
#include "cli/FileText.h"
#include "cli/RecordFormat.h"
#include "cli/Tool.h"
#include "cli/ToolError.h"
#include "core/RecordMerge.h"
#include "core/RecordTable.h"
#include "core/Windows1252.h"

#include <QDate>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace cardrel::cli {

namespace {

std::string counted(std::size_t count, const std::string &one, const std::string &more)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : more);
}

// "5", "5 and 7", "5, 7 and 9".
std::string listed(const std::vector<std::string> &items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// The line that heads the notes of a conflict (UTF-8): it names the copy and the day.
std::string headingOf(const std::string &other)
{
    return MergeHeading(
        std::filesystem::path(other).filename().string(), QDate::currentDate().toString(Qt::ISODate).toStdString());
}

bool hasConflicts(const MergePlan &plan)
{
    return std::any_of(
        plan.additions.begin(), plan.additions.end(), [](const MergedRecord &record) { return record.conflict; });
}

// Throws ToolError when a conflict needs a heading that the data file cannot keep: it would have
// to be written with stand-ins for the copy's name.
void requireHeadingFits(const MergePlan &plan, bool fits, const std::string &heading, const std::string &other)
{
    if (fits || !hasConflicts(plan))
        return;
    try {
        FileText::toFile(heading, "line that would head the notes of records in conflict");
    } catch (const ToolError &error) {
        throw ToolError(std::string(error.what()) + " Rename " + other + " and merge again; nothing was written.");
    }
}

// Throws ToolError, naming them, when conflicts' notes would pass their limit once headed.
void requireNotesFit(const MergePlan &plan, const VaultFile &incoming, const std::string &heading,
    const std::string &file, const std::string &other)
{
    if (plan.tooLong.empty())
        return;
    std::vector<std::string> records;
    for (const int source : plan.tooLong)
        records.push_back(std::to_string(source) + " (\"" + fromWindows1252(incoming.userRecord(source).name) + "\")");
    const bool one = records.size() == 1;
    throw ToolError((one ? "Record " : "Records ") + listed(records) + " of " + other
        + (one ? " shares name and login with a record of " : " share name and login with records of ") + file
        + ", so the line \"" + heading + "\" would head " + (one ? "its" : "their")
        + " notes, and these would then pass the " + std::to_string(PasswordRecord::MaxNotes)
        + " characters a data file keeps. Shorten them in " + other + " and merge again; nothing was written.");
}

void requireRoom(const MergePlan &plan, const VaultFile &vault, const std::string &file, const std::string &other)
{
    if (plan.additions.size() <= RecordTable::MaxUserRecords - vault.userRecordCount())
        return;
    throw ToolError(file + " holds " + counted(vault.userRecordCount(), "record", "records") + " and " + other
        + " would add " + std::to_string(plan.additions.size()) + ", more than the "
        + std::to_string(RecordTable::MaxUserRecords) + " a data file can keep; nothing was written.");
}

// The added records with their numbers in the file, the first of them `first`, and what the merge did.
std::string report(const MergePlan &plan, std::size_t first, const std::string &heading, const Invocation &invocation)
{
    if (plan.additions.empty())
        return invocation.file + " already holds every record of " + invocation.other + "; nothing was added.\n";
    std::vector<RecordFields> records;
    std::vector<int> indexes;
    std::vector<std::string> conflicts;
    for (const MergedRecord &added : plan.additions) {
        indexes.push_back(static_cast<int>(first + records.size()));
        records.push_back(FileText::toTerminal(added.fields));
        if (added.conflict)
            conflicts.push_back(std::to_string(indexes.back()));
    }
    std::string text = RecordFormat::table(records, indexes) + (invocation.dryRun ? "Would add " : "Added ")
        + counted(records.size(), "record", "records") + " of " + invocation.other + " to " + invocation.file + '.';
    if (!conflicts.empty()) {
        const bool one = conflicts.size() == 1;
        text += (one ? " Record " : " Records ") + listed(conflicts)
            + (one ? " shares name and login with a record already there; its"
                   : " share name and login with records already there; their")
            + " notes begin with \"" + heading + "\".";
    }
    if (plan.alreadyHeld > 0)
        text += ' ' + counted(plan.alreadyHeld, "record was", "records were") + " there already.";
    return text + (invocation.dryRun ? " Nothing was written.\n" : "\n");
}

} // namespace

void Tool::merge(const Invocation &invocation)
{
    // A preview reads FILE without its lock, so it works while Cardrel has the file open.
    const VaultFile::Access access = invocation.dryRun ? VaultFile::Access::Read : VaultFile::Access::Write;
    // Both are checked before a password is typed.
    VaultFile::requireExisting(invocation.file, access);
    VaultFile::requireExisting(invocation.other);
    const std::string password = m_passwords.current();
    VaultFile vault(invocation.file, password, access);
    const VaultFile incoming = openOther(invocation.other, password);

    const std::string heading = headingOf(invocation.other);
    const std::optional<std::string> fileHeading = toWindows1252(heading);
    const MergePlan plan = PlanMerge(vault.userRecords(), incoming.userRecords(), fileHeading.value_or(""));
    requireRoom(plan, vault, invocation.file, invocation.other);
    requireHeadingFits(plan, fileHeading.has_value(), heading, invocation.other);
    requireNotesFit(plan, incoming, heading, invocation.file, invocation.other);
    if (invocation.dryRun || plan.additions.empty())
        return print(report(plan, vault.userRecordCount() + 1, heading, invocation));

    for (const MergedRecord &added : plan.additions)
        vault.append(added.fields);
    vault.save();
    reportSaved(report(plan, vault.userRecordCount() + 1 - plan.additions.size(), heading, invocation),
        "the records were added");
}

VaultFile Tool::openOther(const std::string &other, const std::string &password)
{
    // Copies of one file mostly share its password: another is asked for only when it is needed.
    try {
        return VaultFile(other, password);
    } catch (const WrongPasswordError &) {
    }
    return VaultFile(other, m_passwords.of(other));
}

} // namespace cardrel::cli
