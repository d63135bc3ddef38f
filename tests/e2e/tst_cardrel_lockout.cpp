#include "core/Vault.h"
#include "support/PrivateSystemBus.h"
#include "support/ProgramDriver.h"
#include "support/TestFiles.h"
#include "support/VirtualDisplay.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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
    void dismissErrorBox();
    bool errorBoxShown() const;
    void focus(const QString &window);

    QTemporaryDir m_folder;
    PrivateSystemBus m_bus;
    VirtualDisplay m_display;
    QString m_program;
};

void TestCardrelLockout::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The data file lives beside the executable, so the executable goes where the test may write.
    m_program = testfiles::copyOfProgram(QStringLiteral(CARDREL_BINARY), m_folder.path());
    QVERIFY(!m_program.isEmpty());

    Vault creator;
    creator.cipher.setKey("chosen");
    QVERIFY(creator.table.createDataFile(
        QFile::encodeName(m_folder.filePath(QStringLiteral("Cardrel.dat"))).toStdString(), creator.cipher));
    QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
    QVERIFY2(m_display.start(), qPrintable(m_display.error()));
}

bool TestCardrelLockout::errorBoxShown() const
{
    const std::optional<bool> shown = m_display.windowMatches(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Error$") });
    return shown.value_or(true);
}

// A window just mapped may not take the focus yet: tried again until it does.
void TestCardrelLockout::focus(const QString &window)
{
    QVERIFY2(ProgramDriver::waitUntil(
                 [&] {
                     return m_display.xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window })
                         .has_value();
                 },
                 10000),
        qPrintable(m_display.lastError()));
}

void TestCardrelLockout::dismissErrorBox()
{
    const std::optional<QString> box = m_display.findWindow(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Error$") });
    QVERIFY2(box, qPrintable(m_display.lastError()));
    focus(*box);
    QVERIFY(m_display.xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    // The login is blocked while the box is open: wait until it has gone before typing there.
    QVERIFY2(ProgramDriver::waitUntil([this] { return !errorBoxShown(); }), qPrintable(m_display.lastError()));
}

void TestCardrelLockout::wrongAttempt(const QString &loginWindow, const QString &typed)
{
    focus(loginWindow);
    QVERIFY(m_display.xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace") }));
    QVERIFY(m_display.xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), typed }));
    QVERIFY(m_display.xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    dismissErrorBox();
}

void TestCardrelLockout::lockoutAsksForOneRebootAndEndsWithZero()
{
    QProcessEnvironment environment = m_display.environment(m_bus.environment());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(m_program, {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    const std::optional<QString> login = m_display.findWindow(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(program.processId()) }, 60000);
    QVERIFY2(login, qPrintable(m_display.lastError()));

    for (const char *guess : { "guess one", "guess two", "guess three" }) {
        wrongAttempt(*login, QString::fromLatin1(guess));
        if (QTest::currentTestFailed())
            break;
    }

    const bool ended = program.waitForFinished(30000);
    if (!ended)
        program.kill();
    QVERIFY2(ended, "the program did not end after the lock-out");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(m_bus.rebootCalls(), QStringList { QStringLiteral("Reboot(false)") });
}

QTEST_GUILESS_MAIN(TestCardrelLockout)
#include "tst_cardrel_lockout.moc"
