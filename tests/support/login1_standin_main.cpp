// cardrel_login1_standin RECORD_FILE
// Owns org.freedesktop.login1 on the bus that DBUS_SYSTEM_BUS_ADDRESS names and records Reboot calls
// in RECORD_FILE. Prints "ready" once the name is owned. Refuses to start without that variable, so
// it never takes a place on the machine's own system bus. Started and stopped by PrivateSystemBus.
#include "support/Login1StandIn.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2 || qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS")) {
        std::fputs("usage: DBUS_SYSTEM_BUS_ADDRESS=<private bus> cardrel_login1_standin RECORD_FILE\n", stderr);
        return 2;
    }
    cardrel::Login1StandIn manager(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportScriptableSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
        std::fprintf(stderr, "cannot own org.freedesktop.login1: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
