#pragma once

#include <QString>

#include <optional>
#include <string>

namespace cardrel::AnsiText {

// The data file's single-byte text (Windows-1252) as the user interface shows it; every byte has a
// character.
QString toDisplay(const std::string &fileText);
// Text of the user interface as the data file keeps it; nothing when a character cannot be kept.
std::optional<std::string> toFile(const QString &text);
// The distinct characters of the text that the data file cannot keep, in order of appearance.
QString unencodable(const QString &text);

} // namespace cardrel::AnsiText
