/*
 * Turns a typed password into key bytes. When AnsiText::toFile gives nothing, the user is first
 * shown which characters were refused.
 */
#include "formsupport/PasswordKey.h"

#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"

namespace cardrel {

std::optional<std::string> passwordKey(const QString &typed, QWidget *parent)
{
    std::optional<std::string> key = AnsiText::toFile(typed);
    if (!key) {
        MessageBoxes::errorKind(
            QStringLiteral("The password contains characters that Cardrel cannot use: %1\r\n\r\n"
                           "Please use only Western European letters, digits and signs (Windows-1252).")
                .arg(AnsiText::unencodable(typed)),
            parent);
    }
    // nullopt means the error has already been shown to the user.
    return key;
}

} // namespace cardrel
