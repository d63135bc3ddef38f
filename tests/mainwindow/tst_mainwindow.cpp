/*
 * Drives MainWindow through a FormFixture and checks what it shows, what it keeps in its working
 * list and what it writes to the data file. Each test builds a fresh fixture in init(), and open()
 * writes the records behind a header, logs in and builds the window on the fixture's vault,
 * settings, fonts and programEnd. Tests click buttons and links by object name, answer modal
 * dialogs through ModalScript, and fire fake tickers by hand instead of waiting. They then compare
 * the window's state, the fixture's recorded messages, sounds, hints, clipboard and links, and the
 * records read back from the file. Many file checks come right after the window is destroyed,
 * because the final save happens as it goes.
 */
#include "controls/DropDownPanel.h"
#include "controls/GradientCaption.h"
#include "controls/HyperLabel.h"
#include "controls/UrlLabel.h"
#include "core/Vault.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/MainWindow.h"
#include "platform/FontCheck.h"
#include "search/FindDialog.h"
#include "support/ClickButton.h"
#include "support/FormFixture.h"
#include "support/ModalScript.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace cardrel;

namespace {

using Records = QList<QStringList>;

// Builds one record from up to four texts, filled in declaration order. A missing entry becomes an
// empty string because QStringList::value returns a default QString past the end, so { "a" } gives
// a record with only its first field set.
RecordFields fields(const QStringList &texts)
{
    return { texts.value(0).toStdString(), texts.value(1).toStdString(), texts.value(2).toStdString(),
        texts.value(3).toStdString() };
}

// Converts test records into the form the fixture writes and reads back, keeping their order.
std::vector<RecordFields> toFields(const Records &records)
{
    std::vector<RecordFields> all;
    for (const QStringList &record : records)
        all.push_back(fields(record));
    return all;
}

// Makes `count` records numbered from 1, so sites(2) gives "site 1" … "notes 1" and "site 2" …
// "notes 2". sites(0) gives no records, which leaves a header-only file.
Records sites(int count)
{
    Records records;
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        records.append({ "site " + n, "user " + n, "secret " + n, "notes " + n });
    }
    return records;
}

// An empty name, used where the window is expected to hold or show a blank item.
const QString Blank;

} // namespace

// Each test function runs between init() and cleanup(). The *_data functions supply the rows that
// QFETCH reads in the matching test.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsPlaced();
    void creationFillsTheList_data();
    void creationFillsTheList();
    void headerThatDoesNotVerifyEndsSilently();
    void navigation_data();
    void navigation();
    void addAndDelete_data();
    void addAndDelete();
    void typingChangesOnlyTheCurrentItem_data();
    void typingChangesOnlyTheCurrentItem();
    void notesPanelOpensAndCloses();
    void altShortcutsClick();
    void autosaveWritesTheListEveryTick();
    void withoutAutosaveOnlyTheFinalSaveWrites();
    void finalSaveWritesExactlyTheList();
    void sessionOnAnEmptyFileSavesOnlyWhatWasTyped_data();
    void sessionOnAnEmptyFileSavesOnlyWhatWasTyped();
    void failedSaveIsReportedEachTimeAndLosesNothing();
    void endFromOutside_data();
    void endFromOutside();
    void addingStopsAtTheTableCapacity();
    void boxesRefuseWhatTheFileCannotHold_data();
    void boxesRefuseWhatTheFileCannotHold();
    void settingsTurnOffFadeAndSounds();
    void linkShowsExactlyForURLs();
    void goThereHandsOnTheNameAsTyped_data();
    void goThereHandsOnTheNameAsTyped();
    void copyButtonCopiesTheWholePassword_data();
    void copyButtonCopiesTheWholePassword();
    void copiedPasswordIsForgotten_data();
    void copiedPasswordIsForgotten();
    void hidingShowsTheNoticeUntilTurnedOff_data();
    void hidingShowsTheNoticeUntilTurnedOff();
    void noticeTurnedOffHoldsWhenTheSettingsCannotBeSaved();
    void trayIconClicks_data();
    void trayIconClicks();
    void minimisingHidesToo();
    void withoutNotificationAreaTheWindowMinimises();
    void aboutBoxIsFreshEachTime();
    void helpIsFoundFromAnyWorkingFolder();
    void missingHelpFileIsReported();
    void optionsAndFindOpenFromTheWindow();

private:
    // Writes `records` to the data file, logs in and builds the window. Every test that needs a
    // working window calls this first.
    void open(const Records &records);
    QLineEdit *box(const char *name) const { return m_window->findChild<QLineEdit *>(name); }
    // The notes editor, which lives in the drop-down notes panel rather than beside the three line
    // edits.
    QPlainTextEdit *memo() const { return m_window->findChild<QPlainTextEdit *>("notesBox"); }
    // The names of items 1 onwards.
    QStringList itemNames() const;
    QString shownName() const { return box("nameBox")->text(); }
    // The texts the fixture recorded as shown, without the missing-font notice, so results do not
    // depend on which fonts this machine has.
    QStringList messages() const;
    HyperLabel *link(const char *name) const { return m_window->findChild<HyperLabel *>(name); }
    // Uses isVisibleTo so the answer is the same whether or not the window itself has been shown.
    bool linkShown() const { return link("openLink")->isVisibleTo(m_window.get()); }
    // Destroying the window runs its final save, so tests call this before reading the file back.
    void closeWindow() { m_window.reset(); }

    // Rebuilt for each test. The window is built on its members, so the window must go first, as
    // cleanup() does.
    std::unique_ptr<FormFixture> m_fixture;
    FontCheck m_fonts;
    // Empty until open() is called, and reset by closeWindow() and cleanup().
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindow::initTestCase()
{
    // A fixed locale keeps locale-formatted texts, such as the date label, the same on every
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Checked once for the whole run. The same FontCheck is handed to every window the tests
    // build.
    m_fonts.check();
}

