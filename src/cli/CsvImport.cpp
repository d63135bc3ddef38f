#include "cli/CsvImport.h"

#include "cli/FileText.h"
#include "cli/ToolError.h"
#include "core/RecordTable.h"
#include "core/Utf8.h"
#include "format/CsvReader.h"
#include "format/ImportColumns.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace cardrel::cli {

using format::CsvError;
using format::CsvReader;
using format::CsvRow;
using format::ImportColumns;
using format::ImportedRecord;
using format::ImportedText;

namespace {

const std::string NothingImported = " Nothing was imported.";

// The most bytes a CSV that fits a data file can take: a row for each record it can hold and the
// header, each of a file character at most three bytes of UTF-8 (a doubled quote is two), every
// field quoted, and as much again for the columns that are not imported (groups, dates, codes).
constexpr std::size_t RecordCharacters
    = PasswordRecord::MaxName + PasswordRecord::MaxLogin + PasswordRecord::MaxPassword + PasswordRecord::MaxNotes;
constexpr std::size_t LongestRowBytes = 2 * (3 * RecordCharacters + 3 * ImportColumns::KindCount + 2);
constexpr std::size_t MaxCsvBytes = (RecordTable::MaxUserRecords + 1) * LongestRowBytes;

std::string quotedList(const std::vector<std::string> &names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += i + 1 == names.size() ? " and " : ", ";
        list += '"' + names[i] + '"';
    }
    return list;
}

std::string linesList(const std::vector<int> &lines)
{
    std::string list;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            list += i + 1 == lines.size() ? " and " : ", ";
        list += std::to_string(lines[i]);
    }
    return list;
}

std::string plural(std::size_t count, const std::string &word)
{
    return std::to_string(count) + ' ' + word + (count == 1 ? "" : "s");
}

// The whole file, refused once it proves longer than any CSV that fits a data file: a huge file
// is never held in memory.
std::string readWhole(const std::string &path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw ToolError(path + ": " + std::strerror(errno) + '.' + NothingImported);
    std::string text;
    char buffer[1 << 16];
    std::size_t got = 0;
    while (text.size() <= MaxCsvBytes && (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, got);
    if (std::ferror(file.get()))
        throw ToolError(path + ": " + std::strerror(errno) + '.' + NothingImported);
    if (text.size() > MaxCsvBytes) {
        throw ToolError(path + " is larger than " + std::to_string(MaxCsvBytes) + " bytes, more than "
            + std::to_string(RecordTable::MaxUserRecords)
            + " records of the longest texts a data file keeps take as CSV." + NothingImported);
    }
    return text;
}

} // namespace

CsvImport::CsvImport(std::string source)
    : m_source(std::move(source))
{
}

CsvImport CsvImport::read(const std::string &path)
{
    return parse(readWhole(path), path);
}

CsvImport CsvImport::parse(std::string_view text, const std::string &source)
{
    CsvImport csv(source);
    CsvReader reader(text);
    const std::optional<CsvRow> header = csv.nextRow(reader, {});
    if (!header)
        throw ToolError(source + " holds no header row naming its columns." + NothingImported);
    const ImportColumns columns(header->fields);
    if (columns.empty()) {
        throw ToolError("Line " + std::to_string(header->line) + " of " + source
            + ", the header, names no column that can be imported; the known columns, in any case, are "
            + ImportColumns::knownNames() + '.' + NothingImported);
    }
    const std::size_t width = header->fields.size();
    while (const std::optional<CsvRow> row = csv.nextRow(reader, header->fields)) {
        if (row->fields.size() > width) {
            throw ToolError("Line " + std::to_string(row->line) + " of " + source + ", field "
                + std::to_string(width + 1) + ": the row has " + std::to_string(row->fields.size())
                + " fields, but the header names only " + std::to_string(width) + " columns." + NothingImported);
        }
        csv.add(row->line, columns.record(row->fields));
        // No data file takes more; the first row past them is all requireRoom needs to name.
        if (csv.m_rows.size() > static_cast<std::size_t>(RecordTable::MaxUserRecords))
            break;
    }
    return csv;
}

std::optional<CsvRow> CsvImport::nextRow(CsvReader &reader, const std::vector<std::string> &header) const
{
    try {
        return reader.next();
    } catch (const CsvError &error) {
        const std::string field = error.field() < header.size() ? "column \"" + header[error.field()] + '"'
                                                                : "field " + std::to_string(error.field() + 1);
        throw ToolError("Line " + std::to_string(error.line()) + " of " + m_source + ", " + field + ": " + error.what()
            + '.' + NothingImported);
    }
}

std::vector<RecordFields> CsvImport::records() const
{
    std::vector<RecordFields> records;
    for (const Row &row : m_rows)
        records.push_back(row.record);
    return records;
}

void CsvImport::requireRoom(std::size_t recordsInFile, const std::string &file) const
{
    const auto room = static_cast<std::size_t>(RecordTable::MaxUserRecords)
        - std::min<std::size_t>(recordsInFile, RecordTable::MaxUserRecords);
    if (m_rows.size() <= room)
        return;
    throw ToolError(file + " holds " + plural(recordsInFile, "record") + " and a data file keeps at most "
        + std::to_string(RecordTable::MaxUserRecords) + ": the row on line " + std::to_string(m_rows[room].line)
        + " of " + m_source + " would be record " + std::to_string(recordsInFile + room + 1) + '.' + NothingImported);
}

std::string CsvImport::skippedNote() const
{
    if (m_blankLines.empty())
        return {};
    return " Skipped " + plural(m_blankLines.size(), "row") + " with no name, login, password or notes (line"
        + (m_blankLines.size() == 1 ? " " : "s ") + linesList(m_blankLines) + ").";
}

void CsvImport::add(int line, const ImportedRecord &record)
{
    if (record.isBlank()) {
        m_blankLines.push_back(line);
        return;
    }
    m_rows.push_back({ line,
        { fileText(record.name, "name", PasswordRecord::MaxName, line),
            fileText(record.login, "login", PasswordRecord::MaxLogin, line),
            fileText(record.password, "password", PasswordRecord::MaxPassword, line, &FileText::secretToFile),
            fileText(record.notes, "notes", PasswordRecord::MaxNotes, line) } });
}

std::string CsvImport::fileText(
    const ImportedText &text, const char *field, std::size_t maxLength, int line, FileText::Converter toFile) const
{
    const std::string what = std::string(field) + " field on line " + std::to_string(line) + " of " + m_source
        + " (column" + (text.columns.size() == 1 ? " " : "s ") + quotedList(text.columns) + ')';
    if (!Utf8::isValid(text.text))
        throw ToolError("The " + what + " is no UTF-8 text; save the CSV as UTF-8 first." + NothingImported);
    // Name and notes end at a zero byte in the data file: the rest would be lost without a word.
    if (text.text.find('\0') != std::string::npos)
        throw ToolError("The " + what + " holds a NUL character, which a data file cannot keep." + NothingImported);
    try {
        return toFile(text.text, what, maxLength);
    } catch (const ToolError &error) {
        throw ToolError(error.what() + NothingImported);
    }
}

} // namespace cardrel::cli
