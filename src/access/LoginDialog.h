#pragma once

#include <QDialog>
#include <QScopedPointer>

#include <string>

namespace Ui {
class LoginDialog;
}

namespace cardrel {

class ProgramEnd;
class SettingsStore;
class Vault;

// The gate in front of the data: asks for the access password and checks it against the header
// record, running the first-run wizard first when there is no data file. With the lock-out on,
// the third wrong password asks the system for a restart and ends the program.
class LoginDialog : public QDialog {
    Q_OBJECT

public:
    static const QString EmptyPasswordText;
    static const QString LockoutText;
    static const QString LockoutMessage;
    static constexpr quint16 AllowedTries = 3;

    // Runs prepare: the wizard when vault.dataFilePath names no file, then the settings.
    LoginDialog(Vault &vault, SettingsStore &settings, ProgramEnd &programEnd, QWidget *parent = nullptr);
    ~LoginDialog() override;

    // The error-kind text for a wrong password, with or without the count of tries left.
    static QString wrongPasswordText(bool lockout, quint16 triesLeft);

    quint16 triesLeft() const { return m_triesLeft; }
    bool lockout() const { return m_lockout; }

    void checkPassword();
    void exitProgram();

    // Esc is "&Exit", as is any other way of closing the dialog without a password.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepare();
    // Loads the data file under the key just set: false, after telling the user why, when a sealed
    // file is damaged and no password could open it.
    bool openVault(const std::string &key);
    void wrongPassword();
    void lockOut();
    void endProgram(int status);

    const QScopedPointer<Ui::LoginDialog> m_ui;
    Vault &m_vault;
    SettingsStore &m_settings;
    ProgramEnd &m_programEnd;
    bool m_lockout = false;
    quint16 m_triesLeft = 0;
};

} // namespace cardrel