void TestMainWindow::init()
{
    m_fixture = std::make_unique<FormFixture>();
    // A fixture that failed to set up fails the test before it can touch the window.
    QVERIFY(m_fixture->isValid());
}

void TestMainWindow::cleanup()
{
    // The window goes before the fixture whose vault and settings it works on.
    m_window.reset();
    m_fixture.reset();
}

void TestMainWindow::open(const Records &records)
{
    // The header is written by the fixture, so an empty list still gives a file holding only that
    // header.
    QVERIFY(m_fixture->writeDataFile(toFields(records)));
    m_fixture->logIn();
    m_window = std::make_unique<MainWindow>(m_fixture->vault, m_fixture->settings, m_fonts, m_fixture->programEnd);
    QVERIFY(m_window->created());
}

QStringList TestMainWindow::itemNames() const
{
    QStringList names;
    const WorkingList &list = m_window->workingList();
    // Starts at 1 because item 0 holds the header record, named "ClearText" as
    // creationFillsTheList checks.
    for (int i = 1; i < list.count(); ++i)
        names.append(QString::fromStdString(list.item(i).name));
    return names;
}

QStringList TestMainWindow::messages() const
{
    QStringList texts = m_fixture->shownTexts();
    // Removes every copy of that notice, not just the first.
    texts.removeAll(MainWindow::FontMissingText);
    return texts;
}

void TestMainWindow::windowAsPlaced()
{
    open(sites(1));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvantic Cardrel"));
    QCOMPARE(m_window->pos(), QPoint(73, 79));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(m_window->findChild<QLabel *>("dateLabel")->text(), QStringLiteral("Saturday, December 12, 2026"));
    QCOMPARE(m_window->grab().toImage().pixelColor(10, 150), QColor(Qt::black));
    QCOMPARE(m_window->findChild<GradientCaption *>("captionBar")->numberOfColors(), 64);

    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    box("nameBox")->setFocus();
    // Tab cycles through the three line edits and wraps from the password box back to the name
    // box. The checks below, that buttons and labels take no focus, are what keep Tab to these
    // three boxes.
    for (const char *next : { "loginBox", "passwordBox", "nameBox" }) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(next));
    }
    for (QPushButton *button : m_window->findChildren<QPushButton *>())
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    for (QLabel *label : m_window->findChildren<QLabel *>())
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    for (const char *name : { "nameBox", "loginBox", "passwordBox", "exitLink", "hidePicture" })
        QCOMPARE(m_window->findChild<QWidget *>(name)->cursor().shape(), Qt::PointingHandCursor);
    // The notes panel starts closed. Only the notes button opens it.
    QVERIFY(!m_window->findChild<QWidget *>("notesPanel")->isVisible());
}

void TestMainWindow::creationFillsTheList_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("shown");
    // A file with only a header still gives one blank item to type into, and it is the one shown.
    QTest::newRow("header record only: a blank one added") << Records() << QStringList { Blank } << Blank;
    QTest::newRow("one record: a blank one added after it")
        << sites(1) << QStringList { "site 1", Blank } << QStringLiteral("site 1");
    QTest::newRow("three records") << sites(3) << QStringList { "site 1", "site 2", "site 3" }
                                   << QStringLiteral("site 1");
    // A record with every field empty is dropped when the list is built, so the following record
    // moves up.
    QTest::newRow("a wholly blank record is left out")
        << Records { { "a" }, {}, { "b" } } << QStringList { "a", "b" } << QStringLiteral("a");
    // A blank name alone does not drop a record. The password keeps it in the list.
    QTest::newRow("a record with no name but a password is kept") << Records { { "a" }, { "", "", "typed secret" },
        { "b" } } << QStringList { "a", Blank, "b" } << QStringLiteral("a");
}

void TestMainWindow::creationFillsTheList()
{
    QFETCH(Records, records);
    QFETCH(QStringList, names);
    QFETCH(QString, shown);
    open(records);
    QCOMPARE(itemNames(), names);
    // Whatever the file holds, the window starts on item 1, the first after the header.
    QCOMPARE(m_window->workingList().currentIndex(), 1);
    QCOMPARE(shownName(), shown);
    QCOMPARE(m_window->workingList().item(0).name, std::string("ClearText"));
    QVERIFY(messages().isEmpty());
}

void TestMainWindow::headerThatDoesNotVerifyEndsSilently()
{
    // The file is written for a different password than the one logIn() uses, so its header does
    // not verify.
    QVERIFY(m_fixture->writeDataFile(toFields(sites(2)), "another password"));
    const QByteArray before = testfiles::readBytes(m_fixture->dataFile());
    m_fixture->logIn();
    m_window = std::make_unique<MainWindow>(m_fixture->vault, m_fixture->settings, m_fonts, m_fixture->programEnd);
    // The window reports that creation failed and asks the program to end with status 0. It shows
    // no message and leaves the file byte for byte as it was.
    QVERIFY(!m_window->created());
    QVERIFY(m_fixture->programEnd.requested());
    QCOMPARE(m_fixture->programEnd.status(), 0);
    closeWindow();
    QVERIFY(messages().isEmpty());
    QCOMPARE(testfiles::readBytes(m_fixture->dataFile()), before);
    // One sound is still played on this path.
    QCOMPARE(m_fixture->sounds.played().size(), 1);
}

