/*
 * Tests the login dialog against a fixture that supplies a data file, settings, and recorders for
 * shown message boxes, restart requests and program-end requests. Each test gets a fresh fixture
 * and, from init, a data file enciphered under the fixture's password. The dialog is built only
 * when createLogin is called, so settings written beforehand are what it reads. Attempts are made
 * by filling the password box and pressing Return. They are judged by the recorded texts, the
 * tries left, visibility and the dialog's result. The last test checks the application's own
 * handling of an exception thrown from an event handler.
 */
#include "access/LoginDialog.h"
#include "app/CardrelApplication.h"
#include "controls/GradientCaption.h"
#include "core/IoError.h"
#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "formsupport/ProgramEnd.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"
#include "support/ClickButton.h"
#include "support/FormFixture.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace cardrel;

namespace {

// The password the data file is made under in init.
const QString Password = QString::fromUtf8(FormFixture::Password);

// Wrong-password message with lockout on; left is the tries remaining, for example 2 after the
// first wrong attempt when three are allowed.
QString countText(int left)
{
    return QStringLiteral(
        "Error: The Password you have entered is incorrect.\r\n\r\nFor security reasons, the Cardrel data "
        "file is password protected and can only be opened with the correct password. Its records are enciphered "
        "under the access password and thus can not be read without it.\r\n\r\nYou have %1 attempts left.")
        .arg(left);
}

// Wrong-password message when lockout is off, carrying no count.
const QString TryAgainText = QStringLiteral(
    "Error: The Password you have entered is incorrect.\r\n\r\nFor security reasons, the Cardrel data file is password "
    "protected and can only be opened with the correct password. Its records are enciphered under the access "
    "password and thus can not be read without it.\r\n\r\nPlease try again.");

const QString LockoutText = QStringLiteral(
    "Security Lock Activated!\r\n\r\nYou have exceeded the maximum number of login attempts allowed.\r\n\r\n"
    "Security measures have been taken.");

// An object whose event handler fails, as a handler that meets a damaged file would.
class ThrowingObject : public QObject {
public:
    // Throwing out of event() lets the test see whether the application catches it and shows its
    // message.
    bool event(QEvent *) override { throw std::runtime_error("handler failed"); }
};

} // namespace

class TestLoginDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void fadeSetting_data();
    void fadeSetting();
    void wrongPasswordsCountDownToLockout();
    void withoutLockoutAnyNumberOfTries();
    void correctPasswordAfterWrongOnes_data();
    void correctPasswordAfterWrongOnes();
    void emptyPasswordIsNotCounted();
    void unencodablePasswordIsNotCounted();
    void exitKeys_data();
    void exitKeys();
    void missingDataFileCountsAsWrong();
    void mistypedLongPasswordCountsAsWrong();
    void damagedDataFileIsReportedAndSurvived();
    void sealedFileCountsWrongPasswordsButNeverDamage();
    void applicationShowsWhatAHandlerThrows();

private:
    void createLogin();
    void attempt(const QString &typed);
    QStringList shownTexts() const;
    void setSetting(const QString &name, bool value);

    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<LoginDialog> m_login;
};

void TestLoginDialog::init()
{
    m_fixture = std::make_unique<FormFixture>();
    QVERIFY(m_fixture->isValid());
    // A separate vault makes the file, leaving the fixture's vault for the dialog to open it with.
    Vault creator;
    creator.cipher.setKey(Password.toStdString());
    QVERIFY(creator.table.createDataFile(m_fixture->vault.dataFilePath, creator.cipher));
}

void TestLoginDialog::cleanup()
{
    // Dialog first, because it was built on the fixture's vault, settings and program end.
    m_login.reset();
    m_fixture.reset();
}

void TestLoginDialog::createLogin()
{
    m_login = std::make_unique<LoginDialog>(m_fixture->vault, m_fixture->settings, m_fixture->programEnd);
    m_login->show();
    // Waiting for exposure lets focus checks and key clicks reach a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(m_login.get()));
}

// Puts the text into the password field and presses Enter there. (QTest types Latin-1 only.)
void TestLoginDialog::attempt(const QString &typed)
{
    auto *field = m_login->findChild<QLineEdit *>("passwordBox");
    field->setText(typed);
    QTest::keyClick(field, Qt::Key_Return);
}

QStringList TestLoginDialog::shownTexts() const
{
    return m_fixture->shownTexts();
}

void TestLoginDialog::setSetting(const QString &name, bool value)
{
    m_fixture->settings.writeBool(SettingsStore::OptionsKey, name, value);
}

