/*
 * Tests the options dialog on a fixture logged in to a one-record data file. The working list is
 * filled from the vault, and its first record's notes hold a check of the whole password. Five
 * option boxes are read back from the settings file, which storedKeys lists as key=value pairs. A
 * password change is driven by queuing answers to the fixture's prompt and question boxes before
 * the button is clicked. Later tests cover sealing and unsealing on OK, and the question asked
 * before re-keying a file with no password check.
 */
#include "access/OptionsDialog.h"
#include "core/PasswordVerifier.h"
#include "core/RecordTable.h"
#include "core/Vault.h"
#include "core/WorkingList.h"
#include "support/ClickButton.h"
#include "support/FormFixture.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace cardrel;

namespace {

// The order matters: shown state is built as a string in this order, so "10111" means fade on,
// copy password off and the other three on.
const char *const Boxes[] = { "useFadeBox", "copyPasswordBox", "autoSaveBox", "soundsBox", "lockoutBox" };

using Answers = QList<std::optional<QString>>;

} // namespace

// Lets optional answers travel through QTest's data columns.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestOptionsDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closingWithoutOkWritesNothing_data();
    void closingWithoutOkWritesNothing();
    void okStoresAllFive_data();
    void okStoresAllFive();
    void okKeepsTheValuesWhenTheSettingsCannotBeSaved();
    void refusedPasswordChangesNothing_data();
    void refusedPasswordChangesNothing();
    void newPasswordSavesTheWholeListUnderIt();
    void failedWriteKeepsTheNewPasswordForTheNextSave();
    void sealingFollowsTheBoxAndUnsealingAsksFirst();
    void changeOnAnUncheckedFileAsksFirst_data();
    void changeOnAnUncheckedFileAsksFirst();

private:
    void open();
    QCheckBox *box(const char *name) const { return m_options->findChild<QCheckBox *>(name); }
    QStringList storedKeys() const;
    void changePassword(const Answers &answers);

    std::unique_ptr<FormFixture> m_fixture;
    WorkingList m_list;
    std::unique_ptr<OptionsDialog> m_options;
};

void TestOptionsDialog::init()
{
    m_fixture = std::make_unique<FormFixture>();
    QVERIFY(m_fixture->isValid());
    // One record, written before logging in so the vault opens it.
    QVERIFY(m_fixture->writeDataFile({ { "site 1", "user 1", "secret 1", "" } }));
    m_fixture->logIn();
    m_fixture->vault.fill(m_list);
    // As in a file this program made: a check of the whole password vouches for the one logged in with.
    m_list.item(0).notes = PasswordVerifier::make(FormFixture::Password);
}

void TestOptionsDialog::cleanup()
{
    m_options.reset();
    m_fixture.reset();
}

void TestOptionsDialog::open()
{
    m_options = std::make_unique<OptionsDialog>(m_fixture->settings, m_fixture->vault, m_list);
    m_options->show();
}

QStringList TestOptionsDialog::storedKeys() const
{
    QStringList stored;
    // Reads the file fresh, so only what the dialog actually wrote is seen.
    const QSettings settings(m_fixture->settings.fileName(), QSettings::IniFormat);
    for (const QString &key : settings.allKeys())
        stored.append(key + u'=' + settings.value(key).toString());
    return stored;
}

void TestOptionsDialog::closingWithoutOkWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

void TestOptionsDialog::closingWithoutOkWritesNothing()
{
    QFETCH(QString, how);
    open();
    // Every box is toggled, so any write on closing would show up.
    for (const char *name : Boxes)
        box(name)->toggle();
    if (how == "cancel")
        clickButton(*m_options, "cancelButton");
    else if (how == "escape")
        QTest::keyClick(m_options.get(), Qt::Key_Escape);
    else
        m_options->close();
    QVERIFY(!m_options->isVisible());
    // No key at all may reach the settings file.
    QCOMPARE(storedKeys(), QStringList());
}

