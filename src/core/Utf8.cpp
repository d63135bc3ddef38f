#include "core/Utf8.h"

#include <array>

namespace cardrel::Utf8 {

namespace {

// The length that a lead byte announces; 0 for a byte that can lead no sequence (a continuation
// byte, or one that would only ever begin an overlong form or a code point past U+10FFFF).
std::size_t announcedLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 0;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The second byte decides, for these leads, between a character and an overlong form, a surrogate
// or a code point past U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0:
        return second >= 0xA0;
    case 0xED:
        return second < 0xA0;
    case 0xF0:
        return second >= 0x90;
    case 0xF4:
        return second < 0x90;
    default:
        return true;
    }
}

} // namespace

std::size_t sequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t length = announcedLength(byte(0));
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
    }
    return length == 1 || secondByteFits(byte(0), byte(1)) ? length : 0;
}

char32_t takeCharacter(std::string_view &text)
{
    constexpr std::array<char32_t, 5> leadBits = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    const std::size_t length = sequenceLength(text);
    if (length == 0) {
        text.remove_prefix(1);
        return Replacement;
    }
    char32_t c = static_cast<unsigned char>(text[0]) & leadBits[length];
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    text.remove_prefix(length);
    return c;
}

bool isValid(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

void append(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    constexpr std::array<char32_t, 4> leadMarks = { 0, 0xC0, 0xE0, 0xF0 };
    out.push_back(static_cast<char>(leadMarks[continuations] | (c >> (6 * continuations))));
    for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6)
        out.push_back(static_cast<char>(0x80 | ((c >> shift) & 0x3F)));
}

} // namespace cardrel::Utf8
