#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace cardrel {

// A private dbus-daemon in a temporary folder that plays the system bus, with a stand-in
// org.freedesktop.login1 on it (the program cardrel_login1_standin) that records every Reboot call
// and restarts nothing. For tests that run a program as a child process and must see its restart
// request without it ever reaching the machine:
//
//     PrivateSystemBus bus;
//     QVERIFY2(bus.start(), qPrintable(bus.error()));
//     QProcess program;
//     program.setProcessEnvironment(bus.environment());   // DBUS_SYSTEM_BUS_ADDRESS = the private bus
//     program.start(pathOfTheProgram, arguments);
//     ... drive it to the restart request, then let it end ...
//     QCOMPARE(bus.rebootCalls(), QStringList{QStringLiteral("Reboot(false)")});
//
// Each Reboot is on record before its reply goes out, so once the child has ended every call it made
// is in rebootCalls(). Only children given environment() talk to this bus. The test process itself
// must not use QDBusConnection::systemBus(): that connection is fixed at its first use from the
// environment of the moment. Both processes are stopped when the object is destroyed.
class PrivateSystemBus {
public:
    PrivateSystemBus();
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus &) = delete;
    PrivateSystemBus &operator=(const PrivateSystemBus &) = delete;

    // Starts the daemon and, when withStandIn, the login1 stand-in on it. False, with error() telling
    // why, when either cannot be started.
    bool start(bool withStandIn = true);
    QString error() const { return m_error; }
    // The bus address, as DBUS_SYSTEM_BUS_ADDRESS takes it; empty before start().
    QString address() const { return m_address; }
    // base with DBUS_SYSTEM_BUS_ADDRESS pointing at this bus (at nothing when it did not start).
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;
    // One line per Reboot call received, "Reboot(false)" or "Reboot(true)", in order.
    QStringList rebootCalls() const;

private:
    bool startDaemon();
    bool startStandIn();
    bool fail(const QString &what, QProcess &process);
    QString recordFile() const;

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QProcess m_standIn;
    QString m_address;
    QString m_error;
};

} // namespace cardrel
