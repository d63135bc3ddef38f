#pragma once

#include "cli/Invocation.h"

#include <QStringList>

#include <string>

namespace cardrel::cli {

// The tool's command line: a command, its file and the options that belong to it.
class CommandLine {
public:
    // arguments[0] is the program. Throws ToolError with the usage exit status when the
    // arguments do not make a whole command.
    static Invocation parse(const QStringList &arguments);
    // The help of the command named, or the tool's own when the name is empty.
    static std::string usage(const std::string &command = {});
    // What to read after a command line error: the help of the command given, where one was.
    static std::string helpHint(const QStringList &arguments);
};

} // namespace cardrel::cli
