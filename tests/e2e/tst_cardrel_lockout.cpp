#include "core/Vault.h"
#include "support/PrivateSystemBus.h"
#include "support/ProgramDriver.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace cardrel;

// Runs the real program, as a user meets it, up to the lock-out: three wrong passwords typed on
// a private X server, with the system bus replaced by a private one whose login1 stand-in only
// records the restart request.
class TestCardrelLockout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lockoutAsksForOneRebootAndEndsWithZero();

private:
    void wrongAttempt(const QString &loginWindow, const QString &typed);

    PrivateSystemBus m_bus;
    ProgramDriver m_driver;
};

void TestCardrelLockout::initTestCase()
{
    QVERIFY2(m_driver.setUp(QStringLiteral(CARDREL_BINARY), QString()), qPrintable(m_driver.error()));
    Vault creator;
    creator.cipher.setKey("chosen");
    QVERIFY(creator.table.createDataFile(QFile::encodeName(m_driver.dataFile()).toStdString(), creator.cipher));
    QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
    m_driver.useSystemBus(m_bus);
}

void TestCardrelLockout::wrongAttempt(const QString &loginWindow, const QString &typed)
{
    m_driver.focus(loginWindow);
    m_driver.key(QStringLiteral("ctrl+a"));
    m_driver.key(QStringLiteral("BackSpace"));
    m_driver.type(typed);
    m_driver.key(QStringLiteral("Return"));
    // The login is blocked while the box is open: it must be gone before the next guess is typed.
    m_driver.dismissErrorBox();
}

void TestCardrelLockout::lockoutAsksForOneRebootAndEndsWithZero()
{
    QProcess program;
    m_driver.start(program, m_driver.environment());
    const std::optional<QString> login = m_driver.waitForWindowOf(program);
    QVERIFY2(login, m_driver.failure("no login window appeared"));

    for (const char *guess : { "guess one", "guess two", "guess three" }) {
        wrongAttempt(*login, QString::fromLatin1(guess));
        if (QTest::currentTestFailed())
            break;
    }

    m_driver.endWithZero(program);
    QCOMPARE(m_bus.rebootCalls(), QStringList { QStringLiteral("Reboot(false)") });
}

QTEST_GUILESS_MAIN(TestCardrelLockout)
#include "tst_cardrel_lockout.moc"
