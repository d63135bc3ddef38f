/*
 * Holds one password on the desktop clipboard and takes it off again. platforms() sets the
 * platform list before the application starts, the constructor rejects the offscreen fallback,
 * copy remembers the text and checks that the clipboard reports it, and waitAndClear runs an event
 * loop until the timeout or an end signal. It and the destructor clear the clipboard only while it
 * still holds the remembered text.
 */
#include "cliphelper/ClipboardSession.h"

#include "platform/EndSignals.h"
#include "platform/SecretMimeData.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <stdexcept>

namespace cardrel::cliphelper {

// X11 first, XWayland included: an X client owns the clipboard without a window, while a Wayland
// client needs the keyboard focus to set it.
QByteArray ClipboardSession::platforms()
{
    QByteArray list = qgetenv("QT_QPA_PLATFORM");
    if (list.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            list += "xcb;";
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            list += "wayland;";
    } else {
        list += ';';
    }
    // With both variables set and no QT_QPA_PLATFORM this gives "xcb;wayland;offscreen"; a
    // QT_QPA_PLATFORM already set keeps its value and gains the fallback.
    return list + "offscreen";
}

ClipboardSession::ClipboardSession()
{
    const QString platform = QGuiApplication::platformName();
    // A prefix match, so that Wayland platform variants are taken too.
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        throw std::runtime_error(
            "clip could not reach the display that DISPLAY or WAYLAND_DISPLAY names: Qt runs on its \""
            + platform.toStdString() + "\" platform, which has no desktop clipboard. Nothing was copied.");
    }
}

ClipboardSession::~ClipboardSession()
{
    clearIfHeld();
}

void ClipboardSession::copy(const QString &text)
{
    QGuiApplication::clipboard()->setMimeData(secretMimeData(text));
    m_text = text;
    if (QGuiApplication::clipboard()->text() != text)
        throw std::runtime_error("The display did not take the password; nothing was copied.");
}

void ClipboardSession::waitAndClear(std::chrono::seconds time, const EndSignals &endSignals)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    QObject::connect(&endSignals, &EndSignals::received, &loop, &QEventLoop::quit);
    loop.exec();
    clearIfHeld();
}

void ClipboardSession::clearIfHeld()
{
    if (m_text.isEmpty() || QGuiApplication::clipboard() == nullptr)
        return;
    // Something copied since is the user's own, and stays.
    if (QGuiApplication::clipboard()->text() == m_text)
        QGuiApplication::clipboard()->clear();
    // Forgotten, so that the destructor after waitAndClear does nothing.
    m_text.clear();
}

} // namespace cardrel::cliphelper
