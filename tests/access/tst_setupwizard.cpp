/*
 * Drives the setup wizard as a user would, through a FormFixture that supplies the vault, the
 * program-end hook and a record of the message boxes shown. The tests check page flow, button
 * states, fixed label texts, refused passwords, creation of the data file, and the cancel and
 * Escape paths. init builds a fresh fixture and a shown wizard for every test function and row, so
 * no state crosses from one row to the next. Helpers press buttons by letter, type passwords as
 * key clicks or as inserted text, and report which of the four pages is visible.
 */
#include "access/SetupWizard.h"
#include "core/Vault.h"
#include "formsupport/ProgramEnd.h"
#include "platform/MessageBoxes.h"
#include "support/ClickButton.h"
#include "support/FormFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace cardrel;

namespace {

// Gives the path in the local 8-bit file-name encoding, as a std::string, which is the form the
// vault's dataFilePath and loadDataFile take here.
std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

class TestSetupWizard : public QObject {
    Q_OBJECT

private slots:
    void init();
    // The wizard goes before the fixture whose vault and program end it was constructed with.
    void cleanup();

    void pageAndButtonTable_data();
    void pageAndButtonTable();
    void textsAsTheyStand_data();
    void textsAsTheyStand();
    void backKeepsTypedText();
    void refusedPasswords_data();
    void refusedPasswords();
    void unencodablePasswordIsRefusedWithAHint();
    void createsTheDataFileUnderTheChosenPassword();
    void cancelEndsWithoutWriting_data();
    void cancelEndsWithoutWriting();
    void escapePressesFirstEnabledCancelButton_data();
    void escapePressesFirstEnabledCancelButton();
    void failedCreationIsReportedAndEndsNonZero();

private:
    QPushButton *button(const char *name) const { return m_wizard->findChild<QPushButton *>(name); }
    QLineEdit *edit(const char *name) const { return m_wizard->findChild<QLineEdit *>(name); }
    QString labelText(const char *name) const { return m_wizard->findChild<QLabel *>(name)->text(); }
    // Returns the number (1 to 4) of the single visible page, 0 when none is visible, and -1 when
    // more than one is.
    int visiblePage() const;
    void press(const QString &buttons);
    void typePasswords(const QString &password, const QString &verify);

    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<SetupWizard> m_wizard;
};

void TestSetupWizard::init()
{
    m_fixture = std::make_unique<FormFixture>();
    QVERIFY(m_fixture->isValid());
    m_wizard = std::make_unique<SetupWizard>(m_fixture->vault, m_fixture->programEnd);
    m_wizard->show();
}

void TestSetupWizard::cleanup()
{
    m_wizard.reset();
    m_fixture.reset();
}

int TestSetupWizard::visiblePage() const
{
    int shown = 0;
    const char *const pages[] = { "welcomePage", "aboutPage", "passwordPage", "donePage" };
    // Pages are numbered from 1, so the name is at page - 1; with only passwordPage visible the
    // result is 3.
    for (int page = 1; page <= 4; ++page) {
        // isVisibleTo is relative to the wizard, so the page can still be read after the wizard
        // has hidden itself; failedCreationIsReportedAndEndsNonZero relies on this to find page 3.
        if (m_wizard->findChild<QWidget *>(pages[page - 1])->isVisibleTo(m_wizard.get())) {
            if (shown != 0)
                return -1; // more than one page at a time is a fault of its own
            shown = page;
        }
    }
    return shown;
}

// N presses "&Next >", B "< &Back", C "&Cancel".
void TestSetupWizard::press(const QString &buttons)
{
    for (const QChar which : buttons) {
        // Any letter other than N or B presses Cancel, so an unexpected letter cancels rather than
        // being ignored.
        const char *name = which == u'N' ? "nextButton" : which == u'B' ? "backButton" : "cancelButton";
        clickButton(*m_wizard, name);
    }
}

// QTest types ASCII only; other characters arrive as pasted text.
void TestSetupWizard::typePasswords(const QString &password, const QString &verify)
{
    // Checks each UTF-16 unit against 0x80; empty text counts as ASCII and keyClicks then types
    // nothing, which leaves that box empty.
    const auto isAscii = [](const QString &text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    // Both boxes are filled the same way, password first, each choosing key clicks or insert on
    // its own text.
    for (auto [field, text] :
        { std::pair { edit("passwordBox"), password }, std::pair { edit("verifyBox"), verify } }) {
        if (isAscii(text))
            QTest::keyClicks(field, text);
        else
            field->insert(text);
    }
}

// Each row pairs a sequence of presses with the page it should reach and the expected Back and
// Cancel states.
void TestSetupWizard::pageAndButtonTable_data()
{
    QTest::addColumn<QString>("presses");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("backEnabled");
    QTest::addColumn<bool>("cancelEnabled");

    QTest::newRow("shown: page 1") << "" << 1 << false << true;
    QTest::newRow("next: page 2") << "N" << 2 << true << true;
    QTest::newRow("next twice: page 3") << "NN" << 3 << true << true;
    QTest::newRow("back from page 2") << "NB" << 1 << false << true;
    QTest::newRow("back from page 3") << "NNB" << 2 << true << true;
    QTest::newRow("back and forth") << "NNBBNN" << 3 << true << true;
    // After creation, Back and Cancel are both disabled while Next stays enabled with the same
    // text; page 4 is only reached because the passwords match.
    QTest::newRow("created: page 4") << "NNN" << 4 << false << false;
}

void TestSetupWizard::pageAndButtonTable()
{
    QFETCH(QString, presses);
    QFETCH(int, page);
    QFETCH(bool, backEnabled);
    QFETCH(bool, cancelEnabled);

    // The passwords are typed before any press, into boxes on a page not yet shown, so the third
    // Next in the "NNN" row finds matching text and creates the file.
    typePasswords(QStringLiteral("pw"), QStringLiteral("pw"));
    press(presses);

    QCOMPARE(visiblePage(), page);
    // The wizard's own step() must agree with the page that is actually shown.
    QCOMPARE(m_wizard->step(), page);
    QCOMPARE(button("backButton")->isEnabled(), backEnabled);
    QVERIFY(button("nextButton")->isEnabled());
    QCOMPARE(button("nextButton")->text(), QStringLiteral("&Next >"));
    QCOMPARE(button("cancelButton")->isEnabled(), cancelEnabled);
    QVERIFY(m_wizard->isVisible());
    // No row shows a message box, including the one that creates the file.
    QVERIFY(m_fixture->boxes.shown().isEmpty());
}

// Each row names a QLabel by its object name and gives its exact text.
void TestSetupWizard::textsAsTheyStand_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("page 1 heading") << QByteArray("welcomeTitle") << "Welcome to Cardrel!";
    QTest::newRow("page 1 last line") << QByteArray(
        "nextHint") << "To create the Cardrel data files now, click Next, otherwise click Cancel to exit immediately.";
    QTest::newRow("page 1, first run")
        << QByteArray("welcomeText")
        << "Welcome to Cardrel - your answer to lost passwords! This is the first time you have run Cardrel; because "
           "of this a special data file that will contain your passwords must be created.";
    QTest::newRow("page 2, what the encipherment does")
        << QByteArray("securityText")
        << "Cardrel keeps your passwords in a data file that is enciphered under your access password, so that the "
           "file alone does not give them away.  While Cardrel runs they are in clear in its memory; the help tells "
           "what the encipherment protects.";
    QTest::newRow("page 2, plethora")
        << QByteArray("featuresText")
        << "Cardrel offers a plethora of time saving features such as the ability to jump to a web site listed in the "
           "Cardrel database with just one click and also a highly configurable search engine so that the password "
           "you need is always \"on tap\".";
    QTest::newRow("page 3 reminder") << QByteArray("caseHint")
                                     << "Remember: Passwords are case sensitive (i.e. 'THE' is different to 'the')";
    QTest::newRow("page 4, successfully") << QByteArray(
        "doneText") << "Cardrel has successfully created the data files that it requires and is now ready for use!";
    QTest::newRow("page 4, its data file")
        << QByteArray("reminderText")
        << "As a last chance reminder, the password to access Cardrel (or more precisely, its data file) is listed "
           "below. Also, for backup purposes, the location and name of the data file is listed below.";
}

void TestSetupWizard::textsAsTheyStand()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    QCOMPARE(labelText(name.constData()), text);
    QCOMPARE(m_wizard->windowTitle(), QStringLiteral("Create Cardrel Data Files"));
    QCOMPARE(m_wizard->size(), QSize(444, 273));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(m_wizard->minimumSize(), m_wizard->maximumSize());
}

