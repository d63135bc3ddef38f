#include "cli/RawArgument.h"

#include <algorithm>

namespace cardrel::cli::RawArgument {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// Only bytes from 0x80 on can be out of place in UTF-8, so only they are carried.
bool isCarriedByte(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there starts none.
std::size_t sequenceLength(const std::string &bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80 ? 1
        : lead >= 0xC2 && lead <= 0xDF     ? 2
        : lead >= 0xE0 && lead <= 0xEF     ? 3
        : lead >= 0xF0 && lead <= 0xF4     ? 4
                                           : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no valid UTF-8.
    const unsigned char second = length > 1 ? byte(at + 1) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

} // namespace

QString decode(const std::string &bytes)
{
    QString text;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, at);
        if (length == 0) {
            text += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        text += QString::fromUtf8(bytes.data() + at, qsizetype(length));
        at += length;
    }
    return text;
}

std::string encode(const QString &text)
{
    std::string bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes += text.mid(i, 2).toStdString();
            ++i;
        } else if (isCarriedByte(c)) {
            bytes += static_cast<char>(c.unicode() - EscapeBase);
        } else {
            bytes += QString(c).toStdString();
        }
    }
    return bytes;
}

bool holdsInvalidBytes(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isCarriedByte);
}

} // namespace cardrel::cli::RawArgument
