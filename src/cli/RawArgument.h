#pragma once

#include <QString>

#include <string>

namespace cardrel::cli::RawArgument {

// A command-line argument as text the parser can work on, reversibly: each byte that is not part of
// valid UTF-8 is carried as the lone surrogate U+DC00 + byte, so that a file name in any encoding
// reaches the file system unchanged.
QString decode(const std::string &bytes);
// The bytes the argument was made from.
std::string encode(const QString &text);
// Whether decode() carried any byte that was not valid UTF-8: such a text is no text the user meant.
bool holdsInvalidBytes(const QString &text);

} // namespace cardrel::cli::RawArgument
