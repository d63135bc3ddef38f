#include "support/ProgramDriver.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QtTest>

using namespace cardrel;

namespace {

const QString Password = QStringLiteral("look at me 1");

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
    void settingsThatCannotBeKeptStillOpenTheRecords_data();
    void settingsThatCannotBeKeptStillOpenTheRecords();

private:
    ProgramDriver m_driver;
};

void TestCardrelMainWindow::initTestCase()
{
    QVERIFY2(
        m_driver.setUp(QStringLiteral(CARDREL_BINARY), QStringLiteral(CARDREL_TOOL)), qPrintable(m_driver.error()));
    QVERIFY(testfiles::writeBytes(m_driver.dataFile(), testfiles::vaultBytes(3, Password.toStdString())));
}

void TestCardrelMainWindow::editsReachTheFileAndTheNextStart()
{
    QProcess program;
    m_driver.start(program, m_driver.environment());
    const std::optional<QString> main = m_driver.logIn(program, Password);
    QVERIFY2(main, m_driver.failure("the main window did not appear"));

    // "&Add a New Record" adds a blank record and shows it. Clicked rather than reached by Alt+A, which
    // Qt answers a moment later, after the click and the typing that follow here.
    m_driver.clickInMainWindow("addButton");
    m_driver.clickInMainWindow("nameBox");
    m_driver.type("new.example.com");
    m_driver.key("Tab");
    m_driver.type("me@example.com");
    m_driver.key("Tab");
    m_driver.type("Tr0ub4dor&3");
    // The notes panel drops down under "&Notes"; its "OK" closes it.
    m_driver.clickInMainWindow("notesButton");
    QVERIFY2(ProgramDriver::waitUntil([&] { return m_driver.shownWindowsOf(program) == 2; }),
        m_driver.failure("the notes panel did not drop down"));
    const std::optional<QString> panel = m_driver.waitForAnotherWindowOf(program, *main);
    QVERIFY2(panel, m_driver.failure("the notes panel has no window"));
    m_driver.clickWidget(*panel, ProgramDriver::MainForm, "notesBox");
    m_driver.type("typed in the panel");
    m_driver.clickWidget(*panel, ProgramDriver::MainForm, "notesOkButton");
    QVERIFY2(ProgramDriver::waitUntil([&] { return m_driver.shownWindowsOf(program) == 1; }),
        m_driver.failure("the notes panel did not close"));
    // First record, then "&Delete Current Record": the first one goes. The button is clicked rather
    // than reached by Alt+D, which Qt answers a moment later, after the clicks that follow here.
    m_driver.clickInMainWindow("firstButton");
    m_driver.clickInMainWindow("deleteButton");
    m_driver.clickInMainWindow("exitLink");
    m_driver.endWithZero(program);

    const QJsonArray expected { record(1, "site 2", "user 2", "secret 2", "notes 2"),
        record(2, "site 3", "user 3", "secret 3", "notes 3"),
        record(3, "new.example.com", "me@example.com", "Tr0ub4dor&3", "typed in the panel") };
    QCOMPARE(m_driver.listedRecords(Password), expected);

    // The next start shows the added record last: deleting the last record there takes it away.
    QProcess again;
    m_driver.start(again, m_driver.environment());
    QVERIFY2(m_driver.logIn(again, Password), m_driver.failure("the main window did not appear again"));
    m_driver.clickInMainWindow("lastButton");
    m_driver.clickInMainWindow("deleteButton");
    m_driver.key("alt+x");
    m_driver.endWithZero(again);
    QCOMPARE(m_driver.listedRecords(Password), (QJsonArray { expected[0], expected[1] }));
}

void TestCardrelMainWindow::settingsThatCannotBeKeptStillOpenTheRecords_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("toldBeforeLogin");
    // A file where the settings folder should be: nothing can be saved, and the viewer path recorded
    // after the login is refused.
    QTest::newRow("folder below a file") << "blocked/config" << false;
    // A folder where the settings file should be: already the login cannot read its settings.
    QTest::newRow("settings file is a folder") << "unreadable" << true;
}

void TestCardrelMainWindow::settingsThatCannotBeKeptStillOpenTheRecords()
{
    QFETCH(QString, config);
    QFETCH(bool, toldBeforeLogin);
    QFile blocker(m_driver.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir().mkpath(m_driver.filePath(QStringLiteral("unreadable/Orvantic/Cardrel.ini"))));
    const QByteArray before = testfiles::readBytes(m_driver.dataFile());
    QProcessEnvironment environment = m_driver.environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_driver.filePath(config));

    QProcess program;
    m_driver.start(program, environment);
    if (toldBeforeLogin)
        m_driver.dismissErrorBox();
    const auto stop = qScopeGuard([&program] { program.kill(); });
    const std::optional<QString> login = m_driver.display().xdotool(
        { "search", "--sync", "--onlyvisible", "--pid", QString::number(program.processId()) }, 60000);
    QVERIFY2(login, "the login did not appear");
    m_driver.focus(*login);
    m_driver.type(Password);
    m_driver.key(QStringLiteral("Return"));
    if (!toldBeforeLogin)
        m_driver.dismissErrorBox();
    const std::optional<QString> main = m_driver.waitForWindow(QStringLiteral("^Orvantic Cardrel$"), 60000);
    QVERIFY2(main, "the main window did not appear");
    QVERIFY(!m_driver.windowShown(QStringLiteral("^Error$")));
    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
    QCOMPARE(testfiles::readBytes(m_driver.dataFile()), before);
    QVERIFY(QFileInfo(m_driver.filePath(QStringLiteral("blocked"))).isFile());
    QVERIFY(QFileInfo(m_driver.filePath(QStringLiteral("unreadable/Orvantic/Cardrel.ini"))).isDir());
}

QTEST_GUILESS_MAIN(TestCardrelMainWindow)
#include "tst_cardrel_mainwindow.moc"
