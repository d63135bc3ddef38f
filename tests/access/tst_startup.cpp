#include "access/SetupWizard.h"
#include "app/CardrelApplication.h"
#include "app/RunningInstance.h"
#include "app/StartUp.h"
#include "core/Vault.h"
#include "core/WriterLock.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/MainWindow.h"
#include "platform/FontCheck.h"
#include "platform/MessageBoxes.h"
#include "support/ClickButton.h"
#include "support/FormFixture.h"
#include "support/ModalScript.h"
#include "support/TestFiles.h"

#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <memory>

using namespace cardrel;

namespace {

const QString Wizard = QStringLiteral("SetupWizard");
const QString Login = QStringLiteral("LoginDialog");

// Pages 1 and 2, then the password typed twice on page 3.
void walkWizardToCreation(QDialog &wizard, const QString &password)
{
    clickButton(wizard, "nextButton");
    clickButton(wizard, "nextButton");
    QTest::keyClicks(wizard.findChild<QLineEdit *>("passwordBox"), password);
    QTest::keyClicks(wizard.findChild<QLineEdit *>("verifyBox"), password);
    clickButton(wizard, "nextButton");
}

void logIn(QDialog &login, const QString &password)
{
    auto *field = login.findChild<QLineEdit *>("passwordBox");
    field->setText(password);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunShowsWizardThenLogin();
    void cancelInWizardEndsBeforeLogin();
    void failedCreationEndsNonZeroBeforeLogin();
    void exitFromLoginEndsBeforeSetUp();
    void lockoutAsksForRestartOnceAndEnds();
    void secondStartOnTheSameFileEndsWritingNothing();
    void secondStartBringsTheRunningOneToTheFront();
    void secondStartAsksNoSocketInAFolderOthersMayEnter();
    void signalsEndTheStartUp_data();
    void signalsEndTheStartUp();
    void lockThatCannotBeTakenEndsWritingNothing();

private:
    int run();
    QString dataFile() const { return m_fixture->dataFile(); }
    bool m_mainWindowShown = false;
    // The file the main window's help link opened before the window closed.
    QString m_helpShown;
    QStringList shownTexts() const;
    // The font warning when this machine has no Tahoma that the check could find.
    QStringList fontWarning() const;

    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<ModalScript> m_script;
};

void TestStartUp::init()
{
    m_fixture = std::make_unique<FormFixture>();
    QVERIFY(m_fixture->isValid());
    m_script = std::make_unique<ModalScript>();
    m_mainWindowShown = false;
    m_helpShown.clear();
    // Starts meet in the fixture's folder, which only this user may enter.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_fixture->folder.path()));
}

void TestStartUp::cleanup()
{
    qunsetenv("XDG_RUNTIME_DIR");
    m_script.reset();
    m_fixture.reset();
}

int TestStartUp::run()
{
    // An empty font folder: only a Tahoma that the system already knows can count.
    FontCheck fonts(QStringList { m_fixture->filePath(QStringLiteral("no fonts")) });
    auto &application = static_cast<CardrelApplication &>(*QCoreApplication::instance());
    // The main window is closed as soon as it shows, as "E&xit Cardrel" would close it.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *main = qobject_cast<MainWindow *>(window); main && main->isVisible()) {
                m_mainWindowShown = true;
                QTest::mouseClick(main->findChild<QWidget *>(QStringLiteral("helpLink")), Qt::LeftButton);
                if (const HelpWindow *help = main->helpWindow())
                    m_helpShown = help->browser()->source().toLocalFile();
                main->exitProgram();
            }
        }
    });
    closer.start();
    return StartUp(application, m_fixture->vault, m_fixture->settings, fonts).run();
}

QStringList TestStartUp::shownTexts() const
{
    return m_fixture->shownTexts();
}

QStringList TestStartUp::fontWarning() const
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        return {};
    return { MainWindow::FontMissingText };
}