void TestMainWindow::navigation_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("current");
    // Each button's state is written as '1' for enabled and '0' for disabled, in the order of this
    // comment.
    QTest::addColumn<QString>("enabled"); // First, Back, Next, Last

    QTest::newRow("first of three") << 3 << QStringList() << 1 << "0011";
    QTest::newRow("middle") << 3 << QStringList { "nextButton" } << 2 << "1111";
    QTest::newRow("last") << 3 << QStringList { "lastButton" } << 3 << "1100";
    QTest::newRow("back from the last") << 3 << QStringList { "lastButton", "previousButton" } << 2 << "1111";
    QTest::newRow("first from the last") << 3 << QStringList { "lastButton", "firstButton" } << 1 << "0011";
    QTest::newRow("next stops at the last") << 2 << QStringList { "lastButton", "nextButton" } << 2 << "1100";
    // With no records the list holds one blank item, yet Next and Last stay enabled. Clicking them
    // leaves item 1 current.
    QTest::newRow("header only: next and last change nothing")
        << 0 << QStringList { "nextButton", "lastButton" } << 1 << "0011";
}

void TestMainWindow::navigation()
{
    QFETCH(int, records);
    QFETCH(QStringList, clicks);
    QFETCH(int, current);
    QFETCH(QString, enabled);
    open(sites(records));
    // Buttons are clicked in the order listed, so "lastButton", "previousButton" on three records
    // ends on item 2.
    for (const QString &button : clicks)
        clickButton(*m_window, qPrintable(button));
    QCOMPARE(m_window->workingList().currentIndex(), current);
    QString state;
    for (const char *button : { "firstButton", "previousButton", "nextButton", "lastButton" })
        state += m_window->findChild<QPushButton *>(button)->isEnabled() ? u'1' : u'0';
    QCOMPARE(state, enabled);
}

void TestMainWindow::addAndDelete_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("shown");

    QTest::newRow("add while the first is shown: the new one is last")
        << 3 << QStringList { "addButton" } << QStringList { "site 1", "site 2", "site 3", Blank } << Blank;
    QTest::newRow("delete the first of three: the last is shown")
        << 3 << QStringList { "deleteButton" } << QStringList { "site 2", "site 3" } << QStringLiteral("site 3");
    QTest::newRow("delete one of two: a blank one added and shown")
        << 2 << QStringList { "deleteButton" } << QStringList { "site 2", Blank } << Blank;
    QTest::newRow("delete the only record: one blank record left")
        << 1 << QStringList { "deleteButton" } << QStringList { Blank, Blank } << Blank;
}

void TestMainWindow::addAndDelete()
{
    QFETCH(int, records);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, names);
    QFETCH(QString, shown);
    open(sites(records));
    for (const QString &button : clicks)
        clickButton(*m_window, qPrintable(button));
    QCOMPARE(itemNames(), names);
    // Every row here ends with the last item current.
    QCOMPARE(m_window->workingList().currentIndex(), m_window->workingList().count() - 1);
    QCOMPARE(shownName(), shown);
    QVERIFY(messages().isEmpty());
}

void TestMainWindow::typingChangesOnlyTheCurrentItem_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("field");
    QTest::newRow("url") << "nameBox" << 0;
    QTest::newRow("login") << "loginBox" << 1;
    QTest::newRow("password") << "passwordBox" << 2;
    // The column gives the field's index in the order name, login, password, notes, used by the
    // lambda below.
    QTest::newRow("notes") << "notesBox" << 3;
}

void TestMainWindow::typingChangesOnlyTheCurrentItem()
{
    QFETCH(QString, box);
    QFETCH(int, field);
    open(sites(3));
    // Item 2 is made current so the checks can show that items 1 and 3 are untouched.
    clickButton(*m_window, "nextButton");
    QWidget *edit = m_window->findChild<QWidget *>(box);
    // Only matters for the notes row: it puts the typing after the existing text, as the line
    // edits already do.
    memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" typed"));

    const auto text = [&](int item) {
        const RecordFields &f = m_window->workingList().item(item);
        // Picks the field by the row's index, so the same lambda covers all four boxes.
        const std::string *all[] = { &f.name, &f.login, &f.password, &f.notes };
        return QString::fromStdString(*all[field]);
    };
    // Item 2 holds the second generated record, at index 1 of sites(3).
    const QStringList before = sites(3)[1];
    QCOMPARE(text(2), before[field] + " typed");
    QCOMPARE(fields(sites(3)[0]), m_window->workingList().item(1));
    QCOMPARE(fields(sites(3)[2]), m_window->workingList().item(3));

    clickButton(*m_window, "nextButton");
    // Leaving the item and coming back reloads the boxes from the list, so the typed text must
    // have been stored and not only shown.
    clickButton(*m_window, "previousButton");
    const QString shown = box == "notesBox" ? memo()->toPlainText() : qobject_cast<QLineEdit *>(edit)->text();
    QCOMPARE(shown, before[field] + " typed");
}

void TestMainWindow::notesPanelOpensAndCloses()
{
    // Notes in the file use CR LF line breaks.
    open({ { "site", "", "", "first line\r\nsecond line" } });
    QCOMPARE(memo()->toPlainText(), QStringLiteral("first line\nsecond line"));
    auto *panel = m_window->findChild<DropDownPanel *>("notesPanel");
    bool visibleWhileOpen = false;
    // Clicking the notes button does not return until the panel closes. This zero-delay timer
    // therefore runs inside that wait, and it checks the open panel, types into it and closes it
    // with OK.
    QTimer::singleShot(0, [&] {
        visibleWhileOpen = panel->isVisible();
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo(), QStringLiteral("!"));
        clickButton(*m_window, "notesOkButton");
    });
    clickButton(*m_window, "notesButton");
    QVERIFY(visibleWhileOpen);
    QVERIFY(!panel->isVisible());
    // The memo shows line feeds; the field keeps the file's CR LF.
    QCOMPARE(m_window->workingList().item(1).notes, std::string("first line\r\nsecond line!"));
}

