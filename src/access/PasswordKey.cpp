/*
 * Turns a typed password into its Windows-1252 key; when some character has no Windows-1252 form,
 * it names the refused characters in an error box and returns nothing.
 */
#include "PasswordKey.h"

#include "MessageBoxes.h"
#include "Windows1252.h"

namespace cardrel {

std::optional<std::string> passwordKey(const QString &typed, QWidget *parent)
{
    const QByteArray utf8 = typed.toUtf8();
    std::optional<std::string> key = toWindows1252(utf8.toStdString());
    if (!key) {
        const std::u32string refused = unencodableCharacters(utf8.toStdString());
        const QString list = QString::fromUcs4(refused.data(), qsizetype(refused.size()));
        // The caller gets the same empty result and only has to stop.
        MessageBoxes::errorKind(
            QStringLiteral("The password contains characters that Cardrel cannot use: %1\r\n\r\n"
                           "Please use only Western European letters, digits and signs (Windows-1252).")
                .arg(list),
            parent);
    }
    return key;
}

} // namespace cardrel
