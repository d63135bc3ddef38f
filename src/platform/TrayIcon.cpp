#include "platform/TrayIcon.h"

namespace cardrel {

namespace {

TrayIcon::Click clickOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        return TrayIcon::Click::DoubleClick;
    case QSystemTrayIcon::Context:
        return TrayIcon::Click::RightPress;
    default:
        return TrayIcon::Click::Other;
    }
}

} // namespace

SystemTrayIcon::SystemTrayIcon()
{
    // Qt's tray widget signals from inside its own press handler, and an answer that takes the icon
    // away deletes that widget: the program hears of the click once the press has been handled.
    connect(
        &m_icon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) { emit clicked(clickOf(reason)); }, Qt::QueuedConnection);
}

void SystemTrayIcon::show(const QIcon &icon, const QString &tip)
{
    m_icon.setIcon(icon);
    m_icon.setToolTip(tip);
    m_icon.show();
}

bool SystemTrayIcon::isShown() const
{
    return isAvailable() && m_icon.isVisible();
}

} // namespace cardrel
