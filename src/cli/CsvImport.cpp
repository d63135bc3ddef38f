#include "cli/CsvImport.h"

#include "cli/FileText.h"
#include "cli/ToolError.h"
#include "core/RecordTable.h"
#include "core/Utf8.h"
#include "format/CsvReader.h"
#include "format/ImportColumns.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace cardrel::cli {

using format::CsvError;
using format::CsvReader;
using format::CsvRow;
using format::ImportColumns;
using format::ImportedPart;
using format::ImportedRecord;
using format::ImportedText;

namespace {

const std::string NothingImported = " Nothing was imported.";

// The most bytes a CSV that fits a data file can take: a row for each record it can hold and the
// header, each of a file character at most three bytes of UTF-8 (a doubled quote is two), every
// field quoted, and as much again for other columns (groups, dates, codes), often empty.
constexpr std::size_t RecordCharacters
    = PasswordRecord::MaxName + PasswordRecord::MaxLogin + PasswordRecord::MaxPassword + PasswordRecord::MaxNotes;
constexpr std::size_t LongestRowBytes = 2 * (3 * RecordCharacters + 3 * ImportColumns::KindCount + 2);
constexpr std::size_t MaxCsvBytes = (RecordTable::MaxUserRecords + 1) * LongestRowBytes;

// The kinds of column by the fields they fill, for messages.
constexpr std::array<const char *, ImportColumns::KindCount> KindNames
    = { "url", "name", "login", "password", "notes" };

// "a", "a and b", "a, b and c"; each in double quotes if asked.
std::string listed(const std::vector<std::string> &items, bool quoted = false)
{
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            list += i + 1 == items.size() ? " and " : ", ";
        list += quoted ? '"' + items[i] + '"' : items[i];
    }
    return list;
}

std::string linesList(const std::vector<int> &lines)
{
    std::vector<std::string> numbers;
    for (const int line : lines)
        numbers.push_back(std::to_string(line));
    return listed(numbers);
}

// Where the texts of a column of a known kind go.
std::string destination(ImportColumns::Kind kind, bool withUrl)
{
    if (kind == ImportColumns::Url)
        return "name";
    if (kind == ImportColumns::Title && withUrl)
        return "name where the row has no url, else the first line of the notes";
    return KindNames[kind];
}