void TestLoginDialog::layout()
{
    createLogin();
    QCOMPARE(m_login->size(), QSize(306, 184));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    QCOMPARE(m_login->minimumSize(), m_login->maximumSize());
    QVERIFY(m_login->windowFlags().testFlag(Qt::FramelessWindowHint));

    auto *field = m_login->findChild<QLineEdit *>("passwordBox");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(QApplication::focusWidget(), field);
    auto *proceed = m_login->findChild<QPushButton *>("continueButton");
    QCOMPARE(proceed->text(), QStringLiteral("Continue"));
    QVERIFY(proceed->isDefault());
    QCOMPARE(m_login->findChild<QPushButton *>("exitButton")->text(), QStringLiteral("&Exit"));
    QCOMPARE(m_login->findChild<QLabel *>("promptLabel")->text(),
        QStringLiteral("Please enter the password to access the Cardrel Database."));

    auto *caption = m_login->findChild<GradientCaption *>("captionBar");
    QCOMPARE(caption->geometry(), QRect(0, 0, 306, 33));
    QCOMPARE(caption->caption(), QStringLiteral("Cardrel Login"));
    QCOMPARE(caption->beginColor(), ColorValue(0x0000FF));
    QCOMPARE(caption->endColor(), ColorValue(0xFFFFFF));
    QCOMPARE(caption->fontColor(), ColorValue(0xFFFFFF));
    QCOMPARE(caption->captionFont().pixelSize(), 24);
    QVERIFY(caption->captionFont().bold());
    QCOMPARE(caption->textLeft(), 12);
    QCOMPARE(caption->textTop(), 0);
}

void TestLoginDialog::fadeSetting_data()
{
    QTest::addColumn<int>("stored"); // -1: never written
    QTest::addColumn<int>("colours");
    // An unwritten setting behaves like on: 255 colours means a fade, 1 a flat caption.
    QTest::newRow("missing: fade") << -1 << 255;
    QTest::newRow("on: fade") << 1 << 255;
    QTest::newRow("off: one colour") << 0 << 1;
}

void TestLoginDialog::fadeSetting()
{
    QFETCH(int, stored);
    QFETCH(int, colours);
    // Written before createLogin because the dialog reads the setting when it is built.
    if (stored >= 0)
        setSetting(QStringLiteral("UseFade"), stored == 1);
    createLogin();
    QCOMPARE(int(m_login->findChild<GradientCaption *>("captionBar")->numberOfColors()), colours);
}

void TestLoginDialog::wrongPasswordsCountDownToLockout()
{
    createLogin();
    // Lockout is on by default when nothing is stored.
    QVERIFY(m_login->lockout());
    attempt(QStringLiteral("open sesame"));
    attempt(QStringLiteral("0pen Sesame"));
    QCOMPARE(shownTexts(), (QStringList { countText(2), countText(1) }));
    QVERIFY(m_login->isVisible());
    // A password that has been tried leaves the box.
    QCOMPARE(m_login->findChild<QLineEdit *>("passwordBox")->text(), QString());
    QVERIFY(m_fixture->restart.requests().isEmpty());

    // Third wrong attempt: the lockout box replaces the count, followed by a restart request, a
    // program end with status 0 and a hidden dialog.
    attempt(QStringLiteral("guess"));
    QCOMPARE(shownTexts(), (QStringList { countText(2), countText(1), LockoutText }));
    QCOMPARE(m_fixture->boxes.shown().last().kind, MessageBoxes::Kind::ErrorKind);
    QCOMPARE(m_fixture->restart.requests(), QStringList { QStringLiteral("Cardrel Security Lockout") });
    QVERIFY(m_fixture->programEnd.requested());
    QCOMPARE(m_fixture->programEnd.status(), 0);
    QVERIFY(!m_login->isVisible());
}

void TestLoginDialog::withoutLockoutAnyNumberOfTries()
{
    setSetting(QStringLiteral("UseLockout"), false);
    createLogin();
    // Five wrong tries, more than lockout would allow.
    for (int tries = 0; tries < 5; ++tries)
        attempt(QStringLiteral("wrong"));
    QCOMPARE(shownTexts(), QStringList(5, TryAgainText));
    QVERIFY(m_fixture->restart.requests().isEmpty());
    QVERIFY(!m_fixture->programEnd.requested());
    QVERIFY(m_login->isVisible());

    attempt(Password);
    // The right password still gets in after any number of wrong ones.
    QCOMPARE(m_login->result(), int(QDialog::Accepted));
}

