#include "support/ProgramDriver.h"
#include "support/TestFiles.h"

#include <QDeadlineTimer>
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

// Runs the real program on a private X server, once with a notification area (trayer, a real one
// from the desktop's packages) and once without, and with the desktop's link opener replaced by
// one that only records what it is handed.
class TestCardrelTray : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hidesToTheTrayAndComesBackToTheSameRecord();
    void withoutTrayHidingLeavesTheWindowInReachAndLinksOpen();

private:
    QProcessEnvironment environment() const;
    QString opened() const;

    ProgramDriver m_driver;
};

void TestCardrelTray::initTestCase()
{
    QVERIFY2(
        m_driver.setUp(QStringLiteral(CARDREL_BINARY), QStringLiteral(CARDREL_TOOL)), qPrintable(m_driver.error()));
    QVERIFY(testfiles::writeBytes(m_driver.dataFile(), testfiles::vaultBytes(3, Password.toStdString())));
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

void TestCardrelTray::hidesToTheTrayAndComesBackToTheSameRecord()
{
    QProcess tray;
    m_driver.startNotificationArea(tray);
    if (QTest::currentTestFailed())
        return;

    QProcess program;
    m_driver.start(program, environment());
    QVERIFY2(m_driver.logIn(program, Password), "the main window did not appear");
    m_driver.clickMainWindowAt(140, 286); // Next: the second record
    m_driver.key("alt+h");
    const std::optional<QString> notice = m_driver.waitForWindow(Notice);
    QVERIFY2(notice, "the notice did not appear");
    m_driver.focus(*notice);
    m_driver.key("Return");
    QVERIFY2(m_driver.waitUntilGone(MainWindow), "the window did not hide");

    // The icon widens the area; a double-click on it brings the window back.
    std::optional<QRect> area;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && (!(area = m_driver.windowGeometry("^panel$")) || area->width() < 16))
        QTest::qWait(100);
    QVERIFY2(area && area->width() >= 16, "no icon appeared in the notification area");
    m_driver.clickAt(area->center(), 2);
    const std::optional<QString> main = m_driver.waitForWindow(MainWindow);
    QVERIFY2(main, "the window did not come back");

    // The record shown is still the second: deleting it leaves the first and the third.
    m_driver.focus(*main);
    m_driver.key("alt+d");
    QTest::qWait(300);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
    const QJsonArray records = m_driver.listedRecords(Password);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].toObject()["name"].toString(), QStringLiteral("site 1"));
    QCOMPARE(records[1].toObject()["name"].toString(), QStringLiteral("site 3"));
    tray.terminate();
    tray.waitForFinished();
}

void TestCardrelTray::withoutTrayHidingLeavesTheWindowInReachAndLinksOpen()
{
    QProcess program;
    m_driver.start(program, environment());
    const std::optional<QString> main = m_driver.logIn(program, Password);
    QVERIFY2(main, "the main window did not appear");
    m_driver.key("alt+h");
    QTest::qWait(1500);
    QVERIFY(!m_driver.windowShown(Notice));
    QVERIFY(m_driver.windowShown(MainWindow));

    m_driver.focus(*main);
    m_driver.clickMainWindowAt(100, 156);
    m_driver.key("ctrl+a");
    m_driver.type("www.example.com/cardrel");
    m_driver.clickMainWindowAt(206 + 20, 167 + 6); // "go there!"
    const QDeadlineTimer deadline(30000);
    while (opened().isEmpty() && !deadline.hasExpired())
        QTest::qWait(100);
    QCOMPARE(opened(), QStringLiteral("http://www.example.com/cardrel\n"));
    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
}

QTEST_GUILESS_MAIN(TestCardrelTray)
#include "tst_cardrel_tray.moc"
