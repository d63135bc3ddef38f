#pragma once

#include <string>

namespace cardrel::cli {

struct ToolCommand;

// The tool's help: its commands in brief, and each command's own usage and options.
class CommandHelp {
public:
    static std::string general();
    static std::string of(const ToolCommand &command);
    // "Usage: cardrel-tool show [FILE] INDEX [OPTIONS]", the first line of the command's help.
    static std::string usageLine(const ToolCommand &command);
};

} // namespace cardrel::cli
