// cardrel_restart_requester MESSAGE
// Makes the program's real restart request once and ends. Only for tests, as a child process on a
// private bus: it refuses to run unless DBUS_SYSTEM_BUS_ADDRESS is set and is not the machine's own
// system bus.
#include "platform/RestartService.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString bus = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (argc != 2 || bus.isEmpty() || bus.contains(QLatin1String("/run/dbus/system_bus_socket"))) {
        std::fputs("usage: DBUS_SYSTEM_BUS_ADDRESS=<private bus> cardrel_restart_requester MESSAGE\n", stderr);
        return 2;
    }
    cardrel::LogindRestartService().requestRestart(QString::fromLocal8Bit(argv[1]));
    return 0;
}
