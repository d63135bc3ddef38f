#include "support/ProgramDriver.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace cardrel;

namespace {

const QString Password = QStringLiteral("look at me 1");
const QString MainWindow = QStringLiteral("^Orvantic Cardrel$");
const QString Notice = QStringLiteral("^About to Hide Cardrel$");

} // namespace

// Runs the real program on a private X server, with a notification area (trayer, a real one from
// the desktop's packages) and without, with a window manager (openbox) and without, and with the
// desktop's link opener replaced by one that only records what it is handed.
class TestCardrelTray : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hidesToTheTrayAndComesBackWithTheTypedChange_data();
    void hidesToTheTrayAndComesBackWithTheTypedChange();
    void withoutTrayHidingLeavesTheWindowInReachAndLinksOpen();
    void restoreAfterAnUndoneMinimiseShowsNoNotice();

private:
    QProcessEnvironment environment() const;
    QString opened() const;
    void hideWithNotice();

    ProgramDriver m_driver;
};

void TestCardrelTray::initTestCase()
{
    QVERIFY2(
        m_driver.setUp(QStringLiteral(CARDREL_BINARY), QStringLiteral(CARDREL_TOOL)), qPrintable(m_driver.error()));
    // An xdg-open that writes down its arguments, first on the program's PATH.
    QVERIFY(QDir().mkpath(m_driver.filePath("bin")));
    const QString opener = m_driver.filePath("bin/xdg-open");
    QVERIFY(testfiles::writeBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$CARDREL_TEST_OPENED\"\n"));
    QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QProcessEnvironment TestCardrelTray::environment() const
{
    QProcessEnvironment environment = m_driver.environment();
    environment.insert("PATH", m_driver.filePath("bin") + u':' + environment.value("PATH"));
    environment.insert("CARDREL_TEST_OPENED", m_driver.filePath("opened.txt"));
    environment.remove("BROWSER");
    environment.remove("DEFAULT_BROWSER");
    return environment;
}

QString TestCardrelTray::opened() const
{
    return QString::fromUtf8(testfiles::readBytes(m_driver.filePath("opened.txt")));
}

// "&Hide Cardrel", and "&OK" on the notice that comes first.
void TestCardrelTray::hideWithNotice()
{
    m_driver.key("alt+h");
    const std::optional<QString> notice = m_driver.waitForWindow(Notice);
    QVERIFY2(notice, m_driver.failure("the notice did not appear"));
    m_driver.focus(*notice);
    m_driver.key("Return");
    QVERIFY2(m_driver.waitUntilGone(MainWindow), m_driver.failure("the window did not hide"));
}

void TestCardrelTray::hidesToTheTrayAndComesBackWithTheTypedChange_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("clicks");
    QTest::newRow("right press") << 3 << 1;
    QTest::newRow("double-click") << 1 << 2;
}

// Qt's tray widget is still handling the press while the program answers it: taking the icon away
// then deleted the widget under the handler, and the program died with the typed change.
void TestCardrelTray::hidesToTheTrayAndComesBackWithTheTypedChange()
{
    QFETCH(int, button);
    QFETCH(int, clicks);
    QVERIFY(testfiles::writeBytes(m_driver.dataFile(), testfiles::vaultBytes(3, Password.toStdString())));
    QProcess tray;
    m_driver.startNotificationArea(tray);
    if (QTest::currentTestFailed())
        return;

    QProcess program;
    m_driver.start(program, environment());
    QVERIFY2(m_driver.logIn(program, Password), m_driver.failure("the main window did not appear"));
    m_driver.clickInMainWindow("nextButton"); // the second record
    m_driver.clickInMainWindow("loginBox");
    m_driver.key("End");
    m_driver.type(" typed");
    hideWithNotice();
    if (QTest::currentTestFailed())
        return;

    const std::optional<QRect> icon = m_driver.waitForNotificationIcon();
    QVERIFY2(icon, m_driver.failure("no icon appeared in the notification area"));
    m_driver.clickAt(icon->center(), clicks, button);
    const std::optional<QString> main = m_driver.waitForWindow(MainWindow);
    QVERIFY2(main, m_driver.failure("the window did not come back"));
    QCOMPARE(program.state(), QProcess::Running);

    // The login box still holds the typed change: more typed at its end joins it in the file.
    m_driver.focus(*main);
    m_driver.clickInMainWindow("loginBox");
    m_driver.key("End");
    m_driver.type(" more");
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
    const QJsonArray records = m_driver.listedRecords(Password);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[1].toObject()["login"].toString(), QStringLiteral("user 2 typed more"));
    ProgramDriver::stop(tray);
}

