#include "format/ImportColumns.h"

#include <algorithm>

namespace cardrel::format {

namespace {

struct KnownColumn {
    const char *name;
    ImportColumns::Kind kind;
};

// KeePassXC writes Title, Username, Password, URL and Notes; Bitwarden name, notes, login_uri,
// login_username and login_password; Chrome and Chromium name, url, username, password and, lately,
// note; Firefox url, username and password; our own export name, login, password and notes.
// Bitwarden's and Chrome's "name" is a title, like ours when the row has no link.
constexpr std::array<KnownColumn, 11> KnownColumns = { {
    { "url", ImportColumns::Url },
    { "login_uri", ImportColumns::Url },
    { "title", ImportColumns::Title },
    { "name", ImportColumns::Title },
    { "username", ImportColumns::Login },
    { "login_username", ImportColumns::Login },
    { "login", ImportColumns::Login },
    { "password", ImportColumns::Password },
    { "login_password", ImportColumns::Password },
    { "notes", ImportColumns::Notes },
    { "note", ImportColumns::Notes },
} };

std::string headerKey(const std::string &name)
{
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::string key = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    std::transform(key.begin(), key.end(), key.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return key;
}

std::string withCrLf(const std::string &text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result += "\r\n";
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

ImportColumns::ImportColumns(const std::vector<std::string> &header)
    : m_header(header)
{
    for (std::size_t column = 0; column < header.size(); ++column) {
        const std::string key = headerKey(header[column]);
        for (const KnownColumn &known : KnownColumns) {
            if (key == known.name && !m_columns[known.kind])
                m_columns[known.kind] = column;
        }
    }
}

bool ImportColumns::empty() const
{
    return std::none_of(m_columns.begin(), m_columns.end(), [](const auto &column) { return column.has_value(); });
}

std::string ImportColumns::knownNames()
{
    std::string names;
    for (const KnownColumn &known : KnownColumns)
        names += (names.empty() ? "" : ", ") + std::string(known.name);
    return names;
}

ImportedRecord ImportColumns::record(const std::vector<std::string> &row) const
{
    const ImportedText url = text(Url, row);
    const ImportedText title = text(Title, row);
    ImportedText notes = text(Notes, row);
    notes.text = withCrLf(notes.text);
    if (!url.text.empty() && !title.text.empty() && title.text != url.text) {
        notes.text = withCrLf(title.text) + (notes.text.empty() ? "" : "\r\n" + notes.text);
        notes.columns.insert(notes.columns.begin(), title.columns.begin(), title.columns.end());
    }
    return { url.text.empty() ? title : url, text(Login, row), text(Password, row), notes };
}

ImportedText ImportColumns::text(Kind kind, const std::vector<std::string> &row) const
{
    const std::optional<std::size_t> column = m_columns[kind];
    if (!column)
        return {};
    return { *column < row.size() ? row[*column] : std::string(), { m_header[*column] } };
}

} // namespace cardrel::format
