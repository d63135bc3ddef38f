/*
 * Drives the built program and its command-line tool as separate processes against one data file,
 * through a helper that starts a notification area, finds windows and types keys. The test case
 * creates the file with the tool and adds one record. The single test then walks one ordered
 * scenario: a wrong last character is refused, and the right password opens the main window. The
 * window is hidden, a second start hands over to the first copy, the tool is refused while that
 * copy runs, and after exit the tool works again.
 */
#include "support/ProgramDriver.h"

#include <QProcess>
#include <QtTest>

using namespace cardrel;

namespace {

// Ten characters, so the mistyped attempt differs from it only in the tenth.
const QString Password = QStringLiteral("abcdefghij");

} // namespace

// Runs the real program and the real tool on one data file: a long password mistyped after its ninth
// character opens nothing, a second start brings the running copy back instead of opening the file
// again, and the tool writes nothing while the program works on the file.
class TestCardrelOneWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneWriterAtATimeAndTheWholePasswordChecked();

private:
    int tool(const QStringList &arguments, const QByteArray &input);

    ProgramDriver m_driver;
};

void TestCardrelOneWriter::initTestCase()
{
    QVERIFY2(
        m_driver.setUp(QStringLiteral(CARDREL_BINARY), QStringLiteral(CARDREL_TOOL)), qPrintable(m_driver.error()));
    QCOMPARE(tool({ "create", m_driver.dataFile() }, (Password + "\n").toUtf8()), 0);
    QCOMPARE(tool({ "add", m_driver.dataFile(), "--name", "first" }, (Password + "\n").toUtf8()), 0);
}

int TestCardrelOneWriter::tool(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral(CARDREL_TOOL), arguments);
    process.write(input);
    process.closeWriteChannel();
    // Minus one stands for a tool that did not finish within sixty seconds, kept apart from the
    // tool's own exit codes.
    return process.waitForFinished(60000) ? process.exitCode() : -1;
}

void TestCardrelOneWriter::oneWriterAtATimeAndTheWholePasswordChecked()
{
    QProcess tray;
    m_driver.startNotificationArea(tray);
    // The helper reports failure through QTest rather than a return value, so the test checks and
    // stops here itself.
    if (QTest::currentTestFailed())
        return;

    QProcess first;
    m_driver.start(first, m_driver.environment());
    const std::optional<QString> login = m_driver.waitForWindowOf(first);
    QVERIFY2(login, m_driver.failure("the login did not appear"));
    m_driver.focus(*login);
    m_driver.type("abcdefghiZ");
    m_driver.key("Return");
    m_driver.dismissErrorBox();
    // The main window's title must not appear after the wrong attempt.
    QVERIFY(!m_driver.windowShown("^Orvantic Cardrel$"));
    m_driver.focus(*login);
    m_driver.key("ctrl+a");
    m_driver.type(Password);
    m_driver.key("Return");
    const std::optional<QString> main = m_driver.waitForWindow("^Orvantic Cardrel$");
    QVERIFY2(main, "the right password did not open the file");

    // Snapshot of the file while the first copy holds it, compared after the refused tool run.
    const QByteArray before = [&] {
        QFile file(m_driver.dataFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Hidden to the notification area, the running copy is what a second start brings back.
    m_driver.focus(*main);
    m_driver.key("alt+h");
    const std::optional<QString> notice = m_driver.waitForWindow("^About to Hide Cardrel$");
    QVERIFY2(notice, "the hide notice did not appear");
    m_driver.focus(*notice);
    m_driver.key("Return");
    QVERIFY2(m_driver.waitUntilGone("^Orvantic Cardrel$"), "the window did not hide");

    QProcess second;
    m_driver.start(second, m_driver.environment());
    const std::optional<QString> secondLogin = m_driver.waitForWindowOf(second);
    QVERIFY2(secondLogin, m_driver.failure("the second login did not appear"));
    m_driver.focus(*secondLogin);
    m_driver.type(Password);
    m_driver.key("Return");
    m_driver.endWithZero(second);
    QVERIFY(!m_driver.windowShown("^Error$"));
    QVERIFY2(m_driver.waitForWindow("^Orvantic Cardrel$"), "the running copy did not come back");

    // Exit code 1: the tool refuses to add while the first copy still has the file, and the bytes
    // must stay as they were.
    QCOMPARE(tool({ "add", m_driver.dataFile(), "--name", "late" }, (Password + "\n").toUtf8()), 1);
    QFile file(m_driver.dataFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);

    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(first);
    QCOMPARE(tool({ "add", m_driver.dataFile(), "--name", "in time" }, (Password + "\n").toUtf8()), 0);
    // Read back through the helper under the same password once nothing else holds the file; the
    // refused add must not have raised the count.
    QCOMPARE(m_driver.listedRecords(Password).size(), 3);
    tray.terminate();
    tray.waitForFinished();
}

QTEST_GUILESS_MAIN(TestCardrelOneWriter)
#include "tst_cardrel_onewriter.moc"
