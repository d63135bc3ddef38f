/*
 * Turns argument bytes into a QString and back. decode keeps each valid UTF-8 character and maps
 * each byte that starts no valid sequence to U+DC00 plus that byte; encode turns such characters
 * back into their bytes and converts the rest to UTF-8. holdsInvalidBytes looks for any carried
 * character.
 */
#include "cli/RawArgument.h"

#include "core/Utf8.h"

#include <algorithm>

namespace cardrel::cli::RawArgument {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// Only bytes from 0x80 on can be out of place in UTF-8, so only they are carried.
bool isCarriedByte(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

} // namespace

QString decode(const std::string &bytes)
{
    QString text;
    for (std::string_view rest(bytes); !rest.empty();) {
        // Length zero marks a byte that starts no valid sequence: only that byte is carried, and
        // the scan goes on at the next one, so 0xE9 alone becomes U+DCE9.
        if (Utf8::sequenceLength(rest) == 0) {
            text += QChar(char16_t(EscapeBase + static_cast<unsigned char>(rest.front())));
            rest.remove_prefix(1);
            continue;
        }
        const char32_t c = Utf8::takeCharacter(rest);
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

std::string encode(const QString &text)
{
    std::string bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is converted together, giving the four UTF-8 bytes of its one
        // character.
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
