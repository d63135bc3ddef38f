#include "cli/Tool.h"

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/FileText.h"
#include "cli/RecordFormat.h"
#include "cli/ToolError.h"
#include "cli/VaultFile.h"

#include <filesystem>
#include <ostream>

namespace cardrel::cli {

namespace {

std::vector<RecordFields> terminalRecords(const VaultFile &vault)
{
    std::vector<RecordFields> records;
    for (const RecordFields &record : vault.userRecords())
        records.push_back(FileText::toTerminal(record));
    return records;
}

// The record that add writes, refused whole when a text does not fit its field: the program's
// own save would cut a long login or password without a word, and the user would not know.
RecordFields fileRecord(const Invocation &invocation)
{
    return { FileText::toFile(invocation.name, "--name text", PasswordRecord::MaxName),
        FileText::toFile(invocation.login, "--login text", PasswordRecord::MaxLogin),
        FileText::toFile(invocation.password, "--password text", PasswordRecord::MaxPassword),
        FileText::toFile(invocation.notes, "--notes text", PasswordRecord::MaxNotes) };
}

} // namespace

Tool::Tool(Console &console)
    : m_console(console)
    , m_passwords(console)
{
}

int Tool::run(const QStringList &arguments)
{
    try {
        execute(CommandLine::parse(arguments));
        return 0;
    } catch (const ToolError &error) {
        m_console.err() << "cardrel-tool: " << error.what() << '\n';
        if (error.exitCode() == ToolError::Usage)
            m_console.err() << "Try \"cardrel-tool --help\" for more information.\n";
        return error.exitCode();
    } catch (const std::exception &error) {
        m_console.err() << "cardrel-tool: " << error.what() << '\n';
        return ToolError::Failure;
    }
}

void Tool::execute(const Invocation &invocation)
{
    using Command = Invocation::Command;
    switch (invocation.command) {
    case Command::Help:
        return print(CommandLine::usage());
    case Command::Create:
        return create(invocation);
    case Command::List:
        return list(invocation);
    case Command::Show:
        return show(invocation);
    case Command::Add:
        return add(invocation);
    case Command::Passwd:
        return passwd(invocation);
    case Command::Export:
        return exportCsv(invocation);
    }
}

void Tool::create(const Invocation &invocation)
{
    std::error_code error;
    if (!invocation.force && std::filesystem::exists(invocation.file, error)) {
        throw ToolError(invocation.file + " already exists; give --force to replace it with a new data file "
            + "that holds no records.");
    }
    VaultFile::create(invocation.file, m_passwords.chosen());
    print("Created " + invocation.file + ".\n");
}

void Tool::list(const Invocation &invocation)
{
    const std::vector<RecordFields> records = terminalRecords(open(invocation.file));
    print(invocation.json ? RecordFormat::json(records) : RecordFormat::table(records));
}

void Tool::show(const Invocation &invocation)
{
    const VaultFile vault = open(invocation.file);
    const std::vector<RecordFields> records = vault.userRecords();
    if (invocation.index < 1 || static_cast<std::size_t>(invocation.index) > records.size()) {
        const std::string range
            = records.empty() ? "it holds no records" : "its records are 1 to " + std::to_string(records.size());
        throw ToolError(
            "No record " + std::to_string(invocation.index) + " in " + invocation.file + ": " + range + '.');
    }
    print(RecordFormat::details(FileText::toTerminal(records[static_cast<std::size_t>(invocation.index) - 1])));
}

void Tool::add(const Invocation &invocation)
{
    // Every text is checked before a password is asked for, so a refused record costs no typing.
    const RecordFields record = fileRecord(invocation);
    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    vault.append(record);
    vault.save();
    // The record is in the file now: a script that took a failed report for a failed add would add it twice.
    try {
        print("Added record " + std::to_string(vault.userRecordCount()) + " to " + invocation.file + ".\n");
    } catch (const ToolError &error) {
        m_console.err() << "cardrel-tool: warning: the record was added, but " << error.what() << '\n';
    }
}

void Tool::passwd(const Invocation &invocation)
{
    if (invocation.resetVerifier) {
        VaultFile::requireExisting(invocation.file);
        const std::string password = m_passwords.chosen();
        VaultFile vault(invocation.file, password, VaultFile::Access::ResetVerifier);
        vault.resetVerifier(password);
        vault.save();
        print("Stored a new check of the access password of " + invocation.file + ".\n");
        return;
    }
    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    vault.setPassword(m_passwords.chosen());
    vault.save();
    print("Changed the access password of " + invocation.file + ".\n");
}

void Tool::exportCsv(const Invocation &invocation)
{
    print(RecordFormat::csv(terminalRecords(open(invocation.file))));
}

VaultFile Tool::open(const std::string &file, VaultFile::Access access)
{
    // Checked first so that a mistyped path is told before a password is typed for it.
    VaultFile::requireExisting(file);
    return VaultFile(file, m_passwords.current(), access);
}

void Tool::print(const std::string &text)
{
    if (!(m_console.out() << text << std::flush))
        throw ToolError("standard output could not be written.");
}

} // namespace cardrel::cli
