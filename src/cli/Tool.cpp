/*
 * Runs one command line. run parses the arguments into an Invocation, execute hands it to the verb
 * method for its command, and any exception from either comes back to run as a message on standard
 * error and an exit status. The verbs share the console, the password reader and the stored seal
 * cost. open checks a path before reading its password. print throws when standard output cannot
 * be written, and reportSaved turns that throw into a warning once a change is already on disk.
 */
#include "cli/Tool.h"

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ToolError.h"
#include "cli/VaultFile.h"

#include "core/Version.h"

#include <ostream>

namespace cardrel::cli {

// The default is stored as a lambda, so SealKey::calibrate runs only when m_sealCost is called,
// that is, when a file is sealed, and never for commands that seal nothing.
Tool::Tool(Console &console, SealCostChoice sealCost)
    : m_console(console)
    , m_passwords(console)
    , m_sealCost(sealCost ? std::move(sealCost) : [] { return SealKey::calibrate(); })
{
}

int Tool::run(const QStringList &arguments)
{
    // Declared outside the try so that reportFailure sees whatever parse filled in; when parse
    // itself throws, it is still default-constructed and its fileFound is empty.
    Invocation invocation;
    try {
        // Reset on every run, so a 1 left by an earlier search that found nothing does not become
        // the status of a later command.
        m_exitStatus = 0;
        invocation = CommandLine::parse(arguments);
        execute(invocation);
        return m_exitStatus;
    } catch (const ToolError &error) {
        reportFailure(error, invocation);
        // Only usage errors (status 2) get the help hint after the message; a plain failure ends
        // with the message alone.
        if (error.exitCode() == ToolError::Usage)
            m_console.err() << CommandLine::helpHint(arguments);
        return error.exitCode();
    } catch (const std::exception &error) {
        // Any other exception, such as one from a library, ends with status 1, the same as
        // ToolError::Failure.
        reportFailure(error, invocation);
        return ToolError::Failure;
    }
}

void Tool::reportFailure(const std::exception &error, const Invocation &invocation)
{
    m_console.err() << "cardrel-tool: " << error.what() << '\n';
    // The message names the file; where the user named none, it may not be the one they thought of.
    if (!invocation.fileFound.empty())
        m_console.err() << "cardrel-tool: " << invocation.fileFound << '\n';
}

void Tool::execute(const Invocation &invocation)
{
    using Command = Invocation::Command;
    // Each case returns the verb's own void result; a verb that ends normally leaves m_exitStatus
    // as it set it, 0 unless it changed it.
    switch (invocation.command) {
    case Command::Help:
        return print(CommandLine::usage(invocation.topic));
    case Command::Version:
        return print("cardrel-tool " + std::string(Version) + '\n');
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
    case Command::Merge:
        return merge(invocation);
    }
}

VaultFile Tool::open(const std::string &file, VaultFile::Access access)
{
    // Checked first so that a mistyped path, or a file that may not be written, is told before a
    // password is typed for it.
    VaultFile::requireExisting(file, access);
    return VaultFile(file, m_passwords.current(), access);
}

void Tool::reportSaved(const std::string &text, const std::string &change)
{
    // The change is already saved when this runs, so a failed print becomes a warning on standard
    // error and the exit status stays 0.
    try {
        print(text);
    } catch (const ToolError &error) {
        m_console.err() << "cardrel-tool: warning: " << change << ", but " << error.what() << '\n';
    }
}

void Tool::print(const std::string &text)
{
    // The flush makes a write error show in the stream state now, while it can still be reported,
    // and not at exit.
    if (!(m_console.out() << text << std::flush))
        throw ToolError("standard output could not be written.");
}

} // namespace cardrel::cli
