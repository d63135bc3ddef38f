// edit and rm: the tool's changes to records already in a data file.
#include "cli/Console.h"
#include "cli/FileText.h"
#include "cli/Tool.h"
#include "cli/ToolError.h"

#include <optional>
#include <ostream>

namespace cardrel::cli {

namespace {

// A text the command line gave, checked as add checks it; nothing when the option was not given.
std::optional<std::string> givenText(bool given, const std::string &text, const char *what, std::size_t maxLength,
    FileText::Converter toFile = &FileText::toFile)
{
    if (!given)
        return std::nullopt;
    return toFile(text, what, maxLength);
}

} // namespace

void Tool::edit(const Invocation &invocation)
{
    // Every text is checked before a password is asked for, so a refused change costs no typing.
    const Invocation::Given &given = invocation.given;
    const std::optional<std::string> name
        = givenText(given.name, invocation.name, "--name text", PasswordRecord::MaxName);
    const std::optional<std::string> login
        = givenText(given.login, invocation.login, "--login text", PasswordRecord::MaxLogin);
    const std::optional<std::string> password = givenText(
        given.password, invocation.password, "--password text", PasswordRecord::MaxPassword, &FileText::secretToFile);
    const std::optional<std::string> notes
        = givenText(given.notes, invocation.notes, "--notes text", PasswordRecord::MaxNotes);

    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    RecordFields &record = vault.userRecord(invocation.index);
    record.name = name.value_or(record.name);
    record.login = login.value_or(record.login);
    record.password = password.value_or(record.password);
    record.notes = notes.value_or(record.notes);
    vault.save();
    reportSaved("Changed record " + std::to_string(invocation.index) + " of " + invocation.file + ".\n",
        "the record was changed");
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

void Tool::reportSaved(const std::string &text, const std::string &change)
{
    try {
        print(text);
    } catch (const ToolError &error) {
        m_console.err() << "cardrel-tool: warning: " << change << ", but " << error.what() << '\n';
    }
}

} // namespace cardrel::cli