void TestLoginDialog::correctPasswordAfterWrongOnes_data()
{
    QTest::addColumn<int>("wrong");
    QTest::newRow("first try") << 0;
    QTest::newRow("after one") << 1;
    QTest::newRow("after two") << 2;
}

void TestLoginDialog::correctPasswordAfterWrongOnes()
{
    QFETCH(int, wrong);
    createLogin();
    for (int tries = 0; tries < wrong; ++tries)
        attempt(QStringLiteral("wrong"));
    attempt(Password);

    // One box per wrong try and none for the right one.
    QCOMPARE(m_fixture->boxes.shown().size(), wrong);
    QVERIFY(!m_login->isVisible());
    QCOMPARE(m_login->result(), int(QDialog::Accepted));
    QCOMPARE(m_login->findChild<QLineEdit *>("passwordBox")->text(), QString());
    QVERIFY(!m_fixture->programEnd.requested());
    QVERIFY(m_fixture->restart.requests().isEmpty());
    // The key and the table stay for the main window.
    QVERIFY(m_fixture->vault.table.headerCheck());
    // A freshly created file counts one record.
    QCOMPARE(m_fixture->vault.table.recordCount(), 1);
}

void TestLoginDialog::emptyPasswordIsNotCounted()
{
    createLogin();
    // Empty attempts each show the prompt and use no try, so the following wrong one still reports
    // 2 left.
    for (int tries = 0; tries < 4; ++tries)
        attempt(QString());
    attempt(QStringLiteral("wrong"));
    QCOMPARE(shownTexts(),
        QStringList(4, QStringLiteral("Please enter a password to log into Cardrel and try again."))
            + QStringList { countText(2) });
    QCOMPARE(m_login->triesLeft(), quint16(2));
}

void TestLoginDialog::unencodablePasswordIsNotCounted()
{
    createLogin();
    // Characters the file's encoding cannot hold are refused before any try is counted, and the
    // message names them.
    attempt(QStringLiteral("\u65E5\u672C"));
    QCOMPARE(m_fixture->boxes.shown().size(), 1);
    QVERIFY(m_fixture->boxes.shown().first().text.contains(QStringLiteral("\u65E5\u672C")));
    QCOMPARE(m_login->triesLeft(), quint16(3));
    QVERIFY(m_login->isVisible());
    // Refused before it was tried: left for the user to mend.
    QCOMPARE(m_login->findChild<QLineEdit *>("passwordBox")->text(), QStringLiteral("\u65E5\u672C"));
}

void TestLoginDialog::exitKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("Esc in the password field") << "passwordBox" << int(Qt::Key_Escape);
    QTest::newRow("Enter on the focused Exit button") << "exitButton" << int(Qt::Key_Return);
}

void TestLoginDialog::exitKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    createLogin();
    // A typed password shows that both exits leave without trying it, ending with status 0 and
    // showing no box.
    QTest::keyClicks(m_login->findChild<QLineEdit *>("passwordBox"), Password);
    auto *focused = m_login->findChild<QWidget *>(focus);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key(key));
    QVERIFY(m_fixture->programEnd.requested());
    QCOMPARE(m_fixture->programEnd.status(), 0);
    QVERIFY(!m_login->isVisible());
    QVERIFY(m_fixture->boxes.shown().isEmpty());
    QVERIFY(m_fixture->restart.requests().isEmpty());
}

void TestLoginDialog::mistypedLongPasswordCountsAsWrong()
{
    Vault creator;
    // The file is remade with a check of the whole ten-character password, so an attempt matching
    // only the first nine is counted as wrong.
    creator.cipher.setKey("abcdefghij");
    QVERIFY(creator.table.createDataFile(
        m_fixture->vault.dataFilePath, creator.cipher, PasswordVerifier::make("abcdefghij")));
    createLogin();
    attempt(QStringLiteral("abcdefghiZ"));
    QCOMPARE(shownTexts(), QStringList { countText(2) });
    QVERIFY(m_login->isVisible());
    attempt(QStringLiteral("abcdefghij"));
    QVERIFY(!m_login->isVisible());
    QVERIFY(!m_fixture->programEnd.requested());
}

