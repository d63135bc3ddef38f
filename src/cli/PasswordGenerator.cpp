#include "cli/PasswordGenerator.h"

#include "cli/ToolError.h"
#include "core/FieldCipher.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <utility>

namespace cardrel::cli {

namespace {

// Characters read wrong for one another on paper and in many fonts. Kept few, so that a password
// of digits alone still draws from eight of them.
constexpr std::string_view LookAlikes = "0Oo1lIi|!`'\"";

using CharacterTest = bool (*)(char);

// Spelled out rather than by the locale's classes: only ASCII is offered, whatever the user's locale.
bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isSymbol(char c)
{
    return c > ' ' && c <= '~' && !isLower(c) && !isUpper(c) && !isDigit(c);
}

// The characters of the cipher's alphabet of one class: the data file holds them enciphered.
std::string characterClass(CharacterTest belongs, bool excludeSimilar)
{
    std::string characters;
    for (const char c : FieldCipher::alphabet()) {
        if (belongs(c) && !(excludeSimilar && LookAlikes.find(c) != std::string_view::npos))
            characters.push_back(c);
    }
    return characters;
}

bool holdsOneOf(const std::string &password, const std::string &characters)
{
    return password.find_first_of(characters) != std::string::npos;
}

} // namespace

std::string PasswordGenerator::generate(const GeneratorOptions &options)
{
    const std::vector<std::string> chosen = classes(options);
    if (static_cast<std::size_t>(options.length) < chosen.size()) {
        throw ToolError("A password of " + std::to_string(options.length)
                + " characters cannot hold one of each of the " + std::to_string(chosen.size())
                + " character classes chosen; give --length " + std::to_string(chosen.size()) + " or more.",
            ToolError::Usage);
    }
    if (sodium_init() < 0)
        throw ToolError("The random number generator could not be started.");
    const std::string pool = std::accumulate(chosen.begin(), chosen.end(), std::string());
    std::string password(static_cast<std::size_t>(options.length), '\0');
    do {
        for (char &c : password)
            c = pool[randombytes_uniform(static_cast<std::uint32_t>(pool.size()))];
    } while (!std::all_of(
        chosen.begin(), chosen.end(), [&](const std::string &characters) { return holdsOneOf(password, characters); }));
    return password;
}

std::vector<std::string> PasswordGenerator::classes(const GeneratorOptions &options)
{
    const bool all = !options.lower && !options.upper && !options.numeric && !options.special;
    const std::pair<bool, CharacterTest> tests[] = { { options.lower, &isLower }, { options.upper, &isUpper },
        { options.numeric, &isDigit }, { options.special, &isSymbol } };
    std::vector<std::string> chosen;
    for (const auto &[wanted, belongs] : tests) {
        if (all || wanted)
            chosen.push_back(characterClass(belongs, options.excludeSimilar));
    }
    return chosen;
}

} // namespace cardrel::cli