void TestStartUp::firstRunShowsWizardThenLogin()
{
    m_script->add([](QDialog &wizard) {
        // The wizard opens from inside the black login dialog but keeps the desktop's colours.
        const QColor background = wizard.grab().toImage().pixelColor(300, 200);
        QCOMPARE(background, QGuiApplication::palette().color(QPalette::Window));
        walkWizardToCreation(wizard, QStringLiteral("chosen"));
        clickButton(wizard, "nextButton");
    });
    m_script->add([](QDialog &login) {
        QCOMPARE(login.grab().toImage().pixelColor(300, 100), QColor(Qt::black));
        logIn(login, QStringLiteral("other one"));
        logIn(login, QStringLiteral("chosen"));
    });

    QCOMPARE(run(), 0);

    QCOMPARE(m_script->seen(), (QStringList { Wizard, Login }));
    QCOMPARE(m_script->unexpected(), 0);
    // The main window ran and saved on its way out: the header record alone, as nothing was typed
    // into the blank record it added.
    QVERIFY(m_mainWindowShown);
    QCOMPARE(QFileInfo(dataFile()).size(), 1954);
    QCOMPARE(m_fixture->boxes.shown().size(), 1 + fontWarning().size());
    QCOMPARE(shownTexts().mid(1), fontWarning());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Orvantic Cardrel"));
    // The help beside the program, whatever the working folder.
    QCOMPARE(m_helpShown, QCoreApplication::applicationDirPath() + QStringLiteral("/cardrel.hlp"));
}

void TestStartUp::cancelInWizardEndsBeforeLogin()
{
    m_script->add([](QDialog &wizard) { clickButton(wizard, "cancelButton"); });
    QCOMPARE(run(), 0);
    QCOMPARE(m_script->seen(), QStringList { Wizard });
    QVERIFY(!QFile::exists(dataFile()));
    QVERIFY(m_fixture->boxes.shown().isEmpty());
}

void TestStartUp::failedCreationEndsNonZeroBeforeLogin()
{
    m_fixture->vault.dataFilePath
        = QFile::encodeName(m_fixture->filePath(QStringLiteral("missing/Cardrel.dat"))).toStdString();
    m_script->add([](QDialog &wizard) { walkWizardToCreation(wizard, QStringLiteral("chosen")); });
    QCOMPARE(run(), SetupWizard::DataFileNotCreatedStatus);
    QVERIFY(SetupWizard::DataFileNotCreatedStatus != 0);
    QCOMPARE(m_script->seen(), QStringList { Wizard });
    QCOMPARE(shownTexts(),
        QStringList { QStringLiteral("Could not write password file. Check access rights\r\n")
            + QString::fromLocal8Bit(std::strerror(ENOENT)) });
}

void TestStartUp::exitFromLoginEndsBeforeSetUp()
{
    Vault creator;
    creator.cipher.setKey("chosen");
    QVERIFY(creator.table.createDataFile(m_fixture->vault.dataFilePath, creator.cipher));
    m_script->add([](QDialog &login) { clickButton(login, "exitButton"); });

    QCOMPARE(run(), 0);
    QCOMPARE(m_script->seen(), QStringList { Login });
    // No font warning: the set-up after the login never started.
    QVERIFY(m_fixture->boxes.shown().isEmpty());
    QVERIFY(!m_mainWindowShown);
}

void TestStartUp::lockoutAsksForRestartOnceAndEnds()
{
    Vault creator;
    creator.cipher.setKey("chosen");
    QVERIFY(creator.table.createDataFile(m_fixture->vault.dataFilePath, creator.cipher));
    m_script->add([](QDialog &login) {
        for (const char *guess : { "one", "two", "three" })
            logIn(login, QString::fromLatin1(guess));
    });

    QCOMPARE(run(), 0);
    QCOMPARE(m_fixture->restart.requests(), QStringList { QStringLiteral("Cardrel Security Lockout") });
    QCOMPARE(m_fixture->boxes.shown().size(), 3);
    QVERIFY(m_fixture->boxes.shown().last().text.startsWith(QStringLiteral("Security Lock Activated!")));
}

void TestStartUp::secondStartOnTheSameFileEndsWritingNothing()
{
    Vault creator;
    creator.cipher.setKey("chosen");
    QVERIFY(creator.table.createDataFile(m_fixture->vault.dataFilePath, creator.cipher));
    const QByteArray before = testfiles::readBytes(dataFile());
    const WriterLock running(m_fixture->vault.dataFilePath);
    m_script->add([](QDialog &login) { logIn(login, QStringLiteral("chosen")); });

    QCOMPARE(run(), StartUp::AlreadyRunningStatus);
    QVERIFY(!m_mainWindowShown);
    QCOMPARE(shownTexts(), QStringList { StartUp::AlreadyRunningText.arg(dataFile()) });
    QCOMPARE(testfiles::readBytes(dataFile()), before);
}

