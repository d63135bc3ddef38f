#include "cli/Tool.h"

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/CsvImport.h"
#include "cli/FileText.h"
#include "cli/RecordFormat.h"
#include "cli/ToolError.h"
#include "cli/VaultFile.h"
#include "core/Text.h"
#include "core/Vault.h"
#include "core/Windows1252.h"

#include <filesystem>
#include <optional>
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
        FileText::secretToFile(invocation.password, "--password text", PasswordRecord::MaxPassword),
        FileText::toFile(invocation.notes, "--notes text", PasswordRecord::MaxNotes) };
}

} // namespace

Tool::Tool(Console &console, SealCostChoice sealCost)
    : m_console(console)
    , m_passwords(console)
    , m_sealCost(sealCost ? std::move(sealCost) : [] { return SealKey::calibrate(); })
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
    case Command::Edit:
        return edit(invocation);
    case Command::Remove:
        return remove(invocation);
    case Command::Search:
        return search(invocation);
    case Command::Generate:
        return generate(invocation);
    case Command::Clip:
        return clip(invocation);
    case Command::Import:
        return importCsv(invocation);
    case Command::Seal:
        return seal(invocation);
    case Command::Unseal:
        return unseal(invocation);
    case Command::Info:
        return info(invocation);
    }
}

void Tool::create(const Invocation &invocation)
{
    VaultFile::requireWritable(invocation.file);
    std::error_code error;
    if (!invocation.force && std::filesystem::exists(invocation.file, error)) {
        throw ToolError(invocation.file + " already exists; give --force to replace it with a new data file "
            + "that holds no records.");
    }
    const std::string password = m_passwords.chosen();
    VaultFile::create(invocation.file, password, invocation.sealed ? std::optional(m_sealCost()) : std::nullopt);
    print("Created " + invocation.file + (invocation.sealed ? ", sealed" : "") + ".\n");
}

void Tool::list(const Invocation &invocation)
{
    const std::vector<RecordFields> records = terminalRecords(open(invocation.file));
    print(invocation.json ? RecordFormat::json(records) : RecordFormat::table(records));
}

void Tool::show(const Invocation &invocation)
{
    const VaultFile vault = open(invocation.file);
    print(RecordFormat::details(FileText::toTerminal(vault.userRecord(invocation.index))));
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
        VaultFile::requireExisting(invocation.file, VaultFile::Access::ResetVerifier);
        const std::string password = m_passwords.chosen();
        VaultFile vault(invocation.file, password, VaultFile::Access::ResetVerifier);
        confirmRecordsReadRight(vault, invocation);
        vault.resetVerifier(password);
        vault.save();
        print("Stored a new check of the access password of " + invocation.file + ".\n");
        return;
    }
    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    confirmRecordsReadRight(vault, invocation);
    vault.setPassword(m_passwords.chosen());
    vault.save();
    print("Changed the access password of " + invocation.file + ".\n");
}

void Tool::confirmRecordsReadRight(const VaultFile &vault, const Invocation &invocation)
{
    // Re-enciphered under a new password, records read garbled stay garbled for good. Without a
    // name there is nothing to judge.
    const std::vector<std::string> names = NamesToConfirm(vault.records());
    if (invocation.yes || vault.passwordVerified() || names.empty())
        return;
    const std::string unchecked = "Only the first nine characters of the access password can be checked on "
        + invocation.file + ": a password mistyped after them opens it too, and reads its records garbled";
    if (!m_console.isTerminal()) {
        throw ToolError(unchecked + ". Nothing was changed: run passwd on a terminal to see the names "
            + "of its first records, or give --yes when the password is known to be right.");
    }
    m_console.err() << unchecked << ".\nThe names of its first records, as this password reads them:\n";
    for (const std::string &name : names)
        m_console.err() << "  " << fromWindows1252(name) << '\n';
    const std::optional<std::string> answer = m_console.ask("Do these names look right? [y/N] ");
    if (!answer || (UpperCaseAscii(*answer) != "Y" && UpperCaseAscii(*answer) != "YES"))
        throw ToolError("Nothing was changed, as the names did not look right: type the access password again.");
}

void Tool::exportCsv(const Invocation &invocation)
{
    print(RecordFormat::csv(terminalRecords(open(invocation.file))));
}

void Tool::importCsv(const Invocation &invocation)
{
    // The whole CSV is read and checked before a password is asked for, so a refused file costs no typing.
    const CsvImport csv = CsvImport::read(invocation.csv);
    const std::string count = std::to_string(csv.rows().size()) + (csv.rows().size() == 1 ? " record" : " records");
    if (invocation.dryRun) {
        // Reading needs no lock, so a preview works while Cardrel has the file open.
        const VaultFile vault = open(invocation.file);
        const std::size_t first = vault.userRecordCount() + 1;
        csv.requireRoom(vault.userRecordCount(), invocation.file);
        std::vector<RecordFields> records;
        std::vector<int> indexes;
        for (const RecordFields &record : csv.records()) {
            indexes.push_back(static_cast<int>(first + records.size()));
            records.push_back(FileText::toTerminal(record));
        }
        print(RecordFormat::table(records, indexes) + "Would import " + count + " into " + invocation.file + '.'
            + csv.skippedNote() + " Nothing was written.\n");
        return;
    }
    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    csv.requireRoom(vault.userRecordCount(), invocation.file);
    for (const RecordFields &record : csv.records())
        vault.append(record);
    if (!csv.rows().empty())
        vault.save();
    // The records are in the file now: a script that took a failed report for a failed import would import twice.
    try {
        print("Imported " + count + " into " + invocation.file + '.' + csv.skippedNote() + '\n');
    } catch (const ToolError &error) {
        m_console.err() << "cardrel-tool: warning: the records were imported, but " << error.what() << '\n';
    }
}

VaultFile Tool::open(const std::string &file, VaultFile::Access access)
{
    // Checked first so that a mistyped path, or a file that may not be written, is told before a
    // password is typed for it.
    VaultFile::requireExisting(file, access);
    return VaultFile(file, m_passwords.current(), access);
}

void Tool::print(const std::string &text)
{
    if (!(m_console.out() << text << std::flush))
        throw ToolError("standard output could not be written.");
}

} // namespace cardrel::cli
