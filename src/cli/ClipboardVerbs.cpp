// clip: a record's password handed to the desktop's clipboard for a while, by the clipboard helper.
#include "cli/ClipHelper.h"
#include "cli/Tool.h"
#include "cli/ToolError.h"
#include "cliphelper/ClipHelperProtocol.h"
#include "core/Windows1252.h"

namespace cardrel::cli {

void Tool::clip(const Invocation &invocation)
{
    // Told before a password is typed for a copy that cannot be made.
    if (!cliphelper::displayNamed())
        throw ToolError(std::string(cliphelper::NoDisplay));
    const std::filesystem::path helper = ClipHelper::find();
    const std::string password = fromWindows1252(open(invocation.file).userRecord(invocation.index).password);
    const std::string index = std::to_string(invocation.index);
    if (password.empty())
        throw ToolError("Record " + index + " of " + invocation.file + " has no password; nothing was copied.");
    ClipHelper clipboard(helper, std::chrono::seconds(invocation.timeout));
    clipboard.copy(password);
    print("Copied the password of record " + index + " to the clipboard; it is cleared in "
        + std::to_string(invocation.timeout) + " seconds.\n");
    clipboard.waitUntilCleared();
}

} // namespace cardrel::cli
