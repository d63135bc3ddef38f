#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace cardrel {

class FieldCipher;

// The four texts of one record, single-byte (Windows-1252).
struct RecordFields {
    std::string name;
    std::string login;
    std::string password;
    std::string notes;
    bool operator==(const RecordFields &) const = default;
    // No text in any of the four: nothing a user typed.
    bool isBlank() const { return *this == RecordFields {}; }
};

// One 1954-byte record exactly as it lies in the data file.
// name (701 bytes) and notes (1001) hold their text ended by a zero byte; login (151) and
// password (101) hold a length byte and then the text. Bytes after a text carry no meaning
// and are kept as they are.
class PasswordRecord {
public:
    static constexpr std::size_t Size = 1954;
    static constexpr std::size_t MaxName = 700;
    static constexpr std::size_t MaxLogin = 150;
    static constexpr std::size_t MaxPassword = 100;
    static constexpr std::size_t MaxNotes = 1000;

    static constexpr std::size_t NameOffset = 0;
    static constexpr std::size_t LoginOffset = NameOffset + MaxName + 1;
    static constexpr std::size_t PasswordOffset = LoginOffset + MaxLogin + 1;
    static constexpr std::size_t NotesOffset = PasswordOffset + MaxPassword + 1;
    static_assert(NotesOffset + MaxNotes + 1 == Size);

    RecordFields fields() const;
    // Writes only the bytes the texts occupy; texts longer than a field are cut to it.
    void setFields(const RecordFields &fields);
    // Applies the cipher to each field in place (deciphers or enciphers: it is its own inverse).
    void transform(const FieldCipher &cipher);

    std::array<unsigned char, Size> &bytes() noexcept { return m_bytes; }
    const std::array<unsigned char, Size> &bytes() const noexcept { return m_bytes; }

private:
    std::array<unsigned char, Size> m_bytes {};
};

} // namespace cardrel