void TestMainWindow::altShortcutsClick()
{
    open(sites(2));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A button's shortcut clicks it the way a mouse would, after showing it pressed for a moment.
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::AltModifier);
    // QTRY_COMPARE waits, because the shortcut's click comes only after the button has shown
    // itself pressed for a moment.
    QTRY_COMPARE(itemNames(), (QStringList { "site 1", "site 2", Blank }));
    QTest::keyClick(m_window.get(), Qt::Key_D, Qt::AltModifier);
    // Alt+D deletes the blank item that Alt+A just added.
    QTRY_COMPARE(itemNames(), (QStringList { "site 1", "site 2" }));
    QTest::keyClick(m_window.get(), Qt::Key_X, Qt::AltModifier);
    // Alt+X exits, which hides the window.
    QVERIFY(!m_window->isVisible());
}

void TestMainWindow::autosaveWritesTheListEveryTick()
{
    open(sites(3));
    m_window->show();
    FakeTicker *timer = m_fixture->tickers.last();
    // The autosave ticker is started on first showing. Its log records every start with its
    // interval and every stop.
    QCOMPARE(timer->log(), QStringList { "start 300000" });
    // The first showing plays one sound and does not wait for it to end.
    QCOMPARE(m_fixture->sounds.played(), (QList<FakeSoundPlayer::Played> { { "SystemStart", SoundPlayer::Wait::No } }));

    clickButton(*m_window, "deleteButton");
    timer->fire();
    // Each tick writes the whole current list. Here the first record is gone, leaving "site 2" and
    // "site 3".
    QCOMPARE(m_fixture->fileRecords(), toFields(sites(3).mid(1)));
    clickButton(*m_window, "addButton");
    box("nameBox")->setText("added");
    timer->fire();
    QCOMPARE(m_fixture->fileRecords(), toFields(sites(3).mid(1) << QStringList { "added" }));
    // Each tick stops the ticker, saves and starts it again, so two ticks add two stop and start
    // pairs after the first start.
    QCOMPARE(timer->log(), (QStringList { "start 300000", "stop", "start 300000", "stop", "start 300000" }));
    // Hiding and showing again is no new first showing.
    m_window->hide();
    m_window->show();
    QCOMPARE(m_fixture->sounds.played().size(), 1);
    QVERIFY(messages().isEmpty());
}

void TestMainWindow::withoutAutosaveOnlyTheFinalSaveWrites()
{
    // Written before open() so the window reads it when it is built.
    m_fixture->settings.write(Settings::UseAutoSave, false);
    open(sites(2));
    m_window->show();
    const QByteArray before = testfiles::readBytes(m_fixture->dataFile());
    FakeTicker *timer = m_fixture->tickers.last();
    QVERIFY(!timer->isActive());
    clickButton(*m_window, "deleteButton");
    // A tick fired by hand while the ticker is inactive writes nothing, as the unchanged bytes
    // show.
    timer->fire();
    QCOMPARE(testfiles::readBytes(m_fixture->dataFile()), before);
    closeWindow();
    // Only the final save at the window's end writes, and it writes the list as left by the
    // delete.
    QCOMPARE(m_fixture->fileRecords(), toFields(Records { sites(2)[1] }));
}

void TestMainWindow::finalSaveWritesExactlyTheList()
{
    open(sites(2));
    m_window->show();
    // These texts are longer than the file keeps. The saved record below holds the first 150 and
    // the first 100 characters.
    box("loginBox")->setText(QString(200, u'l'));
    box("passwordBox")->setText(QString(120, u'p'));
    clickButton(*m_window, "addButton");
    // Exiting hides the window. The records reach the file when the window is destroyed.
    m_window->exitProgram();
    QVERIFY(!m_window->isVisible());
    closeWindow();
    // The record added last is still blank: nothing typed, nothing saved.
    const Records expected { { "site 1", QString(150, u'l'), QString(100, u'p'), "notes 1" }, sites(2)[1] };
    QCOMPARE(m_fixture->fileRecords(), toFields(expected));
    // The last sound played has an empty name and is waited on until it ends.
    QCOMPARE(m_fixture->sounds.played().last(), (FakeSoundPlayer::Played { QString(), SoundPlayer::Wait::UntilEnd }));
}

void TestMainWindow::sessionOnAnEmptyFileSavesOnlyWhatWasTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Records>("saved");
    // A blank item left untouched on an empty file is not saved, so the file keeps no records.
    QTest::newRow("nothing typed") << "nameBox" << QString() << Records();
    QTest::newRow("a name") << "nameBox"
                            << "typed" << Records { { "typed" } };
    QTest::newRow("only a password") << "passwordBox"
                                     << "p" << Records { { "", "", "p" } };
}

void TestMainWindow::sessionOnAnEmptyFileSavesOnlyWhatWasTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Records, saved);
    open(Records());
    m_window->show();
    // `this->` is needed because the fetched QString named box hides the member function box().
    this->box(box.toLatin1().constData())->setText(typed);
    closeWindow();
    QCOMPARE(m_fixture->fileRecords(), toFields(saved));
}

