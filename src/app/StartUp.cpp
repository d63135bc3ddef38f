#include "app/StartUp.h"

#include "access/LoginDialog.h"
#include "app/CardrelApplication.h"
#include "app/RunningInstance.h"
#include "core/Vault.h"
#include "core/WriterLock.h"
#include "formsupport/ProgramEnd.h"
#include "mainwindow/MainWindow.h"
#include "platform/FontCheck.h"
#include "platform/MessageBoxes.h"
#include "platform/RuntimeFolder.h"
#include "search/FindDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <optional>

namespace cardrel {

const QString StartUp::AlreadyRunningText = QStringLiteral(
    "Cardrel is already running with this data file:\r\n%1\r\n\r\nOnly one Cardrel at a time can work on it, "
    "so this one ends without changing anything.");
const QString StartUp::UnlockableText = QStringLiteral(
    "Cardrel cannot lock its data file against other programs that write it:\r\n%1\r\n\r\nSo that no "
    "change is lost, Cardrel ends without opening the file. Remove or correct the lock file, then start "
    "Cardrel again.");

namespace {

// Closes the dialogs that are open, so that the loop of each returns as its "&Cancel" would.
void closeDialogs()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
}

} // namespace

StartUp::StartUp(CardrelApplication &application, Vault &vault, SettingsStore &settings, FontCheck &fonts)
    : m_application(application)
    , m_vault(vault)
    , m_settings(settings)
    , m_fonts(fonts)
{
}

int StartUp::run()
{
    const RuntimeFolder sockets = RuntimeFolder::find();
    if (sockets.path.isEmpty())
        std::fprintf(
            stderr, "cardrel: no hand-over to or from other starts of the program: %s\n", qPrintable(sockets.problem));
    m_socketFolder = sockets.path;
    // The copy that already works on the file comes to the front at once: this one could not open the
    // file anyway, so it asks for no password and shows nothing of its own.
    if (handOver())
        return 0;
    // Tahoma is made available before any window opens, so the wizard and the login are drawn in
    // the font they were laid out for; its warning keeps its place in the main window's creation.
    m_fonts.check();
    const int status = runWindows();
    m_fonts.release();
    return status;
}

bool StartUp::handOver() const
{
    return !m_socketFolder.isEmpty() && RunningInstance::bringToFront(m_socketFolder, m_vault.dataFilePath);
}

int StartUp::runWindows()
{
    ProgramEnd programEnd;
    // Before the main window runs there is nothing to save: a signal ends the start-up where it stands.
    const QMetaObject::Connection early = QObject::connect(&m_endSignals, &EndSignals::received, [&programEnd] {
        programEnd.request(0);
        closeDialogs();
    });
    const auto earlyDone = qScopeGuard([&early] { QObject::disconnect(early); });
    {
        LoginDialog login(m_vault, m_settings, programEnd);
        if (!programEnd.requested())
            login.exec();
    }
    if (programEnd.requested())
        return programEnd.status();

    // One writer of the data file at a time, from before the main window reads it to the end of the run.
    const WriterLock lock(m_vault.dataFilePath);
    if (lock.state() == WriterLock::State::Busy) {
        // The copy that works on the file comes to the front, as desktop programs do; where it cannot
        // be reached, the user is told why nothing opens.
        if (handOver())
            return 0;
        MessageBoxes::errorKind(AlreadyRunningText.arg(QFile::decodeName(m_vault.dataFilePath.c_str())));
        return AlreadyRunningStatus;
    }
    if (lock.state() == WriterLock::State::Unlockable) {
        MessageBoxes::errorKind(UnlockableText.arg(QString::fromLocal8Bit(lock.problem())));
        return UnlockableStatus;
    }
    m_application.setUp();
    MainWindow mainWindow(m_vault, m_settings, m_fonts, programEnd);
    if (programEnd.requested())
        return programEnd.status();
    QObject::disconnect(early);
    QObject::connect(&m_endSignals, &EndSignals::received, &mainWindow, [&mainWindow](int signal) {
        // A hang-up comes when the session ends: the program goes then even when its save failed.
        if (mainWindow.endRequested(signal == SIGHUP))
            QCoreApplication::exit(0);
    });
    FindDialog find(mainWindow.workingList(), mainWindow.copiedPassword(), &mainWindow);
    mainWindow.setFindDialog(&find);
    std::optional<RunningInstance> running;
    if (!m_socketFolder.isEmpty())
        running.emplace(m_socketFolder, m_vault.dataFilePath, [&mainWindow] { mainWindow.restoreFromTray(); });
    mainWindow.show();
    return m_application.exec();
}

} // namespace cardrel