void TestCardrelTray::withoutTrayHidingLeavesTheWindowInReachAndLinksOpen()
{
    QProcess program;
    m_driver.start(program, environment());
    const std::optional<QString> main = m_driver.logIn(program, Password);
    QVERIFY2(main, "the main window did not appear");
    m_driver.key("alt+h");
    m_driver.focus(*main);
    m_driver.clickInMainWindow("nameBox");
    m_driver.key("ctrl+a");
    m_driver.type("www.example.com/cardrel");
    m_driver.clickInMainWindow("openLink");
    // The link opens only in a window that no notice stands over.
    QVERIFY2(ProgramDriver::waitUntil([this] { return !opened().isEmpty(); }), "the link did not open");
    QCOMPARE(opened(), QStringLiteral("http://www.example.com/cardrel\n"));
    QVERIFY(!m_driver.windowShown(Notice));
    QVERIFY(m_driver.windowShown(MainWindow));
    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
}

// Without a notification area the window only minimises; once the window manager has brought it
// back, a later hiding to a notification area that has come meanwhile ends with the window simply
// back, with no second notice over it.
void TestCardrelTray::restoreAfterAnUndoneMinimiseShowsNoNotice()
{
    QVERIFY(testfiles::writeBytes(m_driver.dataFile(), testfiles::vaultBytes(3, Password.toStdString())));
    QProcess manager;
    m_driver.startWindowManager(manager);
    if (QTest::currentTestFailed())
        return;
    QProcess program;
    m_driver.start(program, environment());
    const std::optional<QString> main = m_driver.logIn(program, Password);
    QVERIFY2(main, m_driver.failure("the main window did not appear"));
    m_driver.key("alt+h");
    QVERIFY2(m_driver.waitUntilGone(MainWindow), m_driver.failure("the window did not minimise"));
    m_driver.activate(*main);
    QVERIFY2(m_driver.waitForWindow(MainWindow), m_driver.failure("the window manager did not restore the window"));

    QProcess tray;
    m_driver.startNotificationArea(tray);
    if (QTest::currentTestFailed())
        return;
    m_driver.activate(*main);
    hideWithNotice();
    if (QTest::currentTestFailed())
        return;
    const std::optional<QRect> icon = m_driver.waitForNotificationIcon();
    QVERIFY2(icon, m_driver.failure("no icon appeared in the notification area"));
    m_driver.clickAt(icon->center(), 2);
    QVERIFY2(m_driver.waitForWindow(MainWindow), m_driver.failure("the window did not come back"));

    // A notice would stand over the window and keep "&Find a Password" from opening.
    m_driver.activate(*main);
    m_driver.key("alt+f");
    const std::optional<QString> find = m_driver.waitForWindow("^Find Password$");
    QVERIFY2(find, m_driver.failure("the find dialog did not open over the restored window"));
    QVERIFY(!m_driver.windowShown(Notice));
    QVERIFY(m_driver.windowShown(MainWindow));
    m_driver.key("Escape");
    QVERIFY(m_driver.waitUntilGone("^Find Password$"));
    m_driver.activate(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
    ProgramDriver::stop(tray);
    ProgramDriver::stop(manager);
}

QTEST_GUILESS_MAIN(TestCardrelTray)
#include "tst_cardrel_tray.moc"
