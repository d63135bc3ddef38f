#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cardrel {

// Text of the data file (Windows-1252 bytes) to UTF-8. Every byte has a character, so any file
// can be shown and written back unchanged.
std::string fromWindows1252(std::string_view bytes);
// UTF-8 to Windows-1252; nothing when any character cannot be held (a malformed UTF-8 sequence
// reads as U+FFFD, which cannot).
std::optional<std::string> toWindows1252(std::string_view utf8);
// The distinct characters of a UTF-8 text that Windows-1252 cannot hold, in order of appearance.
std::u32string unencodableCharacters(std::string_view utf8);

} // namespace cardrel
