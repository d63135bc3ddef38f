#pragma once

#include "core/WorkingList.h"
#include "platform/CopiedPassword.h"
#include "platform/TrayIcon.h"

#include <QScopedPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class MainWindow;
}

class QDialog;
class QLineEdit;
class QSessionManager;

namespace cardrel {

class FontCheck;
class ProgramEnd;
class SettingsStore;
class HelpWindow;
class Ticker;
class Vault;

// The program's working window: shows one record of the working list at a time, edits it in place,
// and saves the whole list every five minutes and once more as the program ends.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    static const QString FontMissingText;
    static const QString CapacityText;
    static const QString TrayTip;
    static constexpr int AutosaveInterval = 300000;
    static constexpr int MaxNameLength = 700;
    static constexpr int MaxNotesLength = 1000;

    // Runs openRecords. When the header record does not verify, programEnd is requested and the
    // window is left unfinished: it must not be shown, and it writes nothing when destroyed.
    MainWindow(
        Vault &vault, SettingsStore &settings, FontCheck &fonts, ProgramEnd &programEnd, QWidget *parent = nullptr);
    // endSession: the final save where closing the window has not made it, the end sound, the font.
    ~MainWindow() override;

    // The program is asked to end from outside the window (a signal), as "E&xit Cardrel" would end it:
    // true when it may end now, its records saved. When the final save fails the user is told, and the
    // window stays (or comes back) with the records so that the user can make room and exit again;
    // only a session that is ending anyway takes the program with it after the message.
    bool endRequested(bool sessionEnding);

    bool created() const { return m_created; }
    // workingList: the records being worked on, with the one shown as current.
    const WorkingList &workingList() const { return m_list; }

    void showCurrentRecord();
    void showFirstRecord();
    void showPreviousRecord();
    void showNextRecord();
    void showLastRecord();
    void addRecord();
    void deleteRecord();
    void openNotes();
    void closeNotes();
    void exitProgram();
    void autosave();
    void openLink();
    void copyShownPassword();
    void hideToTray();
    void restoreFromTray();
    void showAbout();
    void showOptions();
    void showFind();
    // The find dialog, made once by the start-up and shown by "&Find a Password".
    void setFindDialog(QDialog *dialog) { m_find = dialog; }
    // The password copied last, by this window or the find dialog.
    CopiedPassword &copiedPassword() { return m_copiedPassword; }
    void showHelp();
    // Whether the window is hidden to the notification area.
    bool hiddenToTray() const;
    HelpWindow *helpWindow() const { return m_help; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setLook();
    void setPictures();
    void connectHandlers();
    void openRecords();
    void startSession();
    void endSession();
    void nameEdited();
    void loginEdited();
    void passwordEdited();
    void notesEdited();
    void editChanged(std::string RecordFields::*field, const QLineEdit &box);
    void showItem(int index);
    void setNavigation();
    void saveList();
    bool finalSave();
    void reportWriteFailure();
    void hideWhenMinimized();
    void trayIconClicked(TrayIcon::Click click);
    bool addTrayIcon();
    void removeTrayIcon();
    void forgetMinimisedMapping();
    void copyPassword();
    void sessionEnding(QSessionManager &manager);
    bool soundsOn() const;

    const QScopedPointer<Ui::MainWindow> m_ui;
    Vault &m_vault;
    SettingsStore &m_settings;
    FontCheck &m_fonts;
    ProgramEnd &m_programEnd;
    WorkingList m_list;
    CopiedPassword m_copiedPassword;
    std::unique_ptr<Ticker> m_timer;
    std::unique_ptr<TrayIcon> m_tray;
    HelpWindow *m_help = nullptr;
    QDialog *m_find = nullptr;
    bool m_created = false;
    bool m_shown = false;
    bool m_hiding = false;
    // The final save is made, or was given up as the session ends: destroying the window writes nothing more.
    bool m_ended = false;
    bool m_sessionEnding = false;
    bool m_reportingFailure = false;
};

} // namespace cardrel
