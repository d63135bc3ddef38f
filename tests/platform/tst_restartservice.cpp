#include "platform/RestartService.h"
#include "support/FakeRestartService.h"
#include "support/PrivateSystemBus.h"

#include <QProcess>
#include <QTest>

using namespace cardrel;

namespace {

enum class Bus { WithStandIn, WithoutService, None };

const QString LockoutMessage = QStringLiteral("Cardrel Security Lockout");

} // namespace

Q_DECLARE_METATYPE(Bus)

class TestRestartService : public QObject {
    Q_OBJECT

private slots:
    // Only the type is looked at here: nothing in this process may call the real service.
    void fakeTakesTheRequestWhileInstalled()
    {
        QVERIFY(dynamic_cast<LogindRestartService *>(&RestartService::instance()));
        {
            FakeRestartService fake;
            RestartService::instance().requestRestart(LockoutMessage);
            QCOMPARE(fake.requests(), QStringList { LockoutMessage });
        }
        QVERIFY(dynamic_cast<LogindRestartService *>(&RestartService::instance()));
    }

    // The real request, made by a child process whose system bus is a private one. Whatever the bus
    // holds, the request returns and the child ends.
    void rebootRequestedOverTheBus_data()
    {
        QTest::addColumn<Bus>("bus");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("login service answers") << Bus::WithStandIn << QStringList { QStringLiteral("Reboot(false)") };
        QTest::newRow("no login service") << Bus::WithoutService << QStringList();
        QTest::newRow("bus not started") << Bus::None << QStringList();
    }
    void rebootRequestedOverTheBus()
    {
        QFETCH(Bus, bus);
        QFETCH(QStringList, expected);
        PrivateSystemBus privateBus;
        if (bus != Bus::None)
            QVERIFY2(privateBus.start(bus == Bus::WithStandIn), qPrintable(privateBus.error()));
        QProcess requester;
        requester.setProcessEnvironment(privateBus.environment());
        requester.setProcessChannelMode(QProcess::ForwardedChannels);
        requester.start(QStringLiteral(CARDREL_RESTART_REQUESTER), { LockoutMessage });
        QVERIFY(requester.waitForFinished(15000));
        QCOMPARE(requester.exitStatus(), QProcess::NormalExit);
        QCOMPARE(requester.exitCode(), 0);
        QCOMPARE(privateBus.rebootCalls(), expected);
    }
};

QTEST_GUILESS_MAIN(TestRestartService)
#include "tst_restartservice.moc"
