#include "core/PasswordRecord.h"

#include "core/FieldCipher.h"

#include <algorithm>
#include <cstring>

namespace cardrel {

namespace {

using Bytes = std::array<unsigned char, PasswordRecord::Size>;

// The bytes of a field's text as read from the record, never beyond the field, even when a file
// written elsewhere lacks the zero byte or holds too large a length byte. Byte is const or not.
template <typename Byte>
std::span<Byte> zeroEndedText(std::span<Byte, PasswordRecord::Size> bytes, std::size_t offset, std::size_t maxLength)
{
    // A text that fills the whole field, zero byte included, is read up to the field's end.
    Byte *begin = bytes.data() + offset;
    const void *zero = std::memchr(begin, 0, maxLength + 1);
    return { begin, zero ? static_cast<std::size_t>(static_cast<const Byte *>(zero) - begin) : maxLength + 1 };
}

template <typename Byte>
std::span<Byte> countedText(std::span<Byte, PasswordRecord::Size> bytes, std::size_t offset, std::size_t maxLength)
{
    const std::size_t length = std::min<std::size_t>(bytes[offset], maxLength);
    return { bytes.data() + offset + 1, length };
}

std::string toString(std::span<const unsigned char> text)
{
    return { reinterpret_cast<const char *>(text.data()), text.size() };
}

// Each writer first clears the text it replaces: after a load that text is clear text, and a shorter
// new text must not leave its tail to be saved unenciphered.
void writeZeroEnded(Bytes &bytes, std::size_t offset, std::size_t maxLength, const std::string &text)
{
    std::ranges::fill(zeroEndedText(std::span<unsigned char, PasswordRecord::Size>(bytes), offset, maxLength), 0);
    const std::size_t length = std::min(text.size(), maxLength);
    std::memcpy(bytes.data() + offset, text.data(), length);
    bytes[offset + length] = 0;
}

void writeCounted(Bytes &bytes, std::size_t offset, std::size_t maxLength, const std::string &text)
{
    std::ranges::fill(countedText(std::span<unsigned char, PasswordRecord::Size>(bytes), offset, maxLength), 0);
    const std::size_t length = std::min(text.size(), maxLength);
    bytes[offset] = static_cast<unsigned char>(length);
    std::memcpy(bytes.data() + offset + 1, text.data(), length);
}

} // namespace

RecordFields PasswordRecord::fields() const
{
    const std::span<const unsigned char, Size> bytes(m_bytes);
    return { toString(zeroEndedText(bytes, NameOffset, MaxName)), toString(countedText(bytes, LoginOffset, MaxLogin)),
        toString(countedText(bytes, PasswordOffset, MaxPassword)),
        toString(zeroEndedText(bytes, NotesOffset, MaxNotes)) };
}

void PasswordRecord::setFields(const RecordFields &fields)
{
    writeZeroEnded(m_bytes, NameOffset, MaxName, fields.name);
    writeCounted(m_bytes, LoginOffset, MaxLogin, fields.login);
    writeCounted(m_bytes, PasswordOffset, MaxPassword, fields.password);
    writeZeroEnded(m_bytes, NotesOffset, MaxNotes, fields.notes);
}

void PasswordRecord::transform(const FieldCipher &cipher)
{
    // The cipher keeps lengths and zero bytes, so each text can change where it lies.
    const std::span<unsigned char, Size> bytes(m_bytes);
    cipher.transformInPlace(zeroEndedText(bytes, NameOffset, MaxName));
    cipher.transformInPlace(countedText(bytes, LoginOffset, MaxLogin));
    cipher.transformInPlace(countedText(bytes, PasswordOffset, MaxPassword));
    cipher.transformInPlace(zeroEndedText(bytes, NotesOffset, MaxNotes));
}

} // namespace cardrel