void TestOptionsDialog::okStoresAllFive_data()
{
    QTest::addColumn<bool>("untickAll");
    QTest::addColumn<QStringList>("stored");
    const QString key = QStringLiteral("Software/Orvantic/Cardrel/%1=%2");
    // With nothing stored, OK writes the defaults as shown, each as 0 or 1; the keys are compared
    // sorted.
    QTest::newRow("as shown with nothing stored")
        << false
        << QStringList { key.arg("CopyPassword", "0"), key.arg("UseAutoSave", "1"), key.arg("UseFade", "1"),
               key.arg("UseLockout", "1"), key.arg("UseSounds", "1") };
    QTest::newRow("all unticked") << true
                                  << QStringList { key.arg("CopyPassword", "0"), key.arg("UseAutoSave", "0"),
                                         key.arg("UseFade", "0"), key.arg("UseLockout", "0"),
                                         key.arg("UseSounds", "0") };
}

void TestOptionsDialog::okStoresAllFive()
{
    QFETCH(bool, untickAll);
    QFETCH(QStringList, stored);
    open();
    QString shown;
    for (const char *name : Boxes)
        shown += box(name)->isChecked() ? u'1' : u'0';
    QCOMPARE(shown, QStringLiteral("10111"));
    if (untickAll) {
        for (const char *name : Boxes)
            box(name)->setChecked(false);
    }
    // Return triggers OK.
    QTest::keyClick(m_options.get(), Qt::Key_Return);
    QVERIFY(!m_options->isVisible());
    QStringList keys = storedKeys();
    keys.sort();
    QCOMPARE(keys, stored);
}

