#pragma once

#include <optional>
#include <string>

namespace cardrel {

// What the program answers on its command line without a window or a login: --version (or -v)
// and --help (or -h). Any other argument is left alone, as it always was.
class ProgramOptions {
public:
    // The text to print before ending, or nothing when the program is to start as usual.
    static std::optional<std::string> answer(int argc, const char *const argv[]);
};

} // namespace cardrel
