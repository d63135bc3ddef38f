/*
 * Converts between the interface's QString and the data file's Windows-1252 bytes, going through a
 * UTF-8 std::string, which is what QString's toStdString and fromStdString use.
 */
#include "platform/AnsiText.h"

#include "core/Windows1252.h"

namespace cardrel::AnsiText {

QString toDisplay(const std::string &fileText)
{
    return QString::fromStdString(fromWindows1252(fileText));
}

std::optional<std::string> toFile(const QString &text)
{
    return toWindows1252(text.toStdString());
}

QString unencodable(const QString &text)
{
    const std::u32string refused = unencodableCharacters(text.toStdString());
    // The refused characters come back as UTF-32, one element per character.
    return QString::fromUcs4(refused.data(), qsizetype(refused.size()));
}

} // namespace cardrel::AnsiText