void TestStartUp::secondStartBringsTheRunningOneToTheFront()
{
    Vault creator;
    creator.cipher.setKey("chosen");
    QVERIFY(creator.table.createDataFile(m_fixture->vault.dataFilePath, creator.cipher));
    const WriterLock running(m_fixture->vault.dataFilePath);
    int shown = 0;
    const RunningInstance first(m_fixture->folder.path(), m_fixture->vault.dataFilePath, [&shown] { ++shown; });

    QCOMPARE(run(), 0);
    // At once: no login, nothing of its own shown.
    QVERIFY(m_script->seen().isEmpty());
    QVERIFY(!m_mainWindowShown);
    QVERIFY(shownTexts().isEmpty());
    QTRY_COMPARE(shown, 1);
}

// Anyone may have put a socket in a folder that others may enter: the start does not talk to it.
void TestStartUp::secondStartAsksNoSocketInAFolderOthersMayEnter()
{
    const QString open = m_fixture->filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkdir(open));
    QVERIFY(QFile::setPermissions(open, QFile::Permissions(0x7755)));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
    Vault creator;
    creator.cipher.setKey("chosen");
    QVERIFY(creator.table.createDataFile(m_fixture->vault.dataFilePath, creator.cipher));
    int asked = 0;
    const RunningInstance squatter(open, m_fixture->vault.dataFilePath, [&asked] { ++asked; });
    m_script->add([](QDialog &login) { clickButton(login, "exitButton"); });

    QCOMPARE(run(), 0);
    QCOMPARE(m_script->seen(), QStringList { Login });
    QTest::qWait(50);
    QCOMPARE(asked, 0);
}

// SIGTERM, SIGHUP and SIGINT before the main window runs end the program with status 0, writing nothing.
void TestStartUp::signalsEndTheStartUp_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("terminate in the wizard") << false << SIGTERM << QStringList { Wizard };
    QTest::newRow("hang-up at the login") << true << SIGHUP << QStringList { Login };
    QTest::newRow("interrupt at the login") << true << SIGINT << QStringList { Login };
}

void TestStartUp::signalsEndTheStartUp()
{
    QFETCH(bool, fileExists);
    QFETCH(int, signal);
    QFETCH(QStringList, seen);
    if (fileExists) {
        Vault creator;
        creator.cipher.setKey("chosen");
        QVERIFY(creator.table.createDataFile(m_fixture->vault.dataFilePath, creator.cipher));
    }
    const QByteArray before = testfiles::readBytes(dataFile());
    // The dialog is left open, as a user away from the desk leaves it.
    m_script->add([signal](QDialog &) { std::raise(signal); });

    QCOMPARE(run(), 0);
    QCOMPARE(m_script->seen(), seen);
    QCOMPARE(m_script->unexpected(), 0);
    QVERIFY(!m_mainWindowShown);
    QCOMPARE(testfiles::readBytes(dataFile()), before);
}

// A folder in the lock file's place: the lock cannot be taken, so the program tells why and ends
// before the main window opens the file.
void TestStartUp::lockThatCannotBeTakenEndsWritingNothing()
{
    Vault creator;
    creator.cipher.setKey("chosen");
    QVERIFY(creator.table.createDataFile(m_fixture->vault.dataFilePath, creator.cipher));
    const QByteArray before = testfiles::readBytes(dataFile());
    QVERIFY(QDir().mkdir(dataFile() + ".lock"));
    m_script->add([](QDialog &login) { logIn(login, QStringLiteral("chosen")); });

    QCOMPARE(run(), StartUp::UnlockableStatus);
    QVERIFY(StartUp::UnlockableStatus != 0);
    QVERIFY(!m_mainWindowShown);
    const QString cause = dataFile() + ".lock: it is a folder";
    QCOMPARE(shownTexts(), QStringList { StartUp::UnlockableText.arg(cause) });
    QCOMPARE(testfiles::readBytes(dataFile()), before);
    QVERIFY(QDir().rmdir(dataFile() + ".lock"));
}

int main(int argc, char *argv[])
{
    CardrelApplication application(argc, argv);
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