void TestLoginDialog::missingDataFileCountsAsWrong()
{
    createLogin();
    // Removed after the dialog is built, so only the attempt meets the missing file.
    QVERIFY(QFile::remove(QFile::decodeName(m_fixture->vault.dataFilePath.c_str())));
    attempt(Password);
    // Two boxes, the file error and then the count, so a missing file costs a try.
    QCOMPARE(m_fixture->boxes.shown().size(), 2);
    QCOMPARE(m_fixture->boxes.shown().first().kind, MessageBoxes::Kind::ErrorBox);
    QCOMPARE(m_fixture->boxes.shown().first().text,
        QStringLiteral("Error: The file you are trying to open does not exist."));
    QCOMPARE(m_fixture->boxes.shown().last().text, countText(2));
    QVERIFY(m_login->isVisible());
}

void TestLoginDialog::damagedDataFileIsReportedAndSurvived()
{
    QFile file(QFile::decodeName(m_fixture->vault.dataFilePath.c_str()));
    QVERIFY(file.open(QIODevice::Append));
    // Ten extra bytes at the end make loading fail with the ReadBeyondEnd error checked below.
    file.write(QByteArray(10, 'x'));
    file.close();
    createLogin();

    attempt(Password);
    // A second attempt by button must show the error again and must not leave the button stuck
    // down.
    clickButton(*m_login, "continueButton");

    // Shown each time, neither counted nor fatal, and the dialog still answers.
    const QString text = QString::fromStdString(IoError::textFor(IoError::ReadBeyondEnd));
    QCOMPARE(shownTexts(), QStringList(2, text));
    QCOMPARE(m_fixture->boxes.shown().first().kind, MessageBoxes::Kind::ErrorKind);
    QCOMPARE(m_login->triesLeft(), quint16(3));
    QVERIFY(!m_login->findChild<QPushButton *>("continueButton")->isDown());
    QVERIFY(m_login->isVisible());
    QVERIFY(!m_fixture->programEnd.requested());
}

void TestLoginDialog::sealedFileCountsWrongPasswordsButNeverDamage()
{
    const std::string path = m_fixture->vault.dataFilePath;
    Vault sealer;
    sealer.cipher.setKey(Password.toStdString());
    QVERIFY(sealer.table.loadDataFile(path, sealer.cipher));
    // The file is sealed under a key derived from the password and saved, and its sealed bytes are
    // kept to restore later.
    sealer.table.seal(SealKey::derive(Password.toStdString(), SealCost { 1, 8 }));
    QVERIFY(sealer.table.saveDataFile(path, 0, sealer.cipher));
    const QString file = QFile::decodeName(path.c_str());
    const QByteArray sealed = testfiles::readBytes(file);
    createLogin();

    // A wrong password on a sealed file is counted like any other.
    attempt(QStringLiteral("open sesame"));
    QCOMPARE(shownTexts(), QStringList { countText(2) });
    QByteArray damaged = sealed;
    // Flipping the low bit of the fifth byte from the end damages the sealed data. The right
    // password then gets a message naming the file as damaged, and the tries left stay at 2.
    damaged[damaged.size() - 5] = static_cast<char>(damaged[damaged.size() - 5] ^ 1);
    QVERIFY(testfiles::writeBytes(file, damaged));
    attempt(Password);
    QCOMPARE(m_login->triesLeft(), quint16(2));
    QVERIFY(shownTexts().last().contains(QStringLiteral("damaged")));
    QVERIFY(shownTexts().last().contains(file));
    QVERIFY(m_login->isVisible());

    // With the original bytes back, the same password opens the file, the table stays sealed and
    // the vault holds the password as its access key.
    QVERIFY(testfiles::writeBytes(file, sealed));
    attempt(Password);
    QCOMPARE(m_login->result(), int(QDialog::Accepted));
    QVERIFY(m_fixture->vault.table.isSealed());
    QCOMPARE(m_fixture->vault.accessKey.view(), Password.toStdString());
}

void TestLoginDialog::applicationShowsWhatAHandlerThrows()
{
    ThrowingObject object;
    QEvent event(QEvent::User);
    // The application, not the object, catches the throw: sendEvent reports false and the
    // exception's message is shown as an error.
    QVERIFY(!QCoreApplication::sendEvent(&object, &event));
    QCOMPARE(shownTexts(), QStringList { QStringLiteral("handler failed") });
    QCOMPARE(m_fixture->boxes.shown().first().kind, MessageBoxes::Kind::ErrorKind);
}

int main(int argc, char *argv[])
{
    // The program's own application class, so its handling of thrown exceptions is what the last
    // test exercises.
    CardrelApplication application(argc, argv);
    TestLoginDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logindialog.moc"
