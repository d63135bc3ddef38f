#include "support/ProgramDriver.h"
#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QtTest>

#include <csignal>

using namespace cardrel;

namespace {

const QString Password = QStringLiteral("look at me 1");
// Smaller than the file of three records: every save fails, as on a full disk.
const QString FullDisk = QStringLiteral("--fsize=4096:");
const QString RoomAgain = QStringLiteral("--fsize=unlimited:");

} // namespace

// Runs the real program hidden to the notification area with a typed change, and ends it with a
// signal, as a desktop session or a service manager ends it.
class TestCardrelEnding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void signalSavesTheTypedChange_data();
    void signalSavesTheTypedChange();

private:
    // A shown window of the program with the program's title other than `except` (the main window):
    // its message box. Waits until there is one.
    std::optional<QString> otherWindow(const QProcess &program, const QString &except);
    void limitFileSize(const QProcess &program, const QString &limit);
    QString firstName() const { return m_driver.listedRecords(Password).at(0).toObject().value("name").toString(); }

    ProgramDriver m_driver;
    QProcess m_tray;
};

void TestCardrelEnding::initTestCase()
{
    QVERIFY2(
        m_driver.setUp(QStringLiteral(CARDREL_BINARY), QStringLiteral(CARDREL_TOOL)), qPrintable(m_driver.error()));
    m_driver.startNotificationArea(m_tray);
}

void TestCardrelEnding::cleanupTestCase()
{
    m_tray.terminate();
    m_tray.waitForFinished();
}

std::optional<QString> TestCardrelEnding::otherWindow(const QProcess &program, const QString &except)
{
    const QDeadlineTimer deadline(30000);
    do {
        QProcess search;
        search.setProcessEnvironment(m_driver.environment());
        search.start("xdotool",
            { "search", "--all", "--onlyvisible", "--pid", QString::number(program.processId()), "--name",
                "^Orvantic Cardrel$" });
        search.waitForFinished(10000);
        for (const QString &window :
            QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            if (window != except)
                return window;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

void TestCardrelEnding::limitFileSize(const QProcess &program, const QString &limit)
{
    QProcess prlimit;
    prlimit.start("prlimit", { "--pid", QString::number(program.processId()), limit });
    QVERIFY(prlimit.waitForFinished(10000));
    QCOMPARE(prlimit.exitCode(), 0);
}

void TestCardrelEnding::signalSavesTheTypedChange_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("terminated") << SIGTERM << false;
    QTest::newRow("hung up") << SIGHUP << false;
    QTest::newRow("terminated on a full disk") << SIGTERM << true;
    QTest::newRow("hung up on a full disk") << SIGHUP << true;
}

void TestCardrelEnding::signalSavesTheTypedChange()
{
    QFETCH(int, signal);
    QFETCH(bool, diskFull);
    QVERIFY(testfiles::writeBytes(m_driver.dataFile(), testfiles::vaultBytes(3, Password.toStdString())));
    const QByteArray before = testfiles::readBytes(m_driver.dataFile());
    QProcess program;
    m_driver.start(program, m_driver.environment());
    const std::optional<QString> main = m_driver.logIn(program, Password);
    QVERIFY2(main, "the main window did not appear");
    m_driver.clickInMainWindow("nameBox");
    m_driver.key("End");
    m_driver.type(" edited");
    // The notice comes after the typing is taken up; then the window hides to the notification area.
    m_driver.key("alt+h");
    const std::optional<QString> notice = m_driver.waitForWindow("^About to Hide Cardrel$");
    QVERIFY2(notice, "the hide notice did not appear");
    m_driver.focus(*notice);
    m_driver.key("Return");
    QVERIFY2(m_driver.waitUntilGone("^Orvantic Cardrel$"), "the window did not hide");
    if (diskFull)
        limitFileSize(program, FullDisk);

    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);

    if (!diskFull) {
        m_driver.endWithZero(program);
        QCOMPARE(firstName(), QStringLiteral("site 1 edited"));
        return;
    }
    // The message that the save failed; a terminated program shows its window again beneath it.
    const std::optional<QString> message = otherWindow(program, *main);
    QVERIFY2(message, "no message that the save failed");
    if (signal == SIGTERM)
        QVERIFY2(m_driver.waitForWindow("^Orvantic Cardrel$"), "the window did not come back");
    m_driver.focus(*message);
    m_driver.key("Return");
    if (signal == SIGHUP) {
        // The session ends anyway: the program goes after the message, and the file is as it was.
        m_driver.endWithZero(program);
        QCOMPARE(testfiles::readBytes(m_driver.dataFile()), before);
        return;
    }
    QVERIFY(!program.waitForFinished(200));
    QCOMPARE(testfiles::readBytes(m_driver.dataFile()), before);
    // With room again, the user exits and the change is saved.
    limitFileSize(program, RoomAgain);
    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
    QCOMPARE(firstName(), QStringLiteral("site 1 edited"));
}

QTEST_GUILESS_MAIN(TestCardrelEnding)
#include "tst_cardrel_ending.moc"
