#pragma once

#include "cli/FileText.h"
#include "core/PasswordRecord.h"
#include "format/CsvReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardrel::format {
struct ImportedRecord;
struct ImportedText;
} // namespace cardrel::format

namespace cardrel::cli {

// The records of another password manager's CSV export, each checked against the data file's
// limits before any is added: an import that cannot be taken whole adds nothing.
class CsvImport {
public:
    // A record for the data file (Windows-1252 texts) and the CSV line its row begins on.
    struct Row {
        int line = 0;
        RecordFields record;
    };

    // Reads the CSV file at `path`, up to the first row past the most records a data file keeps.
    // Throws ToolError when the file is larger than any CSV that fits a data file (told before it is
    // read whole) and, naming the line and the field, when the file cannot be read or is no CSV, its
    // header names no column a record has a place for, or a text is not UTF-8, holds characters
    // Windows-1252 has not, or is too long for its field.
    static CsvImport read(const std::string &path);
    // The same for a text already read; `source` names it in messages.
    static CsvImport parse(std::string_view text, const std::string &source);

    const std::vector<Row> &rows() const { return m_rows; }
    std::vector<RecordFields> records() const;
    // Throws ToolError, naming the first row that does not fit, when a data file that holds
    // recordsInFile user records cannot take every row.
    void requireRoom(std::size_t recordsInFile, const std::string &file) const;
    // " Skipped ..." with the lines of the rows that would have made wholly blank records (the
    // program leaves those out when it loads a file); empty when there were none.
    std::string skippedNote() const;

private:
    explicit CsvImport(std::string source);
    std::optional<format::CsvRow> nextRow(format::CsvReader &reader, const std::vector<std::string> &header) const;
    void add(int line, const format::ImportedRecord &record);
    std::string fileText(const format::ImportedText &text, const char *field, std::size_t maxLength, int line,
        FileText::Converter toFile = &FileText::toFile) const;

    std::string m_source;
    std::vector<Row> m_rows;
    std::vector<int> m_blankLines;
};

} // namespace cardrel::cli
