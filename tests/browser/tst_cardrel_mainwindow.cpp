#include "support/TestFiles.h"
#include "support/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace cardrel;

namespace {

const QString Password = QStringLiteral("look at me 1");

// Where the main window's controls lie on a display without a window manager: the window's client
// area starts at its place, 73, 79.
QPoint onScreen(int x, int y)
{
    return { 73 + x, 79 + y };
}

QJsonObject record(int index, const QString &name, const QString &login, const QString &password, const QString &notes)
{
    return { { "index", index }, { "name", name }, { "login", login }, { "password", password }, { "notes", notes } };
}

} // namespace

// Runs the real program as a user meets it: log in to a file of three records, add a record and
// type its four fields, delete one, exit; then the file holds exactly what the window showed, and
// the next start works on it again.
class TestCardrelMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editsReachTheFileAndTheNextStart();

private:
    void start(QProcess &program);
    void logIn(QProcess &program);
    void endWithZero(QProcess &program);
    bool xdotool(const QStringList &arguments) const { return m_display.xdotool(arguments).has_value(); }
    void clickAt(QPoint point);
    void type(const QString &text);
    QJsonArray listedRecords();

    QTemporaryDir m_folder;
    VirtualDisplay m_display;
    QString m_program;
    QString m_dataFile;
};

void TestCardrelMainWindow::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_program = testfiles::copyOfProgram(QStringLiteral(CARDREL_BINARY), m_folder.path());
    QVERIFY(!m_program.isEmpty());
    m_dataFile = m_folder.filePath(QStringLiteral("Cardrel.dat"));
    QVERIFY(testfiles::writeBytes(m_dataFile, testfiles::vaultBytes(3, Password.toStdString())));
    QVERIFY2(m_display.start(), qPrintable(m_display.error()));
}

void TestCardrelMainWindow::start(QProcess &program)
{
    QProcessEnvironment environment = m_display.environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    // Nothing of this test may reach the machine's own system bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(m_program, {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
}

void TestCardrelMainWindow::logIn(QProcess &program)
{
    const std::optional<QString> login = m_display.xdotool(
        { "search", "--sync", "--onlyvisible", "--pid", QString::number(program.processId()) }, 60000);
    QVERIFY2(login, "the login dialog did not appear");
    QVERIFY(xdotool({ "windowfocus", "--sync", *login }));
    type(Password);
    QVERIFY(xdotool({ "key", "Return" }));
    const std::optional<QString> main
        = m_display.xdotool({ "search", "--sync", "--onlyvisible", "--name", "^Orvantic Cardrel$" }, 60000);
    QVERIFY2(main, "the main window did not appear");
    QVERIFY(xdotool({ "windowfocus", "--sync", *main }));
}

void TestCardrelMainWindow::endWithZero(QProcess &program)
{
    const bool ended = program.waitForFinished(30000);
    if (!ended)
        program.kill();
    QVERIFY2(ended, "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void TestCardrelMainWindow::clickAt(QPoint point)
{
    QVERIFY(xdotool({ "mousemove", "--sync", QString::number(point.x()), QString::number(point.y()) }));
    QVERIFY(xdotool({ "click", "1" }));
}

void TestCardrelMainWindow::type(const QString &text)
{
    QVERIFY(xdotool({ "type", "--delay", "20", text }));
}

QJsonArray TestCardrelMainWindow::listedRecords()
{
    QProcess tool;
    tool.start(QStringLiteral(CARDREL_TOOL), { "list", m_dataFile, "--json" });
    tool.write((Password + '\n').toUtf8());
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
}

void TestCardrelMainWindow::editsReachTheFileAndTheNextStart()
{
    QProcess program;
    start(program);
    logIn(program);
    if (QTest::currentTestFailed())
        return;

    // Alt+A adds a blank record and shows it; the focus stays in the first box.
    QVERIFY(xdotool({ "key", "alt+a" }));
    QTest::qWait(300);
    clickAt(onScreen(100, 156));
    type(QStringLiteral("new.example.com"));
    QVERIFY(xdotool({ "key", "Tab" }));
    type(QStringLiteral("me@example.com"));
    QVERIFY(xdotool({ "key", "Tab" }));
    type(QStringLiteral("Tr0ub4dor&3"));
    // The notes panel drops down under "&Notes"; its "OK" closes it.
    clickAt(onScreen(232, 251));
    QTest::qWait(300);
    clickAt(onScreen(204 + 50, 240 + 23 + 40));
    type(QStringLiteral("typed in the panel"));
    clickAt(onScreen(204 + 166 + 30, 240 + 23 + 121 + 11));
    QTest::qWait(300);
    // First record, then "&Delete Current Record": the first one goes.
    clickAt(onScreen(44, 286));
    QVERIFY(xdotool({ "key", "alt+d" }));
    QTest::qWait(300);
    clickAt(onScreen(376 + 30, 259 + 6));
    endWithZero(program);

    const QJsonArray expected { record(1, "site 2", "user 2", "secret 2", "notes 2"),
        record(2, "site 3", "user 3", "secret 3", "notes 3"),
        record(3, "new.example.com", "me@example.com", "Tr0ub4dor&3", "typed in the panel") };
    QCOMPARE(listedRecords(), expected);

    // The next start shows the added record last: deleting the last record there takes it away.
    QProcess again;
    start(again);
    logIn(again);
    if (QTest::currentTestFailed())
        return;
    clickAt(onScreen(180, 286));
    QVERIFY(xdotool({ "key", "alt+d" }));
    QTest::qWait(300);
    QVERIFY(xdotool({ "key", "alt+x" }));
    endWithZero(again);
    QCOMPARE(listedRecords(), (QJsonArray { expected[0], expected[1] }));
}

QTEST_GUILESS_MAIN(TestCardrelMainWindow)
#include "tst_cardrel_mainwindow.moc"
