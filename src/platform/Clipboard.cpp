#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace cardrel {

namespace {
Clipboard *current = nullptr;
}

Clipboard &Clipboard::instance()
{
    static DesktopClipboard desktop;
    return current ? *current : desktop;
}

void Clipboard::setInstance(Clipboard *clipboard)
{
    current = clipboard;
}

void DesktopClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString DesktopClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

} // namespace cardrel
