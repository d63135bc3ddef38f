#include "support/ProcessRun.h"
#include "support/ProgramDriver.h"
#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace cardrel;

namespace {

const QString OldPassword = QStringLiteral("look at me 1");
const QString NewPassword = QStringLiteral("Brand New 2");

} // namespace

// Runs the real program on a private X server: the access password changed through "Options" and
// its two prompts opens the file from then on; a record is found by part of its login and its
// password copied from the results reaches the desktop's clipboard, marked as a secret, and leaves
// it again after the delay.
class TestCardrelFindAndOptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void changedPasswordOpensTheFileAndTheOldOneNoLonger();
    void foundPasswordIsCopiedToTheClipboard();

private:
    QString clipboard(const QString &target = QStringLiteral("UTF8_STRING"));
    // Waits until the clipboard holds the text; false when it still does not at the deadline.
    bool waitForClipboard(const QString &text, int timeoutMs);

    ProgramDriver m_driver;
};

void TestCardrelFindAndOptions::initTestCase()
{
    QVERIFY2(
        m_driver.setUp(QStringLiteral(CARDREL_BINARY), QStringLiteral(CARDREL_TOOL)), qPrintable(m_driver.error()));
    QVERIFY(testfiles::writeBytes(m_driver.dataFile(), testfiles::vaultBytes(3, OldPassword.toStdString())));
}

void TestCardrelFindAndOptions::changedPasswordOpensTheFileAndTheOldOneNoLonger()
{
    QProcess program;
    m_driver.start(program, m_driver.environment());
    const std::optional<QString> main = m_driver.logIn(program, OldPassword);
    QVERIFY2(main, m_driver.failure("the main window did not appear"));
    m_driver.clickInMainWindow("optionsLink");
    const std::optional<QString> options = m_driver.waitForWindow("^Options$");
    QVERIFY2(options, m_driver.failure("the options dialog did not appear"));
    m_driver.focus(*options);
    m_driver.key("alt+p");
    // The file has no check of the whole password: first the question whether the names read right.
    const std::optional<QString> question = m_driver.waitForWindow("^Change Password$");
    QVERIFY2(question, "the question did not appear");
    m_driver.focus(*question);
    m_driver.key("alt+y");
    // Two prompts of the same title, one after the other: each is another window.
    QString previous = *question;
    for (int answer = 0; answer < 2; ++answer) {
        const std::optional<QString> asked = m_driver.waitForAnotherWindow("^Change Password$", previous);
        QVERIFY2(asked, m_driver.failure("the password prompt did not appear"));
        previous = *asked;
        m_driver.focus(*asked);
        m_driver.type(NewPassword);
        m_driver.key("Return");
    }
    QVERIFY(m_driver.waitUntilGone("^Change Password$"));
    m_driver.focus(*options);
    m_driver.key("Escape");
    QVERIFY(m_driver.waitUntilGone("^Options$"));
    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);

    QCOMPARE(m_driver.listedRecords(NewPassword).size(), 3);
    QVERIFY(m_driver.listedRecords(OldPassword).isEmpty());
}

QString TestCardrelFindAndOptions::clipboard(const QString &target)
{
    return clipboardText(m_driver.environment(), target).value_or(QString());
}

bool TestCardrelFindAndOptions::waitForClipboard(const QString &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (clipboard() != text && !deadline.hasExpired())
        QTest::qWait(100);
    return clipboard() == text;
}

void TestCardrelFindAndOptions::foundPasswordIsCopiedToTheClipboard()
{
    QProcess program;
    m_driver.start(program, m_driver.environment());
    const std::optional<QString> main = m_driver.logIn(program, NewPassword);
    QVERIFY2(main, m_driver.failure("the main window did not appear with the new password"));
    m_driver.key("alt+f");
    const std::optional<QString> find = m_driver.waitForWindow("^Find Password$");
    QVERIFY2(find, m_driver.failure("the find dialog did not appear"));
    m_driver.focus(*find);
    m_driver.key("Tab"); // from the name box to the login box
    m_driver.type("ser 2");
    m_driver.key("Return");
    // The one result row lies at the top of the list.
    const std::optional<QPoint> row = m_driver.firstRowOf(*find, "search/FindDialog.ui", "resultList");
    QVERIFY(row);
    m_driver.clickAt(*row);
    const int shown = m_driver.shownWindowsOf(program);
    m_driver.clickAt(*row, 1, 3);
    QVERIFY2(ProgramDriver::waitUntil([&] { return m_driver.shownWindowsOf(program) > shown; }),
        m_driver.failure("the result's menu did not open"));
    m_driver.key("c"); // "&Copy Password to Clipboard"
    QElapsedTimer sinceCopy;
    sinceCopy.start();
    QVERIFY2(waitForClipboard(QStringLiteral("secret 2"), 10000), "the password did not reach the clipboard");
    QVERIFY(clipboard(QStringLiteral("TARGETS")).split(u'\n').contains(QStringLiteral("x-kde-passwordManagerHint")));
    QCOMPARE(clipboard(QStringLiteral("x-kde-passwordManagerHint")), QStringLiteral("secret"));
    // Gone after ten seconds, while the program still runs.
    QVERIFY2(waitForClipboard(QString(), 30000), "the password stayed on the clipboard");
    QVERIFY2(sinceCopy.elapsed() >= 9000, "the password left the clipboard too early");
    m_driver.key("Escape");
    QVERIFY(m_driver.waitUntilGone("^Find Password$"));
    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
}

// A QApplication: the result list's rows are measured on a list of the same font built here.
QTEST_MAIN(TestCardrelFindAndOptions)
#include "tst_cardrel_findandoptions.moc"
