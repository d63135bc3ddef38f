#include "support/ProgramDriver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace cardrel;

namespace {

const QString Password = QStringLiteral("abcdefghij");

} // namespace

// Runs the real program and the real tool on one data file: a long password mistyped after its ninth
// character opens nothing, a second start brings the running copy back at once instead of opening
// the file again, and the tool writes nothing while the program works on the file.
class TestCardrelOneWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneWriterAtATimeAndTheWholePasswordChecked();
    void linkedDataFileHasOneWriterAndStaysALink();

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
    return process.waitForFinished(60000) ? process.exitCode() : -1;
}

void TestCardrelOneWriter::oneWriterAtATimeAndTheWholePasswordChecked()
{
    QProcess tray;
    m_driver.startNotificationArea(tray);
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
    QVERIFY(!m_driver.windowShown("^Orvantic Cardrel$"));
    m_driver.focus(*login);
    m_driver.key("ctrl+a");
    m_driver.type(Password);
    m_driver.key("Return");
    const std::optional<QString> main = m_driver.waitForWindow("^Orvantic Cardrel$");
    QVERIFY2(main, "the right password did not open the file");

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

    // The second start hands over at once: no login, no window of its own, status 0.
    QProcess second;
    m_driver.start(second, m_driver.environment());
    const QString secondPid = QString::number(second.processId());
    const QDeadlineTimer deadline(30000);
    while (second.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QVERIFY2(!m_driver.display().xdotool({ "search", "--onlyvisible", "--pid", secondPid }),
            "the second start showed a window");
        second.waitForFinished(20);
    }
    QCOMPARE(second.state(), QProcess::NotRunning);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(m_driver.waitForWindow("^Orvantic Cardrel$"), "the running copy did not come back");

    QCOMPARE(tool({ "add", m_driver.dataFile(), "--name", "late" }, (Password + "\n").toUtf8()), 1);
    QFile file(m_driver.dataFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);

    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(first);
    QCOMPARE(tool({ "add", m_driver.dataFile(), "--name", "in time" }, (Password + "\n").toUtf8()), 0);
    // The blank record the window started with held nothing typed and was not saved.
    const QJsonArray listed = m_driver.listedRecords(Password);
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.last().toObject()["name"].toString(), QStringLiteral("in time"));
    tray.terminate();
    tray.waitForFinished();
}

// The program works on a Cardrel.dat that is a link into another folder: a writer through the
// file's real path is kept out while the program runs, and the program's saves leave the link a link.
void TestCardrelOneWriter::linkedDataFileHasOneWriterAndStaysALink()
{
    QVERIFY(QDir().mkpath(m_driver.filePath("real")));
    const QString real = m_driver.filePath("real/v.dat");
    QVERIFY(QFile::rename(m_driver.dataFile(), real));
    QVERIFY(QFile::link(real, m_driver.dataFile()));
    const QByteArray password = (Password + "\n").toUtf8();

    QProcess program;
    m_driver.start(program, m_driver.environment());
    const std::optional<QString> main = m_driver.logIn(program, Password);
    QVERIFY2(main, "the program did not open the linked file");
    QCOMPARE(tool({ "add", real, "--name", "kept out" }, password), 1);
    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);

    QVERIFY(QFileInfo(m_driver.dataFile()).isSymLink());
    QCOMPARE(tool({ "add", real, "--name", "after the program" }, password), 0);
    QStringList names;
    for (const QJsonValue &record : m_driver.listedRecords(Password))
        names += record.toObject().value("name").toString();
    QVERIFY2(!names.contains("kept out") && names.endsWith("after the program"), qPrintable(names.join(", ")));
}

QTEST_GUILESS_MAIN(TestCardrelOneWriter)
#include "tst_cardrel_onewriter.moc"
