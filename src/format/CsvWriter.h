#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardrel::format {

// Comma-separated values as RFC 4180 writes them: CRLF after every row, a field quoted when it
// holds a comma, a double quote, CR or LF, and a double quote inside it doubled.
class CsvWriter {
public:
    static std::string field(std::string_view text);
    static std::string row(const std::vector<std::string> &fields);
};

} // namespace cardrel::format
