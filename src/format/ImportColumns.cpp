/*
 * Maps the header names of a CSV file to the places a record has, then turns each row into an
 * ImportedRecord. The constructor trims every header name, names blank ones "Column N", looks each
 * up without regard to ASCII case in KnownColumns, and keeps the leftmost column of each kind.
 * record() reads the link, title, login and password columns through text(), and notes() gathers a
 * title that differs from the link, every unrecognised non-empty column as "Name: value", then the
 * notes column. Each text keeps its column's name and secret flag as parts, so a message can point
 * at the column without showing a password. Build ImportColumns once from the header row, then
 * call record() for each row after it.
 */
#include "format/ImportColumns.h"

#include <algorithm>
#include <array>

namespace cardrel::format {

namespace {

// The lookup lowers the header before an exact comparison, so each name in the table must be
// written in lower case to match at all.
struct KnownColumn {
    const char *name;
    ImportColumns::Kind kind;
};

// KeePassXC writes Title, Username, Password, URL and Notes; Bitwarden name, notes, login_uri,
// login_username and login_password; Chrome and Chromium name, url, username, password and, lately,
// note; Firefox url, username and password; our own export name, login, password and notes. The
// rest are the short and everyday names people give the columns of a file they write themselves.
// A "name" is a title, like ours when the row has no link.
constexpr auto KnownColumns = std::to_array<KnownColumn>({
    { "url", ImportColumns::Url },
    { "uri", ImportColumns::Url },
    { "website", ImportColumns::Url },
    { "web site", ImportColumns::Url },
    { "login_uri", ImportColumns::Url },
    { "name", ImportColumns::Title },
    { "title", ImportColumns::Title },
    { "account", ImportColumns::Title },
    { "user", ImportColumns::Login },
    { "username", ImportColumns::Login },
    { "login", ImportColumns::Login },
    { "login_username", ImportColumns::Login },
    { "email", ImportColumns::Login },
    { "e-mail", ImportColumns::Login },
    { "pass", ImportColumns::Password },
    { "password", ImportColumns::Password },
    { "login_password", ImportColumns::Password },
    { "notes", ImportColumns::Notes },
    { "note", ImportColumns::Notes },
    { "comments", ImportColumns::Notes },
    { "extra", ImportColumns::Notes },
});

// Only spaces and tabs are stripped, and only at the two ends: "  Title\t" gives "Title", and a
// name made only of blanks gives an empty string, which the constructor calls "Column N".
std::string trimmed(const std::string &name)
{
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

// Only A to Z are lowered and inner spaces are kept: "E-Mail" becomes "e-mail" and reads as Login,
// while "User Name" matches no entry.
std::optional<ImportColumns::Kind> kindNamed(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const auto known = std::find_if(
        KnownColumns.begin(), KnownColumns.end(), [&](const KnownColumn &column) { return name == column.name; });
    return known == KnownColumns.end() ? std::nullopt : std::optional(known->kind);
}

// Every lone CR, lone LF or CR LF pair becomes one CR LF: "a\nb\r\nc\rd" gives "a\r\nb\r\nc\r\nd".
std::string withCrLf(const std::string &text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair is stepped over as one break, so it is not turned into two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result += "\r\n";
        } else {
            result += text[i];
        }
    }
    return result;
}

// A row shorter than the header reads as empty in the columns it lacks.
std::string cell(const std::vector<std::string> &row, std::size_t column)
{
    return column < row.size() ? row[column] : std::string();
}

} // namespace

// Empty parts are skipped, so they leave no blank lines: parts "x", "" and "y" give "x\r\ny".
std::string ImportedText::text() const
{
    std::string joined;
    for (const ImportedPart &part : parts) {
        if (!part.text.empty())
            joined += (joined.empty() ? "" : "\r\n") + part.text;
    }
    return joined;
}

// Empty parts are listed as well, in part order.
std::vector<std::string> ImportedText::columns() const
{
    std::vector<std::string> names;
    for (const ImportedPart &part : parts)
        names.push_back(part.column);
    return names;
}

bool ImportedText::secret() const
{
    return std::any_of(parts.begin(), parts.end(), [](const ImportedPart &part) { return part.secret; });
}

// kindNamed() is given the trimmed name, so a blank header has no kind. m_secret is set before a
// duplicate's kind is dropped, so a second password column stays secret when it is carried into
// the notes.
ImportColumns::ImportColumns(const std::vector<std::string> &header)
{
    for (std::size_t column = 0; column < header.size(); ++column) {
        const std::string name = trimmed(header[column]);
        m_names.push_back(name.empty() ? "Column " + std::to_string(column + 1) : name);
        std::optional<Kind> kind = kindNamed(name);
        m_secret.push_back(kind == Password);
        // A kind already held by a column to the left wins, and this column falls to the notes.
        if (kind && m_columns[*kind])
            kind.reset();
        if (kind)
            m_columns[*kind] = column;
        m_kinds.push_back(kind);
    }
}

// The names are joined in table order: "pass, password or login_password"; a single name has no
// separator.
std::string ImportColumns::knownNames(Kind kind)
{
    std::vector<std::string> names;
    for (const KnownColumn &known : KnownColumns) {
        if (known.kind == kind)
            names.emplace_back(known.name);
    }
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list;
}

// The link names the record whenever its text is non-empty; otherwise the title does, even when
// the title is empty or absent too.
ImportedRecord ImportColumns::record(const std::vector<std::string> &row) const
{
    const ImportedText url = text(Url, row);
    const ImportedText title = text(Title, row);
    return { url.text().empty() ? title : url, text(Login, row), text(Password, row), notes(url, title, row) };
}

// Without a column of this kind the text has no parts, so its text() is empty and secret() is
// false.
ImportedText ImportColumns::text(Kind kind, const std::vector<std::string> &row) const
{
    const std::optional<std::size_t> column = m_columns[kind];
    if (!column)
        return {};
    return { { { m_names[*column], cell(row, *column), m_secret[*column] } } };
}

ImportedText ImportColumns::notes(
    const ImportedText &url, const ImportedText &title, const std::vector<std::string> &row) const
{
    ImportedText notes;
    // A title adds a line only when both it and the link are non-empty and differ; when the link
    // is empty the title already names the record.
    if (!url.text().empty() && !title.text().empty() && title.text() != url.text())
        notes.parts.push_back({ title.parts[0].column, withCrLf(title.text()) });
    for (std::size_t column = 0; column < m_kinds.size(); ++column) {
        const std::string value = cell(row, column);
        // Columns with no kind include duplicates of a known kind as well as unknown ones; empty
        // values add nothing.
        if (!m_kinds[column] && !value.empty())
            notes.parts.push_back({ m_names[column], withCrLf(m_names[column] + ": " + value), m_secret[column] });
    }
    for (const ImportedPart &part : text(Notes, row).parts)
        notes.parts.push_back({ part.column, withCrLf(part.text) });
    return notes;
}

} // namespace cardrel::format
