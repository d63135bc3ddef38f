#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cardrel::format {

// One row of a CSV text and the line of the text it begins on (the first line is 1).
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
    bool operator==(const CsvRow &) const = default;
};

// A text that is no well-formed CSV: the line its row begins on and the field (from 0) at fault.
class CsvError : public std::runtime_error {
public:
    CsvError(const std::string &message, int line, std::size_t field)
        : std::runtime_error(message)
        , m_line(line)
        , m_field(field)
    {
    }
    int line() const noexcept { return m_line; }
    std::size_t field() const noexcept { return m_field; }

private:
    int m_line;
    std::size_t m_field;
};

// Comma-separated values as RFC 4180 reads them, the way other programs export them: rows end with
// CR LF or LF; a quoted field may hold commas, line breaks and doubled double quotes. A UTF-8 byte
// order mark at the start is dropped and a line with nothing on it is no row. Texts are returned
// byte for byte.
class CsvReader {
public:
    // The text must outlive the reader.
    explicit CsvReader(std::string_view text);

    // The next row; nothing after the last. Throws CsvError for a quoted field that the text ends
    // inside, or one followed by anything but a comma or a line break; the next call reads on from
    // the line after the fault.
    std::optional<CsvRow> next();
    // Every row at once.
    static std::vector<CsvRow> parse(std::string_view text);

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek(std::size_t ahead = 0) const { return m_text[m_pos + ahead]; }
    void skip(std::size_t count) { m_pos += count; }
    std::size_t lineEndLength() const;
    std::string unquoted();
    std::string quoted(const CsvRow &row);

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

} // namespace cardrel::format
