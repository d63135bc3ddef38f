#pragma once

#include <array>
#include <cstddef>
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
};

// One 1954-byte record exactly as it lies in the data file.
class PasswordRecord {
public:
    static constexpr std::size_t Size = 1954;
    static constexpr std::size_t MaxName = 700;
    static constexpr std::size_t MaxLogin = 150;
    static constexpr std::size_t MaxPassword = 100;
    static constexpr std::size_t MaxNotes = 1000;

    RecordFields fields() const;
    // Writes only the bytes the texts occupy; texts longer than a field are cut to it.
    void setFields(const RecordFields &fields);
    // Applies the cipher to each field in place (deciphers or enciphers: it is its own inverse).
    void transform(const FieldCipher &cipher);

    std::array<unsigned char, Size> &bytes() noexcept { return m_bytes; }
    const std::array<unsigned char, Size> &bytes() const noexcept { return m_bytes; }

private:
    std::array<unsigned char, Size> m_bytes{};
};

} // namespace cardrel
