#pragma once

#include "core/PasswordRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cardrel::cli {

// Text crosses here between the terminal (UTF-8) and the data file (Windows-1252).
class FileText {
public:
    // toFile or secretToFile.
    using Converter = std::string (*)(std::string_view utf8, std::string_view what, std::size_t maxLength);

    // The Windows-1252 bytes of a UTF-8 text. Throws ToolError naming every character that
    // Windows-1252 cannot hold, or when the text is longer than maxLength characters:
    // a field is never cut or filled with stand-ins behind the user's back.
    static std::string toFile(std::string_view utf8, std::string_view what, std::size_t maxLength = std::string::npos);
    // The same for a password: the message tells what is wrong with it, never any of its characters.
    static std::string secretToFile(
        std::string_view utf8, std::string_view what, std::size_t maxLength = std::string::npos);
    // The four fields of a record from Windows-1252 to UTF-8.
    static RecordFields toTerminal(const RecordFields &record);
    static std::vector<RecordFields> toTerminal(const std::vector<RecordFields> &records);

private:
    static std::string convert(std::string_view utf8, std::string_view what, std::size_t maxLength, bool secret);
    static std::string describe(const std::u32string &characters);
};

} // namespace cardrel::cli
