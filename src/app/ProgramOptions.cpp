/*
 * Decides from the command line whether the program prints a version line or its help text and
 * then ends, or starts as usual; each option has a long and a short spelling.
 */
#include "app/ProgramOptions.h"

#include "core/Version.h"

#include <algorithm>
#include <string_view>

namespace cardrel {

namespace {

bool given(int argc, const char *const argv[], std::initializer_list<std::string_view> names)
{
    // Skips argv[0], the program's own name, and compares each remaining argument whole, so "-hv"
    // or "--help=x" matches nothing.
    return std::any_of(argv + 1, argv + argc,
        [&](std::string_view argument) { return std::find(names.begin(), names.end(), argument) != names.end(); });
}

} // namespace

std::optional<std::string> ProgramOptions::answer(int argc, const char *const argv[])
{
    // Checked first, so "-h -v" prints only the version line.
    if (given(argc, argv, { "--version", "-v" }))
        return "cardrel " + std::string(Version) + '\n';
    if (!given(argc, argv, { "--help", "-h" }))
        return std::nullopt;
    return "Usage: cardrel [OPTIONS]\n"
           "Keeps passwords in an enciphered data file, Cardrel.dat, opened after a login.\n"
           "\n"
           "  -h, --help     Show this help.\n"
           "  -v, --version  Print the version.\n"
           "\n"
           "The data file lies beside the program when its folder may be written, else in\n"
           "$XDG_DATA_HOME/Orvantic/Cardrel (~/.local/share by default). cardrel-tool works on\n"
           "the same file from a terminal.\n";
}

} // namespace cardrel
