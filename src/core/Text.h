#pragma once

#include <string>
#include <string_view>

namespace cardrel {

// The 1-based position of the first occurrence of pattern in text, 0 when there is none; an empty
// pattern never occurs. Exact, byte for byte, over the whole text however long.
int SubstringPos(std::string_view text, std::string_view pattern);
// The text with a to z in capitals; every other byte, accented letters included, as it was.
std::string UpperCaseAscii(std::string text);
// The text with every Windows-1252 letter that has a capital in it as that capital: a to z, the
// accented letters \xE0 to \xFE but the division sign, and \x9A, \x9C, \x9E, \xFF (s, oe, z with
// caron, y with diaeresis). The sharp s and the micro sign have none and stay.
std::string UpperCaseWindows1252(std::string text);
// Whether a name is a link: it begins with "http://", "ftp://", "https://" or "www." in any mix of
// upper and lower case, and with nothing before it.
bool IsURL(std::string_view text);

} // namespace cardrel
