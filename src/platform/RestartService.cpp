#include "platform/RestartService.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace cardrel {

namespace {

// Long enough for logind to answer, short enough that a silent bus cannot hold up the program's end.
constexpr int ReplyTimeoutMs = 3000;

} // namespace

// logind's Reboot takes no message, so the text only reaches the fakes of the tests. The call waits
// for the reply (with a short limit) because the caller ends the process right afterwards, which
// could otherwise drop the request before it has left; the reply itself does not matter.
void LogindRestartService::requestRestart(const QString &message)
{
    Q_UNUSED(message)
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage reboot = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("Reboot"));
    reboot << false;
    bus.call(reboot, QDBus::Block, ReplyTimeoutMs);
}

} // namespace cardrel