// Mismatched passwords are typed on purpose: going Back and then Next to page 3 does not check
// them, and both boxes keep their text.
void TestSetupWizard::backKeepsTypedText()
{
    press(QStringLiteral("NN"));
    typePasswords(QStringLiteral("first"), QStringLiteral("second"));
    press(QStringLiteral("BN"));
    QCOMPARE(visiblePage(), 3);
    QCOMPARE(edit("passwordBox")->text(), QStringLiteral("first"));
    QCOMPARE(edit("verifyBox")->text(), QStringLiteral("second"));
}

void TestSetupWizard::refusedPasswords_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("verify");

    // Every row is refused with the same message, so the comparison is case-sensitive, does not
    // trim spaces, and refuses an empty password even when both boxes are empty.
    QTest::newRow("case differs") << "abc"
                                  << "ABC";
    QTest::newRow("both empty") << ""
                                << "";
    QTest::newRow("retyped empty") << "abc"
                                   << "";
    QTest::newRow("first empty") << ""
                                 << "abc";
    QTest::newRow("trailing space") << "abc "
                                    << "abc";
}

void TestSetupWizard::refusedPasswords()
{
    QFETCH(QString, password);
    QFETCH(QString, verify);

    press(QStringLiteral("NN"));
    typePasswords(password, verify);
    press(QStringLiteral("N"));

    // Exactly one error box appears; the wizard stays on page 3 with Back enabled and both boxes
    // unchanged, and no data file is written.
    QCOMPARE(m_fixture->boxes.shown().size(), 1);
    QCOMPARE(m_fixture->boxes.shown().first().kind, MessageBoxes::Kind::ErrorKind);
    QCOMPARE(m_fixture->boxes.shown().first().text,
        QStringLiteral("The Passwords you have entered do not match.\r\n\r\n"
                       "Please check the passwords and try again."));
    QCOMPARE(visiblePage(), 3);
    QCOMPARE(m_wizard->step(), 3);
    QVERIFY(button("backButton")->isEnabled());
    QCOMPARE(edit("passwordBox")->text(), password);
    QCOMPARE(edit("verifyBox")->text(), verify);
    QVERIFY(!QFile::exists(m_fixture->folder.filePath(QStringLiteral("Cardrel.dat"))));
}

