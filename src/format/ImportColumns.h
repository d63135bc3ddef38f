#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace cardrel::format {

// One text of an imported record (UTF-8) and the header names of the columns it was made from,
// so that a message can point at them.
struct ImportedText {
    std::string text;
    std::vector<std::string> columns;
};

struct ImportedRecord {
    ImportedText name;
    ImportedText login;
    ImportedText password;
    ImportedText notes;

    bool isBlank() const
    {
        return name.text.empty() && login.text.empty() && password.text.empty() && notes.text.empty();
    }
};

// The columns of other password managers' CSV exports (KeePassXC, Bitwarden, Chrome and Chromium,
// Firefox) and of our own export that a record has a place for, found by their header names.
class ImportColumns {
public:
    // The kinds of column a record has a place for.
    enum Kind { Url, Title, Login, Password, Notes, KindCount };

    // Header names match without regard to ASCII case or surrounding spaces; of two columns of the
    // same kind the leftmost counts, and columns of no known kind are left alone.
    explicit ImportColumns(const std::vector<std::string> &header);

    // True when the header names no column a record has a place for.
    bool empty() const;
    // Every header name that is recognised, for a message that finds none.
    static std::string knownNames();

    // The record a row makes. The name box holds "Application or URL", so a row's link names the
    // record; a title beside a different link becomes the first line of the notes. Line breaks in
    // the notes become CR LF, as the data file keeps them. A row shorter than the header reads as
    // empty texts in the missing columns.
    ImportedRecord record(const std::vector<std::string> &row) const;

private:
    ImportedText text(Kind kind, const std::vector<std::string> &row) const;

    std::vector<std::string> m_header;
    std::array<std::optional<std::size_t>, KindCount> m_columns;
};

} // namespace cardrel::format
