// list, show, add, edit, rm and search: the records of a data file, read and changed one by one.
#include "cli/Console.h"
#include "cli/FileText.h"
#include "cli/PasswordGenerator.h"
#include "cli/RecordFormat.h"
#include "cli/Tool.h"
#include "cli/ToolError.h"
#include "core/RecordSearch.h"

#include <optional>
#include <ostream>

namespace cardrel::cli {

namespace {

// The record that add writes, without its password, refused whole when a text does not fit its
// field: the program's own save would cut a long login without a word, and the user would not know.
RecordFields fileRecord(const Invocation &invocation)
{
    return { FileText::toFile(invocation.name, "--name text", PasswordRecord::MaxName),
        FileText::toFile(invocation.login, "--login text", PasswordRecord::MaxLogin), {},
        FileText::toFile(invocation.notes, "--notes text", PasswordRecord::MaxNotes) };
}

// A text the command line gave, checked as add checks it; nothing when the option was not given.
std::optional<std::string> givenText(bool given, const std::string &text, const char *what, std::size_t maxLength)
{
    if (!given)
        return std::nullopt;
    return FileText::toFile(text, what, maxLength);
}

} // namespace

void Tool::list(const Invocation &invocation)
{
    const std::vector<RecordFields> records = FileText::toTerminal(open(invocation.file).userRecords());
    print(invocation.json ? RecordFormat::json(records) : RecordFormat::table(records));
    // Told on standard error, so that an empty table is not taken for a file that failed to read
    // while a script reading standard output still gets nothing, or an empty array.
    if (records.empty())
        m_console.err() << invocation.file << " holds no records.\n";
}

void Tool::show(const Invocation &invocation)
{
    const VaultFile vault = open(invocation.file);
    RecordFields record = FileText::toTerminal(vault.userRecord(invocation.index));
    // Kept off the screen unless asked for: a terminal may be watched, scrolled back or logged.
    if (!invocation.showPassword && !record.password.empty())
        record.password = "PROTECTED";
    print(invocation.json ? RecordFormat::json(record, invocation.index) : RecordFormat::details(record));
}

void Tool::add(const Invocation &invocation)
{
    // Every text is checked before a password is asked for, so a refused record costs no typing.
    RecordFields record = fileRecord(invocation);
    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    record.password = recordPassword(invocation).value_or("");
    vault.append(record);
    vault.save();
    reportSaved("Added record " + std::to_string(vault.userRecordCount()) + " to " + invocation.file + ".\n",
        "the record was added");
    if (record.password.empty())
        m_console.err() << "cardrel-tool: warning: record " << vault.userRecordCount()
                        << " has no password; give it one with edit -p or edit -g.\n";
}

void Tool::edit(const Invocation &invocation)
{
    // Every text is checked before a password is asked for, so a refused change costs no typing.
    const Invocation::Given &given = invocation.given;
    const std::optional<std::string> name
        = givenText(given.name, invocation.name, "--name text", PasswordRecord::MaxName);
    const std::optional<std::string> login
        = givenText(given.login, invocation.login, "--login text", PasswordRecord::MaxLogin);
    const std::optional<std::string> notes
        = givenText(given.notes, invocation.notes, "--notes text", PasswordRecord::MaxNotes);

    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    // The record is looked up before its password is typed, so a wrong INDEX costs no typing.
    RecordFields &record = vault.userRecord(invocation.index);
    const std::optional<std::string> password = recordPassword(invocation);
    record.name = name.value_or(record.name);
    record.login = login.value_or(record.login);
    record.password = password.value_or(record.password);
    record.notes = notes.value_or(record.notes);
    vault.save();
    reportSaved("Changed record " + std::to_string(invocation.index) + " of " + invocation.file + ".\n",
        "the record was changed");
}

std::optional<std::string> Tool::recordPassword(const Invocation &invocation)
{
    switch (invocation.passwordSource) {
    case Invocation::PasswordSource::Prompt:
        return m_passwords.record();
    case Invocation::PasswordSource::Generate:
        return PasswordGenerator::generate(invocation.generator);
    case Invocation::PasswordSource::None:
        break;
    }
    return std::nullopt;
}

void Tool::remove(const Invocation &invocation)
{
    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    vault.remove(invocation.index);
    vault.save();
    const std::string index = std::to_string(invocation.index);
    // Told, because a script that removes several records by number must count them again.
    const std::string movedUp = static_cast<std::size_t>(invocation.index) <= vault.userRecordCount()
        ? "; the records after it moved up one"
        : "";
    reportSaved("Removed record " + index + " from " + invocation.file + movedUp + ".\n", "the record was removed");
}

void Tool::search(const Invocation &invocation)
{
    // One text for every criterion: a record is listed when its name, its login or (unless
    // --name-only) its notes hold it.
    const std::string text = FileText::toFile(invocation.text, "search text");
    const SearchCriteria criteria { .name = text,
        .login = text,
        .notes = invocation.nameOnly ? std::nullopt : std::optional(text),
        .partial = !invocation.whole,
        .caseSensitive = invocation.caseSensitive,
        .folding = LetterFolding::Windows1252 };
    const VaultFile vault = open(invocation.file);
    const std::vector<int> indexes = FindRecords(vault.records(), criteria);
    std::vector<RecordFields> records;
    for (const int index : indexes)
        records.push_back(FileText::toTerminal(vault.userRecord(index)));
    print(invocation.json ? RecordFormat::json(records, indexes) : RecordFormat::table(records, indexes));
    if (indexes.empty()) {
        // As grep does: nothing found is no failure to report, but a script can tell it by the status.
        m_console.err() << "No records match.\n";
        m_exitStatus = ToolError::Failure;
    }
}

} // namespace cardrel::cli
