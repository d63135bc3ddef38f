#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace cardrel::format {

// What one column of a row adds to an imported text, and the header name of that column, so that
// a message can point at it; a password's characters a message must not show.
struct ImportedPart {
    std::string column;
    std::string text;
    bool secret = false;
};

// One text of an imported record (UTF-8) as the parts of the columns it is made of.
struct ImportedText {
    std::vector<ImportedPart> parts;

    // The parts that are not empty, one a line (CR LF between them).
    std::string text() const;
    std::vector<std::string> columns() const;
    bool secret() const;
};

struct ImportedRecord {
    ImportedText name;
    ImportedText login;
    ImportedText password;
    ImportedText notes;

    bool isBlank() const
    {
        return name.text().empty() && login.text().empty() && password.text().empty() && notes.text().empty();
    }
};

// The columns of other password managers' CSV exports (KeePassXC, Bitwarden, Chrome and Chromium,
// Firefox), of our own export and of hand-made files, found by their header names. A column that a
// record has no place for (a group, a one-time-password secret, a date) is carried into the notes.
class ImportColumns {
public:
    // The kinds of column a record has a place for.
    enum Kind { Url, Title, Login, Password, Notes, KindCount };

    // Header names match without regard to ASCII case or surrounding spaces; of two columns of the
    // same kind the leftmost counts, and the other is carried into the notes like an unknown one.
    explicit ImportColumns(const std::vector<std::string> &header);

    // The header names, without surrounding spaces; a column with no name is called "Column N".
    const std::vector<std::string> &names() const { return m_names; }
    // The kind a column is read as; none for a column carried into the notes.
    std::optional<Kind> kindOf(std::size_t column) const { return m_kinds.at(column); }
    bool has(Kind kind) const { return m_columns[kind].has_value(); }
    // The header names that are recognised for a kind, lower case: "pass, password or login_password".
    static std::string knownNames(Kind kind);

    // The record a row makes. The name box holds "Application or URL", so a row's link names the
    // record; a title beside a different link becomes the first line of the notes. Each non-empty
    // value of a column carried into the notes follows as a line "Column: value", in the order of
    // the columns, and then the notes column. Line breaks in the notes become CR LF, as the data
    // file keeps them. A row shorter than the header reads as empty texts in the missing columns.
    ImportedRecord record(const std::vector<std::string> &row) const;

private:
    ImportedText text(Kind kind, const std::vector<std::string> &row) const;
    ImportedText notes(const ImportedText &url, const ImportedText &title, const std::vector<std::string> &row) const;

    std::vector<std::string> m_names;
    std::vector<std::optional<Kind>> m_kinds;
    // Columns that name a password, the one read as the password and any carried into the notes.
    std::vector<bool> m_secret;
    std::array<std::optional<std::size_t>, KindCount> m_columns;
};

} // namespace cardrel::format