void TestSetupWizard::unencodablePasswordIsRefusedWithAHint()
{
    press(QStringLiteral("NN"));
    // Neither character is ASCII, so typePasswords inserts the text rather than typing it.
    const QString password = QStringLiteral("pass\u20AC\u0416");
    typePasswords(password, password);
    press(QStringLiteral("N"));

    QCOMPARE(m_fixture->boxes.shown().size(), 1);
    QCOMPARE(m_fixture->boxes.shown().first().kind, MessageBoxes::Kind::ErrorKind);
    // The euro sign is Windows-1252; only the Cyrillic letter is named.
    QVERIFY(m_fixture->boxes.shown().first().text.contains(QStringLiteral(": \u0416\r\n")));
    QCOMPARE(visiblePage(), 3);
    QVERIFY(!QFile::exists(m_fixture->folder.filePath(QStringLiteral("Cardrel.dat"))));
}

void TestSetupWizard::createsTheDataFileUnderTheChosenPassword()
{
    press(QStringLiteral("NN"));
    // The é makes the text non-ASCII, so it is inserted into the boxes rather than typed.
    typePasswords(QStringLiteral("s3cret\u00E9 and more"), QStringLiteral("s3cret\u00E9 and more"));
    press(QStringLiteral("N"));

    QVERIFY(m_fixture->boxes.shown().isEmpty());
    const QString path = m_fixture->folder.filePath(QStringLiteral("Cardrel.dat"));
    // The size is compared with an exact byte count, so any change in what creation writes shows
    // up here.
    QCOMPARE(QFileInfo(path).size(), 1954);

    // Opens the written file with a fresh Vault under the given key; it passes only if the load
    // succeeds, the table holds exactly one record and opensWith accepts the key.
    const auto verifies = [&](const std::string &password) {
        Vault reader;
        reader.cipher.setKey(password);
        return reader.table.loadDataFile(nativePath(path), reader.cipher) && reader.table.recordCount() == 1
            && reader.opensWith(password);
    };
    // The key here holds é as the single byte 0xE9, and it opens the file that was written from
    // the typed text.
    QVERIFY(verifies("s3cret\xE9 and more"));
    QVERIFY(!verifies("S3cret\xE9 and more"));
    // The whole password is checked, not only its first nine characters.
    QVERIFY(!verifies("s3cret\xE9 and morE"));

    auto *password = m_wizard->findChild<QLabel *>("shownPassword");
    // Zero-width spaces are removed before comparing, so the label may contain them between
    // characters.
    QCOMPARE(password->text().remove(QChar(0x200B)), QStringLiteral("s3cret\u00E9 and more"));
    password->ensurePolished();
    // ensurePolished makes the label's style apply before its palette is read.
    QCOMPARE(password->palette().color(QPalette::WindowText), QColor(Qt::red));
    const QString shownPath = labelText("shownDataFile").remove(QChar(0x200B));
    QCOMPARE(shownPath, QDir::toNativeSeparators(path));
    QVERIFY(shownPath.endsWith(QDir::separator() + QStringLiteral("Cardrel.dat")));

    // Next on page 4 closes the wizard as accepted without asking the program to end.
    press(QStringLiteral("N"));
    QVERIFY(!m_wizard->isVisible());
    QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
    QVERIFY(!m_fixture->programEnd.requested());
}

