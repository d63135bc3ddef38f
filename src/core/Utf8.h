#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one reader of UTF-8 text for the core, the tool and the CSV import alike, so that all of
// them agree on which bytes are text.
namespace cardrel::Utf8 {

// The character that stands for bytes that are no UTF-8.
constexpr char32_t Replacement = 0xFFFD;

// The length of the well-formed UTF-8 sequence that text begins with; 0 when its first byte begins
// none (a stray continuation byte, a cut-off sequence, an overlong form, a surrogate, a code point
// past U+10FFFF) or text is empty.
std::size_t sequenceLength(std::string_view text);
// The first character of a non-empty text, taken off its front. A first byte that begins no
// well-formed sequence is taken alone and reads as Replacement.
char32_t takeCharacter(std::string_view &text);
// Whether the whole text is well-formed UTF-8.
bool isValid(std::string_view text);
// The UTF-8 bytes of a code point up to U+10FFFF.
void append(std::string &out, char32_t c);

} // namespace cardrel::Utf8
