// clip: a record's password handed to the desktop's clipboard for a while.
#include "cli/ClipboardSession.h"
#include "cli/Tool.h"
#include "cli/ToolError.h"
#include "core/Windows1252.h"

namespace cardrel::cli {

void Tool::clip(const Invocation &invocation)
{
    // Told before a password is typed for a copy that cannot be made.
    ClipboardSession::requireDisplay();
    const VaultFile vault = open(invocation.file);
    const std::string password = fromWindows1252(vault.userRecord(invocation.index).password);
    const std::string index = std::to_string(invocation.index);
    if (password.empty())
        throw ToolError("Record " + index + " of " + invocation.file + " has no password; nothing was copied.");
    ClipboardSession clipboard;
    clipboard.copy(QString::fromStdString(password));
    print("Copied the password of record " + index + " to the clipboard; it is cleared in "
        + std::to_string(invocation.timeout) + " seconds.\n");
    clipboard.waitAndClear(std::chrono::seconds(invocation.timeout));
}

} // namespace cardrel::cli
