#pragma once

#include <QtGlobal>

#include <string_view>

// What cardrel-tool and its clipboard helper, cardrel-clip, agree on. The tool starts the helper as
// "cardrel-clip SECONDS" with the password on its standard input; the helper answers with one line
// on its standard output, and exits once the clipboard is cleared.
namespace cardrel::cliphelper {

inline constexpr std::string_view ProgramName = "cardrel-clip";

// The line that says the clipboard holds the password; any other line says why it does not.
inline constexpr std::string_view Copied = "copied";

inline constexpr std::string_view NoDisplay = "clip needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set)";

// Without a display named, the helper's graphical application would end the process at its start.
inline bool displayNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace cardrel::cliphelper