// The refusal of a header without a password column: what it was understood to name, and the
// names that are known.
ToolError noPasswordColumn(const ImportColumns &columns, const std::string &where)
{
    std::vector<std::string> understood;
    for (std::size_t column = 0; column < columns.names().size(); ++column) {
        if (const std::optional<ImportColumns::Kind> kind = columns.kindOf(column))
            understood.push_back('"' + columns.names()[column] + "\" as the " + KindNames[*kind]);
    }
    std::string known;
    for (int kind = 0; kind < ImportColumns::KindCount; ++kind) {
        known += std::string(kind == 0 ? "" : "; ") + KindNames[kind] + ": "
            + ImportColumns::knownNames(static_cast<ImportColumns::Kind>(kind));
    }
    return ToolError(where + ", the header, names no password column. Understood: "
        + (understood.empty() ? "no column" : listed(understood)) + ". Known columns, in any case: " + known
        + "; any other column goes into the notes." + NothingImported);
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

CsvImport::CsvImport(std::string source, ImportColumns columns)
    : m_source(std::move(source))
    , m_columns(std::move(columns))
{
}

CsvImport CsvImport::read(const std::string &path)
{
    return parse(readWhole(path), path);
}

CsvImport CsvImport::parse(std::string_view text, const std::string &source)
{
    CsvReader reader(text);
    CsvImport csv(source, readHeader(reader, source));
    const std::size_t width = csv.m_columns.names().size();
    while (const std::optional<CsvRow> row = csv.nextRow(reader)) {
        if (row->fields.size() > width) {
            csv.m_problems.push_back({ row->line,
                "Line " + std::to_string(row->line) + " of " + source + ", field " + std::to_string(width + 1)
                    + ": the row has " + std::to_string(row->fields.size()) + " fields, but the header names only "
                    + std::to_string(width) + " columns." });
            continue;
        }
        csv.add(row->line, csv.m_columns.record(row->fields));
        // No data file takes more; the first row past them is all requireRoom needs to name.
        if (csv.m_rows.size() > static_cast<std::size_t>(RecordTable::MaxUserRecords))
            break;
    }
    csv.requireNoProblems();
    return csv;
}

// Without its header no row can be read, and without a password column every record would lose
// the one text it is kept for.
ImportColumns CsvImport::readHeader(CsvReader &reader, const std::string &source)
{
    std::optional<CsvRow> header;
    try {
        header = reader.next();
    } catch (const CsvError &error) {
        throw ToolError("Line " + std::to_string(error.line()) + " of " + source + ", field "
            + std::to_string(error.field() + 1) + ": " + error.what() + '.' + NothingImported);
    }
    if (!header)
        throw ToolError(source + " holds no header row naming its columns." + NothingImported);
    ImportColumns columns(header->fields);
    if (!columns.has(ImportColumns::Password))
        throw noPasswordColumn(columns, "Line " + std::to_string(header->line) + " of " + source);
    return columns;
}

std::string CsvImport::csvProblem(const CsvError &error) const
{
    const std::vector<std::string> &names = m_columns.names();
    const std::string field = error.field() < names.size() ? "column \"" + names[error.field()] + '"'
                                                           : "field " + std::to_string(error.field() + 1);
    return "Line " + std::to_string(error.line()) + " of " + m_source + ", " + field + ": " + error.what() + '.';
}

std::optional<CsvRow> CsvImport::nextRow(CsvReader &reader)
{
    while (true) {
        try {
            return reader.next();
        } catch (const CsvError &error) {
            m_problems.push_back({ error.line(), csvProblem(error) });
        }
    }
}

void CsvImport::requireNoProblems() const
{
    if (m_problems.empty())
        return;
    if (m_problems.size() == 1)
        throw ToolError(m_problems.front().message + NothingImported);
    std::vector<int> lines;
    std::string messages;
    for (const Problem &problem : m_problems) {
        if (lines.empty() || lines.back() != problem.line)
            lines.push_back(problem.line);
        messages += problem.message + '\n';
    }
    throw ToolError(plural(lines.size(), "row") + " of " + m_source + " cannot be imported:\n" + messages
        + "Nothing was imported.");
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

std::string CsvImport::columnMap() const
{
    const std::vector<std::string> &names = m_columns.names();
    std::vector<std::pair<QString, QString>> rows { { "Column", "Goes to" } };
    for (std::size_t column = 0; column < names.size(); ++column) {
        const std::optional<ImportColumns::Kind> kind = m_columns.kindOf(column);
        rows.emplace_back(QString::fromStdString(names[column]).simplified(),
            QString::fromStdString(kind ? destination(*kind, m_columns.has(ImportColumns::Url))
                                        : "notes, as \"" + names[column] + ": \u2026\""));
    }
    qsizetype width = 0;
    for (const auto &row : rows)
        width = std::max(width, row.first.size());
    std::string map;
    for (const auto &[column, destination] : rows)
        map += (column.leftJustified(width) + "  " + destination.simplified()).toStdString() + '\n';
    return map;
}

void CsvImport::add(int line, const ImportedRecord &record)
{
    if (record.isBlank()) {
        m_blankLines.push_back(line);
        return;
    }
    const std::optional<std::string> name = fileText(record.name, "name", PasswordRecord::MaxName, line);
    const std::optional<std::string> login = fileText(record.login, "login", PasswordRecord::MaxLogin, line);
    const std::optional<std::string> password
        = fileText(record.password, "password", PasswordRecord::MaxPassword, line);
    const std::optional<std::string> notes = fileText(record.notes, "notes", PasswordRecord::MaxNotes, line);
    if (name && login && password && notes)
        m_rows.push_back({ line, { *name, *login, *password, *notes } });
}

// Each column's part is checked on its own, so that a message names the column at fault; the
// length is that of the whole text.
std::optional<std::string> CsvImport::fileText(
    const ImportedText &text, const char *field, std::size_t maxLength, int line)
{
    const auto converter = [](bool secret) { return secret ? &FileText::secretToFile : &FileText::toFile; };
    const auto what = [&](const std::vector<std::string> &columns) {
        return std::string(field) + " field on line " + std::to_string(line) + " of " + m_source + " (column"
            + (columns.size() == 1 ? " " : "s ") + listed(columns, true) + ')';
    };
    bool fits = true;
    for (const ImportedPart &part : text.parts)
        fits = converted(part.text, what({ part.column }), std::string::npos, line, converter(part.secret)) && fits;
    return fits ? converted(text.text(), what(text.columns()), maxLength, line, converter(text.secret()))
                : std::nullopt;
}

std::optional<std::string> CsvImport::converted(
    const std::string &text, const std::string &what, std::size_t maxLength, int line, FileText::Converter toFile)
{
    try {
        if (!Utf8::isValid(text))
            throw ToolError("The " + what + " is no UTF-8 text; save the CSV as UTF-8 first.");
        // Name and notes end at a zero byte in the data file: the rest would be lost without a word.
        if (text.find('\0') != std::string::npos)
            throw ToolError("The " + what + " holds a NUL character, which a data file cannot keep.");
        return toFile(text, what, maxLength);
    } catch (const ToolError &error) {
        m_problems.push_back({ line, error.what() });
        return std::nullopt;
    }
}

} // namespace cardrel::cli
