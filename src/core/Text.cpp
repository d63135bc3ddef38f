/*
 * Upper-cases bytes in two ways and finds substrings at 1-based positions. IsURL joins the two: it
 * capitalizes a to z only, then asks SubstringPos whether any prefix sits at position 1.
 */
#include "core/Text.h"

#include <algorithm>
#include <iterator>

namespace cardrel {

namespace {

// In capitals, because IsURL matches them against the text after UpperCaseAscii; a small letter
// here would never match.
constexpr std::string_view UrlPrefixes[] = { "HTTP://", "FTP://", "HTTPS://", "WWW." };

} // namespace

int SubstringPos(std::string_view text, std::string_view pattern)
{
    if (pattern.empty())
        return 0;
    const std::size_t at = text.find(pattern);
    // A match at index 0 returns 1, which leaves 0 to mean no match.
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string UpperCaseAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

std::string UpperCaseWindows1252(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // A capital lies 0x20 below its small letter, 0x10 below in the 0x90s; y with diaeresis is apart.
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            return static_cast<char>(byte - 0x20);
        if (byte == 0x9A || byte == 0x9C || byte == 0x9E)
            return static_cast<char>(byte - 0x10);
        return byte == 0xFF ? '\x9F' : c;
    });
    return text;
}

bool IsURL(std::string_view text)
{
    const std::string upper = UpperCaseAscii(std::string(text));
    return std::any_of(std::begin(UrlPrefixes), std::end(UrlPrefixes),
        [&](std::string_view prefix) { return SubstringPos(upper, prefix) == 1; });
}

} // namespace cardrel