void TestMainWindow::failedSaveIsReportedEachTimeAndLosesNothing()
{
    open(sites(2));
    m_window->show();
    const QByteArray before = testfiles::readBytes(m_fixture->dataFile());
    // A disk that is full from the first byte.
    m_fixture->vault.table.setWriteCall(testfiles::failingAfter(0));
    clickButton(*m_window, "deleteButton");
    FakeTicker *timer = m_fixture->tickers.last();
    timer->fire();
    // Each failing tick shows the message again, and the ticker keeps running so later ticks
    // retry.
    timer->fire();
    QVERIFY(timer->isActive());
    // The sentence, and the cause below it.
    const QString failed = QString::fromUtf8(WriteFailedText) + "\r\n" + QString::fromLocal8Bit(std::strerror(ENOSPC));
    QCOMPARE(messages(), (QStringList { failed, failed }));
    QCOMPARE(m_fixture->boxes.shown().last().kind, MessageBoxes::Kind::Plain);
    // A failed write leaves the file as it was, and the in-memory list keeps the delete.
    QCOMPARE(testfiles::readBytes(m_fixture->dataFile()), before);
    QCOMPARE(itemNames(), (QStringList { "site 2", Blank }));

    m_fixture->vault.table.setWriteCall({});
    // With writes restored, the next tick saves the list that survived the two failures.
    timer->fire();
    QCOMPARE(m_fixture->fileRecords(), toFields(Records { sites(2)[1] }));
    m_fixture->vault.table.setWriteCall(testfiles::failingAfter(0));
    // A failing final save at the window's end is reported too, making a third copy of the
    // message.
    closeWindow();
    QCOMPARE(messages(), (QStringList { failed, failed, failed }));
}

// A signal ends the program as "E&xit Cardrel" does: the records are saved once, and a save that
// fails loses nothing, since the window stays for the user to make room and exit again, unless the
// session ends anyway.
void TestMainWindow::endFromOutside_data()
{
    // The three columns say whether the session is ending, whether writes fail, and what
    // endRequested is expected to return.
    QTest::addColumn<bool>("sessionEnding");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<bool>("mayEnd");
    QTest::newRow("terminated") << false << false << true;
    QTest::newRow("terminated on a full disk") << false << true << false;
    QTest::newRow("hung up") << true << false << true;
    QTest::newRow("hung up on a full disk") << true << true << true;
}

void TestMainWindow::endFromOutside()
{
    QFETCH(bool, sessionEnding);
    QFETCH(bool, diskFull);
    QFETCH(bool, mayEnd);
    // Turns off the notice shown when hiding, so hideToTray() below runs without a dialog.
    m_fixture->settings.write(Settings::NoReminder, true);
    open(sites(2));
    m_window->show();
    box("loginBox")->setText(QStringLiteral("typed"));
    m_window->hideToTray();
    QVERIFY(m_window->hiddenToTray());
    const QByteArray before = testfiles::readBytes(m_fixture->dataFile());
    // Kept to make writes fail again at the end, whatever the row.
    const auto full = testfiles::failingAfter(0);
    if (diskFull)
        m_fixture->vault.table.setWriteCall(full);

    // Returns whether the program may end now. On a full disk it returns false unless the session
    // is ending.
    QCOMPARE(m_window->endRequested(sessionEnding), mayEnd);

    const QString failed = QString::fromUtf8(WriteFailedText) + "\r\n" + QString::fromLocal8Bit(std::strerror(ENOSPC));
    QCOMPARE(messages(), diskFull ? QStringList { failed } : QStringList());
    // Back from the notification area, where the user can exit again.
    QCOMPARE(m_window->isVisible(), !mayEnd);
    const Records typed { { "site 1", "typed", "secret 1", "notes 1" }, sites(2)[1] };
    if (diskFull)
        QCOMPARE(testfiles::readBytes(m_fixture->dataFile()), before);
    else
        QCOMPARE(m_fixture->fileRecords(), toFields(typed));
    if (!mayEnd) {
        // The first exit still fails to write and keeps the window shown. After writes are
        // restored, the second exit saves and hides.
        m_window->exitProgram();
        QVERIFY(m_window->isVisible());
        m_fixture->vault.table.setWriteCall({});
        m_window->exitProgram();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_fixture->fileRecords(), toFields(typed));
    }
    // Once ended, the window writes nothing more as it goes, nor tells of another failure.
    const QStringList told = messages();
    // Writes fail again at the window's end. The unchanged message list shows that no further save
    // was tried, or none was reported.
    m_fixture->vault.table.setWriteCall(full);
    closeWindow();
    QCOMPARE(messages(), told);
}

void TestMainWindow::addingStopsAtTheTableCapacity()
{
    open(sites(299));
    clickButton(*m_window, "addButton");
    // 299 records, the header and the added item give 301 items, which is 300 records.
    QCOMPARE(m_window->workingList().count(), 301);
    QVERIFY(messages().isEmpty());
    box("nameBox")->setText(QStringLiteral("typed into the 300th"));
    clickButton(*m_window, "addButton");
    // The second add is refused with the capacity message. The list stays at 301 items, and the
    // last item keeps what was typed into it.
    QCOMPARE(messages(), QStringList { MainWindow::CapacityText });
    QCOMPARE(m_window->workingList().count(), 301);
    QCOMPARE(shownName(), QStringLiteral("typed into the 300th"));
    closeWindow();
    // The final save writes all 300 records, the typed one last.
    QCOMPARE(m_fixture->fileRecords().size(), std::size_t(300));
    QCOMPARE(m_fixture->fileRecords().back().name, std::string("typed into the 300th"));
}

void TestMainWindow::boxesRefuseWhatTheFileCannotHold_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("hint");

    // %1 is filled with the refused characters, each listed once.
    const QString cannotKeep = QStringLiteral("Cardrel cannot keep these characters: %1");
    QTest::newRow("url: a character outside Windows-1252") << "nameBox"
                                                           << "site"
                                                           << "\u03A9" << cannotKeep.arg("\u03A9");
    QTest::newRow("password: two of them") << "passwordBox"
                                           << "pw"
                                           << "\u65E5\u672C\u65E5" << cannotKeep.arg("\u65E5\u672C");
    QTest::newRow("notes: one among others") << "notesBox"
                                             << "note"
                                             << "ok \u2603 ok" << cannotKeep.arg("\u2603");
    QTest::newRow("url: past 700 characters")
        << "nameBox" << QString(690, u'u') << QString(11, u'v') << "This field holds at most 700 characters.";
    QTest::newRow("notes: a line break counts two") << "notesBox" << QString(999, u'n') << "\n"
                                                    << "This field holds at most 1000 characters.";
}

