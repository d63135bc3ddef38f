/*
 * Builds the printed forms of records: an aligned table, JSON, labelled details and CSV. The table
 * and JSON pair each record with its index, and their forms without indexes number records from 1
 * through allIndexes. Table cells are made single-line by oneLine, then cut by elided; details
 * splits each field into lines through labelled.
 */
#include "cli/RecordFormat.h"

#include "format/CsvWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <numeric>

namespace cardrel::cli {

namespace {

// Longer names and logins are shortened in the table; show prints them whole.
constexpr qsizetype ColumnLimit = 40;
// Labels are padded to this width and further lines indented by it, so every value starts in one
// column.
constexpr qsizetype LabelWidth = 10;

using Row = std::array<QString, 3>;
using Widths = std::array<qsizetype, 3>;

QString elided(const QString &text)
{
    // A 45-character text keeps its first 39 characters plus U+2026, making a 40-wide cell.
    return text.size() > ColumnLimit ? text.left(ColumnLimit - 1) + QChar(0x2026) : text;
}

std::string tableLine(const Row &row, const Widths &widths)
{
    // The login, last, is left unpadded, so lines get no trailing blanks from it.
    return (row[0].rightJustified(widths[0]) + "  " + row[1].leftJustified(widths[1]) + "  " + row[2]).toStdString()
        + '\n';
}

// 1 to the number of records: a whole file's indexes.
std::vector<int> allIndexes(const std::vector<RecordFields> &records)
{
    std::vector<int> indexes(records.size());
    std::iota(indexes.begin(), indexes.end(), 1);
    return indexes;
}

} // namespace

std::string RecordFormat::table(const std::vector<RecordFields> &records)
{
    return table(records, allIndexes(records));
}

std::string RecordFormat::json(const std::vector<RecordFields> &records)
{
    return json(records, allIndexes(records));
}

std::string RecordFormat::table(const std::vector<RecordFields> &records, const std::vector<int> &indexes)
{
    // No records give no text, not even the header row.
    if (records.empty())
        return {};
    std::vector<Row> rows { { "Index", "Name", "Login" } };
    // indexes must be at least as long as records; at() throws rather than reading past its end.
    for (std::size_t i = 0; i < records.size(); ++i) {
        rows.push_back(
            { QString::number(indexes.at(i)), elided(oneLine(records[i].name)), elided(oneLine(records[i].login)) });
    }
    // Each width is its column's longest cell, header included: indexes up to 12 under "Index"
    // give width 5.
    Widths widths {};
    for (const Row &row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    std::string text;
    for (const Row &row : rows)
        text += tableLine(row, widths);
    return text;
}

std::string RecordFormat::json(const std::vector<RecordFields> &records, const std::vector<int> &indexes)
{
    QJsonArray array;
    for (std::size_t i = 0; i < records.size(); ++i)
        array.append(jsonObject(records[i], indexes.at(i)));
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

std::string RecordFormat::json(const RecordFields &record, int index)
{
    return QJsonDocument(jsonObject(record, index)).toJson(QJsonDocument::Indented).toStdString();
}

std::string RecordFormat::details(const RecordFields &record)
{
    return labelled("Name:", record.name) + labelled("Login:", record.login) + labelled("Password:", record.password)
        + labelled("Notes:", record.notes);
}

std::string RecordFormat::csv(const std::vector<RecordFields> &records)
{
    std::string text = format::CsvWriter::row({ "name", "login", "password", "notes" });
    for (const RecordFields &record : records)
        text += format::CsvWriter::row({ record.name, record.login, record.password, record.notes });
    return text;
}

QJsonObject RecordFormat::jsonObject(const RecordFields &record, int index)
{
    return { { "index", index }, { "name", QString::fromStdString(record.name) },
        { "login", QString::fromStdString(record.login) }, { "password", QString::fromStdString(record.password) },
        { "notes", QString::fromStdString(record.notes) } };
}

QString RecordFormat::oneLine(const std::string &text)
{
    QString line = QString::fromStdString(text);
    // CRLF becomes one blank first; lone CR, LF and other control characters then become one blank
    // each.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::replace_if(
        line.begin(), line.end(), [](QChar c) { return c.category() == QChar::Other_Control; }, u' ');
    return line;
}

std::string RecordFormat::labelled(const QString &label, const std::string &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromStdString(text).split(lineBreak);
    // An empty first line leaves the label unpadded; "a\nb" under "Name:" gives "Name:" padded to
    // ten before "a", then ten blanks before "b".
    QString result = lines.first().isEmpty() ? label : label.leftJustified(LabelWidth) + lines.first();
    for (qsizetype i = 1; i < lines.size(); ++i)
        result += '\n' + QString(LabelWidth, u' ') + lines[i];
    return result.toStdString() + '\n';
}

} // namespace cardrel::cli
