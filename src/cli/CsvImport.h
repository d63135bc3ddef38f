#pragma once

#include "cli/FileText.h"
#include "core/PasswordRecord.h"
#include "format/CsvReader.h"
#include "format/ImportColumns.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardrel::cli {

// The records of another password manager's CSV export, each checked against the data file's
// limits before any is added: an import that cannot be taken whole adds nothing, and every row at
// fault is told at once.
class CsvImport {
public:
    // A record for the data file (Windows-1252 texts) and the CSV line its row begins on.
    struct Row {
        int line = 0;
        RecordFields record;
    };

    // Reads the CSV file at `path`, up to the first row past the most records a data file keeps.
    // Throws ToolError when the file is larger than any CSV that fits a data file (told before it is
    // read whole), cannot be read, or its header is no CSV or names no password column; and, once
    // the whole file is read, naming the line and the column of each, when rows are no CSV, or hold
    // a text that is not UTF-8, has characters Windows-1252 has not, or is too long for its field.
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
    // Where each column of the CSV goes, one a line under a heading.
    std::string columnMap() const;

private:
    // A row that cannot be imported: its line and what is wrong, in a sentence.
    struct Problem {
        int line = 0;
        std::string message;
    };

    CsvImport(std::string source, format::ImportColumns columns);
    static format::ImportColumns readHeader(format::CsvReader &reader, const std::string &source);
    std::string csvProblem(const format::CsvError &error) const;
    std::optional<format::CsvRow> nextRow(format::CsvReader &reader);
    void add(int line, const format::ImportedRecord &record);
    std::optional<std::string> fileText(
        const format::ImportedText &text, const char *field, std::size_t maxLength, int line);
    std::optional<std::string> converted(
        const std::string &text, const std::string &what, std::size_t maxLength, int line, FileText::Converter toFile);
    void requireNoProblems() const;

    std::string m_source;
    format::ImportColumns m_columns;
    std::vector<Row> m_rows;
    std::vector<int> m_blankLines;
    std::vector<Problem> m_problems;
};

} // namespace cardrel::cli