void TestMainWindow::boxesRefuseWhatTheFileCannotHold()
{
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(QString, inserted);
    QFETCH(QString, hint);
    // The box's position in this list is the field's index in the record.
    const auto field = QStringList { "nameBox", "loginBox", "passwordBox", "notesBox" }.indexOf(box);
    // A name is set so the record is not dropped as wholly blank when the list is built.
    QStringList record { "name", "", "", "" };
    record[field] = start;
    open({ record });
    const RecordFields before = m_window->workingList().item(1);
    if (box == "notesBox") {
        memo()->moveCursor(QTextCursor::End);
        // A refused insertion is dropped whole. The box keeps its starting text, one hint is
        // shown, and the list item is unchanged.
        memo()->insertPlainText(inserted);
        QCOMPARE(memo()->toPlainText(), start);
    } else {
        this->box(qPrintable(box))->insert(inserted);
        QCOMPARE(this->box(qPrintable(box))->text(), start);
    }
    QCOMPARE(m_fixture->hints.shown(), QStringList { hint });
    QCOMPARE(m_window->workingList().item(1), before);

    // One character less fits.
    m_fixture->hints.clear();
    // For length rows the insertion minus one character fits: 10 more characters gives exactly
    // 700. For the notes row that leaves an empty string. Character rows insert a single other
    // character instead.
    const QString fitting = hint.contains("at most") ? inserted.chopped(1) : QStringLiteral("\u20AC");
    if (box == "notesBox")
        memo()->insertPlainText(fitting);
    else
        this->box(qPrintable(box))->insert(fitting);
    QVERIFY(m_fixture->hints.shown().isEmpty());
    // An empty insertion changes nothing, which the second condition allows for.
    QVERIFY(m_window->workingList().item(1) != before || fitting.isEmpty());
}

void TestMainWindow::settingsTurnOffFadeAndSounds()
{
    m_fixture->settings.write(Settings::UseFade, false);
    m_fixture->settings.write(Settings::UseSounds, false);
    open(sites(1));
    m_window->show();
    // The window's whole life, from showing to final save, plays no sound with sounds turned off.
    closeWindow();
    QVERIFY(m_fixture->sounds.played().isEmpty());
    open(sites(1));
    // A second window in the same test. With fade off the caption bar draws with one colour.
    QCOMPARE(m_window->findChild<GradientCaption *>("captionBar")->numberOfColors(), 1);
}

void TestMainWindow::linkShowsExactlyForURLs()
{
    open({ { "", "", "", "only notes" }, { "https://example.com" }, { "mail.example.com" } });
    // The first record has no name, so no link.
    QVERIFY(!linkShown());
    QTest::keyClicks(box("nameBox"), QStringLiteral("www"));
    QVERIFY(!linkShown());
    QTest::keyClicks(box("nameBox"), QStringLiteral("."));
    QVERIFY(linkShown());
    QTest::keyClick(box("nameBox"), Qt::Key_Backspace);
    QVERIFY(!linkShown());
    clickButton(*m_window, "nextButton");
    QVERIFY(linkShown());
    clickButton(*m_window, "nextButton");
    QVERIFY(!linkShown());
}

void TestMainWindow::goThereHandsOnTheNameAsTyped_data()
{
    QTest::addColumn<bool>("copyPassword");
    QTest::addColumn<QStringList>("clipboard");
    QTest::newRow("copy the password first") << true << QStringList { "pass word" };
    QTest::newRow("clipboard left alone") << false << QStringList();
}

void TestMainWindow::goThereHandsOnTheNameAsTyped()
{
    QFETCH(bool, copyPassword);
    QFETCH(QStringList, clipboard);
    m_fixture->settings.write(Settings::CopyPassword, copyPassword);
    open({ { "WWW.Example.com/Login Page", "", "pass word", "" } });
    QTest::mouseClick(link("openLink"), Qt::LeftButton);
    // The name is handed on exactly as typed, with its case and spaces kept.
    QCOMPARE(m_fixture->links.opened(), QStringList { "WWW.Example.com/Login Page" });
    // The password reaches the clipboard only when the CopyPassword setting is on.
    QCOMPARE(m_fixture->clipboard.history(), clipboard);
}

void TestMainWindow::copyButtonCopiesTheWholePassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("clipboard");
    QTest::newRow("a password") << "pa55 w\u00F6rd" << QStringList { QStringLiteral("pa55 w\u00F6rd") };
    QTest::newRow("no password: the clipboard as it was") << QString() << QStringList();
}

void TestMainWindow::copyButtonCopiesTheWholePassword()
{
    QFETCH(QString, password);
    QFETCH(QStringList, clipboard);
    open({ { "site", "", "", "" } });
    box("passwordBox")->setText(password);
    // Only part of the password is selected, yet the whole password is copied.
    box("passwordBox")->setSelection(1, 2);
    clickButton(*m_window, "copyButton");
    QCOMPARE(m_fixture->clipboard.history(), clipboard);
    // After copying, the selection is cleared and the cursor goes back to the start.
    QVERIFY(!box("passwordBox")->hasSelectedText());
    QCOMPARE(box("passwordBox")->cursorPosition(), 0);
}

void TestMainWindow::copiedPasswordIsForgotten_data()
{
    QTest::addColumn<bool>("byGoThere");
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("copy button, after the delay") << false << false;
    QTest::newRow("copy button, at the window's end") << false << true;
    QTest::newRow("go there, after the delay") << true << false;
}

