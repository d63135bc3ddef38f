/*
 * Converts between UTF-8 text from the terminal and Windows-1252 bytes for the data file. toFile
 * and secretToFile share convert and differ only in their error messages: a secret's message never
 * quotes its characters, while any other text's message lists each character that cannot be kept,
 * through describe.
 */
#include "cli/FileText.h"

#include "cli/ToolError.h"
#include "core/Utf8.h"
#include "core/Windows1252.h"

#include <QString>

namespace cardrel::cli {

std::string FileText::toFile(std::string_view utf8, std::string_view what, std::size_t maxLength)
{
    return convert(utf8, what, maxLength, false);
}

std::string FileText::secretToFile(std::string_view utf8, std::string_view what, std::size_t maxLength)
{
    return convert(utf8, what, maxLength, true);
}

std::string FileText::convert(std::string_view utf8, std::string_view what, std::size_t maxLength, bool secret)
{
    const std::optional<std::string> bytes = toWindows1252(utf8);
    // Only a password gets its own message for invalid UTF-8; any other text that fails conversion
    // falls through to the unencodable-character message below.
    if (!bytes && secret && !Utf8::isValid(utf8))
        throw ToolError("The " + std::string(what) + " is not valid UTF-8 text.");
    if (!bytes) {
        const std::string which = secret ? " (Western European letters, digits and signs only: Windows-1252)"
                                         : ": " + describe(unencodableCharacters(utf8));
        throw ToolError(
            "The " + std::string(what) + " holds characters that a Cardrel data file cannot keep" + which + ".");
    }
    // The limit counts Windows-1252 bytes, which are one per character, so "café" counts 4
    // although it takes 5 bytes as UTF-8.
    if (bytes->size() > maxLength) {
        throw ToolError("The " + std::string(what) + " is " + std::to_string(bytes->size())
            + " characters long; a data file keeps at most " + std::to_string(maxLength) + ".");
    }
    return *bytes;
}

RecordFields FileText::toTerminal(const RecordFields &record)
{
    return { fromWindows1252(record.name), fromWindows1252(record.login), fromWindows1252(record.password),
        fromWindows1252(record.notes) };
}

std::vector<RecordFields> FileText::toTerminal(const std::vector<RecordFields> &records)
{
    std::vector<RecordFields> converted;
    for (const RecordFields &record : records)
        converted.push_back(toTerminal(record));
    return converted;
}

std::string FileText::describe(const std::u32string &characters)
{
    std::string text;
    for (const char32_t c : characters) {
        if (!text.empty())
            text += ", ";
        const char32_t ucs4[] = { c };
        // Shows each character with its code point, padded to at least four hex digits, so 0x3A9
        // appears as "Ω" (U+03A9).
        text += '"' + QString::fromUcs4(ucs4, 1).toStdString() + "\" (U+"
            + QString::number(c, 16).toUpper().rightJustified(4, u'0').toStdString() + ')';
    }
    return text;
}

} // namespace cardrel::cli
