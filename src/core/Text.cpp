#include "core/Text.h"

#include <algorithm>
#include <iterator>

namespace cardrel {

namespace {

constexpr std::string_view UrlPrefixes[] = { "HTTP://", "FTP://", "HTTPS://", "WWW." };

} // namespace

int SubstringPos(std::string_view text, std::string_view pattern)
{
    if (pattern.empty())
        return 0;
    const std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string UpperCaseAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

bool IsURL(std::string_view text)
{
    const std::string upper = UpperCaseAscii(std::string(text));
    return std::any_of(std::begin(UrlPrefixes), std::end(UrlPrefixes),
        [&](std::string_view prefix) { return SubstringPos(upper, prefix) == 1; });
}

} // namespace cardrel