// Both ways of copying the password hand it to the clipboard as a secret that is forgotten again.
void TestMainWindow::copiedPasswordIsForgotten()
{
    QFETCH(bool, byGoThere);
    QFETCH(bool, byClosing);
    m_fixture->settings.write(Settings::CopyPassword, true);
    open({ { "www.example.com", "", "pass word", "" } });
    QTest::mouseClick(
        byGoThere ? static_cast<QWidget *>(link("openLink")) : m_window->findChild<QWidget *>("copyButton"),
        Qt::LeftButton);
    QCOMPARE(m_fixture->clipboard.text(), QStringLiteral("pass word"));
    QVERIFY(m_fixture->clipboard.holdsSecret());
    // The forget ticker is found by the interval it was started with.
    FakeTicker *forget = m_fixture->tickers.startedWith(CopiedPassword::ForgetAfter);
    QVERIFY(forget && forget->isActive());
    if (byClosing)
        closeWindow();
    else
        forget->fire();
    QCOMPARE(m_fixture->clipboard.text(), QString());
}

void TestMainWindow::hidingShowsTheNoticeUntilTurnedOff_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("byOk");
    QTest::addColumn<bool>("noticeAgain");
    // OK without the tick shows the notice again on the next hide.
    QTest::newRow("OK") << false << true << true;
    QTest::newRow("never show this, then OK") << true << true << false;
    // Closing the notice with its close box throws away the tick, so the notice comes back.
    QTest::newRow("never show this, then the close box") << true << false << true;
}

void TestMainWindow::hidingShowsTheNoticeUntilTurnedOff()
{
    QFETCH(bool, tick);
    QFETCH(bool, byOk);
    QFETCH(bool, noticeAgain);
    open(sites(3));
    m_window->show();
    clickButton(*m_window, "nextButton");
    ModalScript script;
    // ModalScript answers the next dialog shown with this function. seen() lists the object names
    // of the dialogs it answered.
    script.add([&](QDialog &notice) {
        QCOMPARE(notice.windowTitle(), QStringLiteral("About to Hide Cardrel"));
        notice.findChild<QCheckBox *>("neverShowBox")->setChecked(tick);
        if (byOk)
            clickButton(notice, "okButton");
        else
            notice.reject();
    });
    QTest::mouseClick(link("hideLink"), Qt::LeftButton);
    QCOMPARE(script.seen(), QStringList { "HideNotice" });
    QVERIFY(m_window->hiddenToTray());
    QCOMPARE(m_fixture->trays.last()->tip(), QStringLiteral("Double-Click to open Cardrel"));
    QVERIFY(m_fixture->trays.last()->hasIcon());

    // A double-click on the tray icon brings the window back, so it can be hidden again.
    m_fixture->trays.last()->press(TrayIcon::Click::DoubleClick);
    if (noticeAgain)
        script.add([](QDialog &notice) { notice.accept(); });
    // Clicking the picture hides the window too, by the same path as the link.
    QTest::mouseClick(link("hidePicture"), Qt::LeftButton);
    QCOMPARE(script.seen().size(), noticeAgain ? 2 : 1);
    QCOMPARE(script.unexpected(), 0);
    QVERIFY(m_window->hiddenToTray());
}

void TestMainWindow::noticeTurnedOffHoldsWhenTheSettingsCannotBeSaved()
{
    open(sites(3));
    m_window->show();
    // The settings folder gives way to a file of the same name.
    const QString folder = QFileInfo(m_fixture->settings.fileName()).path();
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    ModalScript script;
    script.add([](QDialog &notice) {
        notice.findChild<QCheckBox *>("neverShowBox")->setChecked(true);
        clickButton(notice, "okButton");
    });
    QTest::mouseClick(link("hideLink"), Qt::LeftButton);
    QVERIFY(m_window->hiddenToTray());
    // The failure to save the settings is shown with the settings file's path.
    QCOMPARE(m_fixture->shownTexts(), QStringList { SettingsStore::NotSavedText.arg(m_fixture->settings.fileName()) });
    m_fixture->trays.last()->press(TrayIcon::Click::DoubleClick);
    QTest::mouseClick(link("hideLink"), Qt::LeftButton);
    QVERIFY(m_window->hiddenToTray());
    // The second hide shows no notice, so the turned-off choice holds for the session even though
    // it was not saved.
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.unexpected(), 0);
}

void TestMainWindow::trayIconClicks_data()
{
    QTest::addColumn<int>("click");
    QTest::addColumn<bool>("restores");
    QTest::newRow("double-click") << int(TrayIcon::Click::DoubleClick) << true;
    QTest::newRow("right-button press") << int(TrayIcon::Click::RightPress) << true;
    QTest::newRow("single click does nothing") << int(TrayIcon::Click::Other) << false;
}

void TestMainWindow::trayIconClicks()
{
    QFETCH(int, click);
    QFETCH(bool, restores);
    m_fixture->settings.write(Settings::NoReminder, true);
    open(sites(3));
    m_window->show();
    clickButton(*m_window, "lastButton");
    m_window->hideToTray();
    QVERIFY(m_window->hiddenToTray());
    // The row's int is turned back into the click kind that the fake tray icon reports.
    m_fixture->trays.last()->press(TrayIcon::Click(click));
    QCOMPARE(m_window->isVisible(), restores);
    QCOMPARE(m_fixture->trays.last()->isShown(), !restores);
    // Restoring keeps the item that was current when the window was hidden.
    QCOMPARE(shownName(), QStringLiteral("site 3"));
    QCOMPARE(m_window->workingList().currentIndex(), 3);
}

