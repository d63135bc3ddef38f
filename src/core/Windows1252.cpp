#include "core/Windows1252.h"

#include "core/Utf8.h"

#include <algorithm>
#include <array>

namespace cardrel {

namespace {

// 0x80..0x9F. The five bytes that Windows-1252 leaves undefined stand for the C1 control of the
// same value, as Windows itself converts them, so every byte of a file round-trips.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char32_t toUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char32_t(byte);
}

// The byte for a character, or -1 when Windows-1252 cannot hold it.
int toByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    const auto found = std::find(HighControls.begin(), HighControls.end(), c);
    return found == HighControls.end() ? -1 : static_cast<int>(0x80 + (found - HighControls.begin()));
}

} // namespace

std::string fromWindows1252(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size());
    for (const char byte : bytes)
        Utf8::append(result, toUnicode(static_cast<unsigned char>(byte)));
    return result;
}

std::optional<std::string> toWindows1252(std::string_view utf8)
{
    std::string result;
    result.reserve(utf8.size());
    while (!utf8.empty()) {
        const int byte = toByte(Utf8::takeCharacter(utf8));
        if (byte < 0)
            return std::nullopt;
        result.push_back(static_cast<char>(byte));
    }
    return result;
}

std::u32string unencodableCharacters(std::string_view utf8)
{
    std::u32string found;
    while (!utf8.empty()) {
        const char32_t c = Utf8::takeCharacter(utf8);
        if (toByte(c) < 0 && found.find(c) == std::u32string::npos)
            found.push_back(c);
    }
    return found;
}

} // namespace cardrel
