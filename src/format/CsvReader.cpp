#include "format/CsvReader.h"

namespace cardrel::format {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

CsvReader::CsvReader(std::string_view text)
    : m_text(text)
{
    if (m_text.starts_with(ByteOrderMark))
        m_text.remove_prefix(ByteOrderMark.size());
}

std::optional<CsvRow> CsvReader::next()
{
    for (std::size_t length; (length = lineEndLength()) > 0; ++m_line)
        skip(length);
    if (atEnd())
        return std::nullopt;
    CsvRow row { m_line, {} };
    while (true) {
        row.fields.push_back(!atEnd() && peek() == '"' ? quoted(row) : unquoted());
        if (atEnd() || peek() != ',')
            break;
        skip(1);
    }
    if (const std::size_t length = lineEndLength(); length > 0) {
        skip(length);
        ++m_line;
    }
    return row;
}

std::vector<CsvRow> CsvReader::parse(std::string_view text)
{
    std::vector<CsvRow> rows;
    CsvReader reader(text);
    while (std::optional<CsvRow> row = reader.next())
        rows.push_back(std::move(*row));
    return rows;
}

// A lone CR inside a row is text, as some programs leave one in unquoted notes; one that ends the
// text ends the row.
std::size_t CsvReader::lineEndLength() const
{
    if (atEnd())
        return 0;
    if (peek() == '\n')
        return 1;
    if (peek() != '\r')
        return 0;
    if (m_pos + 1 == m_text.size())
        return 1;
    return peek(1) == '\n' ? 2 : 0;
}

std::string CsvReader::unquoted()
{
    std::string field;
    while (!atEnd() && peek() != ',' && lineEndLength() == 0) {
        field += peek();
        skip(1);
    }
    return field;
}

std::string CsvReader::quoted(const CsvRow &row)
{
    const std::size_t index = row.fields.size();
    std::string field;
    skip(1);
    while (true) {
        if (atEnd())
            throw CsvError("the quoted field is never closed: the file ends inside it", row.line, index);
        const char c = peek();
        skip(1);
        if (c == '"') {
            if (atEnd() || peek() != '"')
                break;
            skip(1);
        } else if (c == '\n') {
            ++m_line;
        }
        field += c;
    }
    if (!atEnd() && peek() != ',' && lineEndLength() == 0) {
        // The reader goes on at the next line, so that one stray quote does not hide the rows after it.
        while (!atEnd() && lineEndLength() == 0)
            skip(1);
        throw CsvError("text follows the closing double quote of the quoted field", row.line, index);
    }
    return field;
}

} // namespace cardrel::format
