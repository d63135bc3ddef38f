// create and passwd: a data file's access password, chosen and changed; generate: passwords made.
#include "cli/Console.h"
#include "cli/PasswordGenerator.h"
#include "cli/Tool.h"
#include "cli/ToolError.h"
#include "core/Text.h"
#include "core/Vault.h"
#include "core/Windows1252.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace cardrel::cli {

void Tool::create(const Invocation &invocation)
{
    // Runs before the existence check and the password prompt, so a refusal from it comes before
    // any typing.
    VaultFile::requireWritable(invocation.file);
    std::error_code error;
    // With the error_code form, a failed check counts as not existing; without --force an existing
    // file is refused before a password is typed.
    if (!invocation.force && std::filesystem::exists(invocation.file, error)) {
        throw ToolError(invocation.file + " already exists; give --force to replace it with a new data file "
            + "that holds no records.");
    }
    const std::string password = m_passwords.chosen();
    VaultFile::create(invocation.file, password, invocation.sealed ? std::optional(m_sealCost()) : std::nullopt);
    print("Created " + invocation.file + (invocation.sealed ? ", sealed" : "") + ".\n");
}

void Tool::passwd(const Invocation &invocation)
{
    // The file is opened under a new password, typed twice, and its records are confirmed before
    // the stored check is replaced by one of this password.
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
    // The current password opens the file, and the records are confirmed before the new password
    // is asked for, so garbled names stop the change sooner.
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
    // Returns at once on --yes, when the file's check confirmed the password, or when no record
    // has a name to show.
    if (invocation.yes || vault.passwordVerified() || names.empty())
        return;
    const std::string unchecked = "Only the first nine characters of the access password can be checked on "
        + invocation.file + ": a password mistyped after them opens it too, and reads its records garbled";
    // Off a terminal no one can judge the names, so the change is refused.
    if (!m_console.isTerminal()) {
        throw ToolError(unchecked + ". Nothing was changed: run passwd on a terminal to see the names "
            + "of its first records, or give --yes when the password is known to be right.");
    }
    m_console.err() << unchecked << ".\nThe names of its first records, as this password reads them:\n";
    for (const std::string &name : names)
        m_console.err() << "  " << fromWindows1252(name) << '\n';
    const std::optional<std::string> answer = m_console.ask("Do these names look right? [y/N] ");
    // Only y or yes, in any case, goes on; an ended input or any other answer refuses.
    if (!answer || (UpperCaseAscii(*answer) != "Y" && UpperCaseAscii(*answer) != "YES"))
        throw ToolError("Nothing was changed, as the names did not look right: type the access password again.");
}

void Tool::generate(const Invocation &invocation)
{
    print(PasswordGenerator::generate(invocation.generator) + '\n');
}

} // namespace cardrel::cli
