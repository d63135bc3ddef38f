#pragma once

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class OptionsDialog;
}

namespace cardrel {

class SettingsStore;
class WorkingList;
class Vault;

// The five on/off settings, written only by "&OK", and the change of the access password, which
// saves the whole working list under the new password at once, whatever closes the dialog later.
// "&OK" also seals or unseals the data file, and saves it, when its box no longer says what the
// file is; unsealing asks first.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    static const QString PromptTitle;
    static const QString FirstPrompt;
    static const QString SecondPrompt;
    static const QString RefusedText;
    static const QString UnsealQuestion;
    // %1: the names of the first records, one a line.
    static const QString UncheckedText;
    static constexpr int MaxPasswordLength = 255;

    OptionsDialog(SettingsStore &settings, Vault &vault, WorkingList &list, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    void changePassword();
    void saveOptions();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showSettings();
    void changeSealing(bool sealed);
    bool recordsReadRight();

    const QScopedPointer<Ui::OptionsDialog> m_ui;
    SettingsStore &m_settings;
    Vault &m_vault;
    WorkingList &m_list;
};

} // namespace cardrel
