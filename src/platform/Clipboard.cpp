/*
 * Forwards each Clipboard call to the application's QGuiApplication clipboard; the secret variant
 * hands over MIME data from secretMimeData instead of plain text.
 */
#include "platform/Clipboard.h"

#include "platform/SecretMimeData.h"

#include <QClipboard>
#include <QGuiApplication>

namespace cardrel {

void DesktopClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void DesktopClipboard::setSecretText(const QString &text)
{
    // The clipboard takes ownership of the MIME data object.
    QGuiApplication::clipboard()->setMimeData(secretMimeData(text));
}

QString DesktopClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

void DesktopClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

} // namespace cardrel