void TestMainWindow::minimisingHidesToo()
{
    open(sites(1));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    ModalScript script;
    script.add([](QDialog &notice) { notice.accept(); });
    m_window->showMinimized();
    // QTRY_VERIFY waits because the window's minimised state changes through queued window events.
    QTRY_VERIFY(m_window->hiddenToTray());
    QCOMPARE(script.seen(), QStringList { "HideNotice" });
    m_fixture->trays.last()->press(TrayIcon::Click::DoubleClick);
    QVERIFY(m_window->isVisible());
    // Coming back from the tray restores the window to normal, not minimised.
    QVERIFY(!m_window->isMinimized());
}

void TestMainWindow::withoutNotificationAreaTheWindowMinimises()
{
    // Without a notification area, hiding falls back to minimising and keeps the window on screen.
    m_fixture->trays.setAreaPresent(false);
    open(sites(1));
    m_window->show();
    ModalScript script;
    m_window->hideToTray();
    QVERIFY(m_window->isMinimized());
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_fixture->trays.last()->isShown());
    // The short wait gives a queued notice time to appear. The script sees none, because no notice
    // is shown on this path.
    QTest::qWait(20);
    QVERIFY(script.seen().isEmpty());
}

void TestMainWindow::aboutBoxIsFreshEachTime()
{
    open(sites(1));
    m_window->show();
    ModalScript script;
    QList<QDialog *> boxes;
    // Records each dialog so the same box can be checked after two clicks. It also checks the
    // texts, clicks the support link and closes with OK.
    const auto check = [&](QDialog &about) {
        boxes.append(&about);
        QCOMPARE(about.windowTitle(), QStringLiteral("About Cardrel"));
        QCOMPARE(about.findChild<QLabel *>("versionLabel")->text(), QStringLiteral("Version 3.0"));
        QStringList links;
        for (const char *name : { "webSiteLink", "supportLink", "suggestionsLink" }) {
            auto *label = about.findChild<UrlLabel *>(name);
            links << label->text() + " " + label->url();
        }
        QCOMPARE(links,
            (QStringList { "www.example.com http://www.example.com/", "support@example.com mailto:support@example.com",
                "suggestions@example.com mailto:suggestions@example.com" }));
        QTest::mouseClick(about.findChild<UrlLabel *>("supportLink"), Qt::LeftButton);
        clickButton(about, "okButton");
    };
    script.add(check);
    QTest::mouseClick(link("aboutLink"), Qt::LeftButton);
    // The second box is closed with reject instead of OK.
    script.add([&](QDialog &about) {
        boxes.append(&about);
        about.reject();
    });
    QTest::mouseClick(link("aboutLink"), Qt::LeftButton);
    QCOMPARE(script.seen(), (QStringList { "AboutDialog", "AboutDialog" }));
    QCOMPARE(m_fixture->links.opened(), QStringList { "mailto:support@example.com" });
    // Each About box is created for one click and removed afterwards, so none stays among the
    // window's children.
    QVERIFY(m_window->findChildren<QDialog *>("AboutDialog").isEmpty());
}

void TestMainWindow::helpIsFoundFromAnyWorkingFolder()
{
    open(sites(1));
    const QString before = QDir::currentPath();
    // Help is opened while the current folder is the fixture's folder. The folder is restored
    // straight after, so later tests are unaffected.
    QVERIFY(QDir::setCurrent(m_fixture->folder.path()));
    QTest::mouseClick(link("helpLink"), Qt::LeftButton);
    QVERIFY(QDir::setCurrent(before));
    HelpWindow *help = m_window->helpWindow();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Cardrel Help")));
    // The help names the data file this window works on.
    QVERIFY(help->browser()->toPlainText().contains(m_fixture->dataFile()));
    QVERIFY(!help->browser()->toPlainText().contains(HelpWindow::DataFilePlaceholder));
    QVERIFY(messages().isEmpty());
}

void TestMainWindow::missingHelpFileIsReported()
{
    // Built on its own, with no main window.
    HelpWindow help;
    const QString missing = m_fixture->filePath(QStringLiteral("cardrel.hlp"));
    // Returns false for a missing file and stays hidden. The message names the missing path.
    QVERIFY(!help.showContents(missing, m_fixture->dataFile()));
    QVERIFY(!help.isVisible());
    QCOMPARE(m_fixture->shownTexts(), QStringList { HelpWindow::MissingText.arg(missing) });
}

void TestMainWindow::optionsAndFindOpenFromTheWindow()
{
    open(sites(2));
    m_window->show();
    // The find dialog is built on the window's own working list and copied password, so it sees
    // edits as they are typed.
    FindDialog find(m_window->workingList(), m_window->copiedPassword(), m_window.get());
    m_window->setFindDialog(&find);
    ModalScript script;
    // The find dialog searches the list the window is working on, typed changes included.
    box("nameBox")->setText(QStringLiteral("renamed"));
    // The handlers answer the find dialog first, then the options dialog, in the order the clicks
    // open them.
    script.add([](QDialog &dialog) {
        dialog.findChild<QLineEdit *>("nameCriterion")->setText(QStringLiteral("renamed"));
        clickButton(dialog, "searchButton");
        QCOMPARE(dialog.findChild<QTreeWidget *>("resultList")->topLevelItemCount(), 1);
        dialog.reject();
    });
    script.add([](QDialog &dialog) { dialog.reject(); });
    clickButton(*m_window, "findButton");
    QTest::mouseClick(link("optionsLink"), Qt::LeftButton);
    QCOMPARE(script.seen(), (QStringList { "FindDialog", "OptionsDialog" }));
    // The options dialog is removed after closing. The find dialog, which the test owns, is only
    // hidden.
    QVERIFY(m_window->findChildren<QDialog *>("OptionsDialog").isEmpty());
    QVERIFY(find.isHidden());
}

// Creates the application object and runs every private slot of TestMainWindow.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