void TestSetupWizard::cancelEndsWithoutWriting_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("page 1") << "";
    QTest::newRow("page 2") << "N";
    QTest::newRow("page 3, passwords typed") << "NN";
}

// Cancel on any of pages 1 to 3 requests a program end with status 0, leaves the fixture folder
// empty and shows no box.
void TestSetupWizard::cancelEndsWithoutWriting()
{
    QFETCH(QString, before);
    typePasswords(QStringLiteral("pw"), QStringLiteral("pw"));
    press(before + u'C');

    // These rows never reach creation: even with "NN", Cancel comes before the third Next.
    QVERIFY(m_fixture->programEnd.requested());
    QCOMPARE(m_fixture->programEnd.status(), 0);
    QVERIFY(!m_wizard->isVisible());
    QVERIFY(QDir(m_fixture->folder.path()).isEmpty());
    QVERIFY(m_fixture->boxes.shown().isEmpty());
}

void TestSetupWizard::escapePressesFirstEnabledCancelButton_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("endsProgram");
    QTest::newRow("page 1: cancel") << "" << true;
    QTest::newRow("page 2: cancel") << "N" << true;
    QTest::newRow("page 3: cancel") << "NN" << true;
    QTest::newRow("page 4: next closes") << "NNN" << false;
}

// On pages 1 to 3 Cancel is enabled, so Escape rejects and ends the program; on page 4 Cancel is
// disabled and Escape presses Next, which accepts.
void TestSetupWizard::escapePressesFirstEnabledCancelButton()
{
    QFETCH(QString, before);
    QFETCH(bool, endsProgram);
    typePasswords(QStringLiteral("pw"), QStringLiteral("pw"));
    press(before);
    // Whether the file exists is read before Escape, so it reflects only the presses in the row.
    const bool created = QFile::exists(m_fixture->folder.filePath(QStringLiteral("Cardrel.dat")));

    QTest::keyClick(m_wizard.get(), Qt::Key_Escape);

    QVERIFY(!m_wizard->isVisible());
    QCOMPARE(m_fixture->programEnd.requested(), endsProgram);
    QCOMPARE(m_wizard->result(), int(endsProgram ? QDialog::Rejected : QDialog::Accepted));
    // The file exists exactly in the row where Escape does not end the program, the one where
    // creation already ran.
    QCOMPARE(created, !endsProgram);
}

void TestSetupWizard::failedCreationIsReportedAndEndsNonZero()
{
    // The file is placed in a folder that does not exist, so creation fails with ENOENT and the
    // message ends in that error's system text.
    m_fixture->vault.dataFilePath
        = nativePath(m_fixture->folder.filePath(QStringLiteral("no such folder/Cardrel.dat")));
    press(QStringLiteral("NN"));
    typePasswords(QStringLiteral("pw"), QStringLiteral("pw"));
    press(QStringLiteral("N"));

    QCOMPARE(m_fixture->boxes.shown().size(), 1);
    QCOMPARE(m_fixture->boxes.shown().first().kind, MessageBoxes::Kind::ErrorKind);
    QCOMPARE(m_fixture->boxes.shown().first().text,
        QStringLiteral("Could not write password file. Check access rights\r\n")
            + QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(m_fixture->programEnd.requested());
    // A failed creation requests a program end with a non-zero status, unlike Cancel, which ends
    // with 0.
    QVERIFY(m_fixture->programEnd.status() != 0);
    QVERIFY(!m_wizard->isVisible());
    // The wizard is hidden, but its page 3 is still the one visible to it.
    QCOMPARE(visiblePage(), 3);
    QVERIFY(QDir(m_fixture->folder.path()).isEmpty());
}

// QTEST_MAIN supplies main and the application object the widgets need.
QTEST_MAIN(TestSetupWizard)
#include "tst_setupwizard.moc"