void TestOptionsDialog::okKeepsTheValuesWhenTheSettingsCannotBeSaved()
{
    // A file where the settings folder should be.
    QVERIFY(QDir().mkpath(m_fixture->filePath(QStringLiteral("config"))));
    // A plain file named like the settings folder keeps the settings from being written.
    QFile blocker(m_fixture->filePath(QStringLiteral("config/Orvantic")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    open();
    for (const char *name : Boxes)
        box(name)->toggle();
    QTest::keyClick(m_options.get(), Qt::Key_Return);
    QVERIFY(!m_options->isVisible());
    // Still accepted: the failure is reported in one box and the dialog closes.
    QCOMPARE(m_options->result(), int(QDialog::Accepted));
    QCOMPARE(m_fixture->shownTexts(), QStringList { SettingsStore::NotSavedText.arg(m_fixture->settings.fileName()) });
    open();
    QString shown;
    for (const char *name : Boxes)
        shown += box(name)->isChecked() ? u'1' : u'0';
    // Reopened, the boxes show the toggled values, so they were kept though not saved.
    QCOMPARE(shown, QStringLiteral("01000"));
}

void TestOptionsDialog::refusedPasswordChangesNothing_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("messages");
    const QString refused = OptionsDialog::RefusedText;
    // Answers differing only in case are refused, so the comparison is case-sensitive.
    QTest::newRow("answers differ in case") << Answers { "abc", "ABC" } << QStringList { refused };
    QTest::newRow("both empty") << Answers { "", "" } << QStringList { refused };
    // A cancelled prompt ends the change quietly, with no message.
    QTest::newRow("first prompt cancelled") << Answers { std::nullopt } << QStringList();
    QTest::newRow("second prompt cancelled") << Answers { "abc", std::nullopt } << QStringList();
    // The message names the characters the file cannot hold.
    QTest::newRow("a character the file cannot hold")
        << Answers { "\u65E5", "\u65E5" }
        << QStringList { "The password contains characters that Cardrel cannot use: \u65E5\r\n\r\n"
                         "Please use only Western European letters, digits and signs (Windows-1252)." };
}

void TestOptionsDialog::changePassword(const Answers &answers)
{
    // Answers are queued in the order the prompts will ask for them.
    for (const std::optional<QString> &answer : answers)
        m_fixture->boxes.queueInput(answer);
    clickButton(*m_options, "changePasswordButton");
}

void TestOptionsDialog::refusedPasswordChangesNothing()
{
    QFETCH(Answers, answers);
    QFETCH(QStringList, messages);
    const QByteArray before = testfiles::readBytes(m_fixture->dataFile());
    open();
    changePassword(answers);
    QStringList shown = m_fixture->shownTexts();
    // Prompts are removed so that only messages are compared.
    shown.removeAll(OptionsDialog::FirstPrompt);
    shown.removeAll(OptionsDialog::SecondPrompt);
    QCOMPARE(shown, messages);
    QCOMPARE(testfiles::readBytes(m_fixture->dataFile()), before);
    // Saving afterwards still works under the old password, with its one record.
    QVERIFY(m_fixture->vault.save(m_list));
    QCOMPARE(m_fixture->fileRecords(FormFixture::Password).size(), std::size_t(1));
    QVERIFY(m_options->isVisible());
}

void TestOptionsDialog::newPasswordSavesTheWholeListUnderIt()
{
    // An unsaved record proves the change writes the working list, not the file's old content.
    m_list.append({ "added, not yet saved", "", "x", "" });
    open();
    changePassword({ "new and long", "new and long" });
    QCOMPARE(m_fixture->boxes.shown().size(), 2);
    for (const MessageBoxes::Shown &prompt : m_fixture->boxes.shown())
        QCOMPARE(prompt.kind, MessageBoxes::Kind::PasswordPrompt);
    QCOMPARE(m_fixture->boxes.shown()[0].title, QStringLiteral("Change Password"));
    QCOMPARE(m_fixture->boxes.shown()[1].text, QStringLiteral("Please re-enter NEW password"));
    // Two records now, the added one last.
    QCOMPARE(m_fixture->fileRecords("new and long").size(), std::size_t(2));
    QCOMPARE(m_fixture->fileRecords("new and long").back().name, std::string("added, not yet saved"));
    // The header record carries a check of the whole new password.
    Vault reader;
    // Same text but for the last character: the file loads and passes its header check, yet
    // opensWith refuses, so the stored check covers the whole password.
    reader.cipher.setKey("new and lonG");
    QVERIFY(reader.table.loadDataFile(m_fixture->vault.dataFilePath, reader.cipher));
    QVERIFY(reader.table.headerCheck());
    QVERIFY(!reader.opensWith("new and lonG"));
    // The old password opens no records any more.
    QVERIFY(m_fixture->fileRecords(FormFixture::Password).empty());
    // Cancel after a change undoes nothing.
    m_options->reject();
    QCOMPARE(m_fixture->fileRecords("new and long").size(), std::size_t(2));
}

void TestOptionsDialog::failedWriteKeepsTheNewPasswordForTheNextSave()
{
    const QByteArray before = testfiles::readBytes(m_fixture->dataFile());
    open();
    // Every write fails from the first byte, and the message is the write-failure text followed by
    // the error for a full disk.
    m_fixture->vault.table.setWriteCall(testfiles::failingAfter(0));
    changePassword({ "new one", "new one" });
    QCOMPARE(m_fixture->shownTexts().last(),
        QString::fromUtf8(WriteFailedText) + "\r\n" + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QCOMPARE(m_fixture->boxes.shown().last().kind, MessageBoxes::Kind::Plain);
    // The file is untouched, yet the next save, with writes allowed again, uses the new password.
    QCOMPARE(testfiles::readBytes(m_fixture->dataFile()), before);
    m_fixture->vault.table.setWriteCall({});
    QVERIFY(m_fixture->vault.save(m_list));
    QCOMPARE(m_fixture->fileRecords("new one").size(), std::size_t(1));
}

// The box shows the file as it is; "&OK" seals or unseals it and saves at once, and an unseal the
// user does not confirm leaves the file sealed.
void TestOptionsDialog::sealingFollowsTheBoxAndUnsealingAsksFirst()
{
    QVERIFY(m_fixture->vault.save(m_list));
    const QByteArray ordinary = testfiles::readBytes(m_fixture->dataFile());
    // Sealing adds a fixed overhead to the ordinary file size.
    const auto sealedSize = ordinary.size() + static_cast<qsizetype>(SealedFile::Overhead);
    open();
    QVERIFY(!box("sealBox")->isChecked());
    box("sealBox")->setChecked(true);
    QTest::keyClick(m_options.get(), Qt::Key_Return);
    QCOMPARE(testfiles::readBytes(m_fixture->dataFile()).size(), sealedSize);
    QVERIFY(RecordTable::isSealedFile(m_fixture->vault.dataFilePath));
    QCOMPARE(m_fixture->fileRecords().size(), std::size_t(1));

    for (const bool confirmed : { false, true }) {
        open();
        QVERIFY(box("sealBox")->isChecked());
        box("sealBox")->setChecked(false);
        // The first pass answers no, so the file stays sealed; the second answers yes and unseals
        // it.
        m_fixture->boxes.queueAnswer(confirmed);
        QTest::keyClick(m_options.get(), Qt::Key_Return);
        QCOMPARE(m_fixture->boxes.shown().last().text, OptionsDialog::UnsealQuestion);
        QCOMPARE(RecordTable::isSealedFile(m_fixture->vault.dataFilePath), !confirmed);
    }
    // Unsealed, the file is again byte for byte the ordinary save.
    QCOMPARE(testfiles::readBytes(m_fixture->dataFile()), ordinary);
}

void TestOptionsDialog::changeOnAnUncheckedFileAsksFirst_data()
{
    QTest::addColumn<QString>("loggedInWith");
    QTest::addColumn<bool>("yes");
    QTest::newRow("names read right, yes") << QString(FormFixture::Password) << true;
    // Logged in with a password that differs after its ninth character, which this unchecked file
    // still accepts.
    QTest::newRow("mistyped after the ninth character, no") << QStringLiteral("Open Sesaxe") << false;
}

// A file made elsewhere has no check of the whole password: a password mistyped after its ninth
// character opens it, and re-keyed, its records would stay garbled for good.
void TestOptionsDialog::changeOnAnUncheckedFileAsksFirst()
{
    QFETCH(QString, loggedInWith);
    QFETCH(bool, yes);
    const std::string longName = "https://mail.example.com";
    QVERIFY(m_fixture->writeDataFile({ { "bank", "", "", "" }, { longName, "me", "secret", "" } }));
    const QByteArray before = testfiles::readBytes(m_fixture->dataFile());
    m_fixture->logIn(loggedInWith.toStdString());
    m_fixture->vault.fill(m_list);
    open();
    m_fixture->boxes.queueAnswer(yes);
    changePassword({ "new and long", "new and long" });

    const MessageBoxes::Shown question = m_fixture->boxes.shown().first();
    QCOMPARE(question.kind, MessageBoxes::Kind::Question);
    QCOMPARE(question.title, QStringLiteral("Change Password"));
    const bool right = loggedInWith == FormFixture::Password;
    // The long name first: "bank" reads right under any password that opens the file.
    const QString rightNames = QStringLiteral("   https://mail.example.com\r\n   bank\r\n");
    // The question lists the names as read; they match the expected text only under the right
    // password, since otherwise the long name reads garbled.
    QCOMPARE(question.text == OptionsDialog::UncheckedText.arg(rightNames), right);
    QVERIFY(question.text.contains(QStringLiteral("\r\n   bank\r\n")));
    if (!yes) {
        // Answered no: only the question shows and the file keeps its bytes.
        QCOMPARE(m_fixture->boxes.shown().size(), 1);
        QCOMPARE(testfiles::readBytes(m_fixture->dataFile()), before);
        return;
    }
    QCOMPARE(m_fixture->shownTexts().mid(1), (QStringList { OptionsDialog::FirstPrompt, OptionsDialog::SecondPrompt }));
    // Answered yes: both prompts follow and the records are re-keyed, with the long name readable
    // under the new password.
    QCOMPARE(m_fixture->fileRecords("new and long").at(1).name, longName);
}

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
