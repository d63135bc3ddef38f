/*
 * Shows and saves the program's settings, and changes the data file in two ways: sealing or
 * unsealing it, and changing its access password. The boxes are filled from the SettingsStore when
 * the program shows the dialog, while the seal box reflects the vault's table rather than a
 * setting. OK writes the five settings together and, when the seal box differs from the table,
 * reseals or unseals the table and saves the working list at once. Changing the password asks for
 * it twice and refuses empty or mismatched entries. Where the header holds no check of the whole
 * password, it first asks the user to judge the record names.
 */
#include "access/OptionsDialog.h"
#include "ui_OptionsDialog.h"

#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/WorkingList.h"
#include "formsupport/FormLook.h"
#include "formsupport/FormPlacement.h"
#include "formsupport/PasswordKey.h"
#include "formsupport/TopLevelHandler.h"
#include "formsupport/WaitCursor.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

#include <QShowEvent>

namespace cardrel {

const QString OptionsDialog::PromptTitle = QStringLiteral("Change Password");
const QString OptionsDialog::FirstPrompt = QStringLiteral("Please enter NEW password");
const QString OptionsDialog::SecondPrompt = QStringLiteral("Please re-enter NEW password");
const QString OptionsDialog::UnsealQuestion = QStringLiteral(
    "Unseal the data file?\r\n\r\nUnsealed, the file is enciphered under the access password alone, which does "
    "not stand up to a determined attacker who has a copy of the file. Unseal it only to open it with a "
    "program that cannot read sealed files.");
const QString OptionsDialog::RefusedText
    = QStringLiteral("Different or Invalid Passwords entered. The password was NOT updated.");
const QString OptionsDialog::UncheckedText = QStringLiteral(
    "Only the first nine characters of the access password can be checked on this data file: a password "
    "mistyped after them opens it too, and reads the records garbled. A new password would keep them "
    "garbled for good.\r\n\r\nThe names of the first records, as the password you logged in with reads "
    "them:\r\n\r\n%1\r\nDo these names look right?");

OptionsDialog::OptionsDialog(SettingsStore &settings, Vault &vault, WorkingList &list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::OptionsDialog)
    , m_settings(settings)
    , m_vault(vault)
    , m_list(list)
{
    m_ui->setupUi(this);
    setFixedSize(size());
    setFont(FormLook::font());
    m_ui->titleLabel->setFont(FormLook::font(11, true));
    connect(m_ui->changePasswordButton, &QPushButton::clicked, this, guarded([this] { changePassword(); }));
    connect(m_ui->okButton, &QPushButton::clicked, this, guarded([this] { saveOptions(); }));
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for reloads the boxes; a show coming from the window system
    // leaves unsaved ticks as they are.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
        guarded([this] { showSettings(); })();
    }
}

void OptionsDialog::showSettings()
{
    m_ui->useFadeBox->setChecked(m_settings.read(Settings::UseFade));
    m_ui->copyPasswordBox->setChecked(m_settings.read(Settings::CopyPassword));
    m_ui->autoSaveBox->setChecked(m_settings.read(Settings::UseAutoSave));
    m_ui->soundsBox->setChecked(m_settings.read(Settings::UseSounds));
    m_ui->lockoutBox->setChecked(m_settings.read(Settings::UseLockout));
    // The file's own state, not a setting.
    m_ui->sealBox->setChecked(m_vault.table.isSealed());
}

void OptionsDialog::saveOptions()
{
    const bool sealed = m_ui->sealBox->isChecked();
    // Three cases: the box matches the file, so nothing changes; the box is cleared on a sealed
    // file and the user answers no, so the box goes back to sealed; otherwise the sealing changes.
    // Sealing is never asked about, only unsealing.
    if (sealed == m_vault.table.isSealed()
        || (!sealed && !MessageBoxes::question(windowTitle(), UnsealQuestion, this))) {
        m_ui->sealBox->setChecked(m_vault.table.isSealed());
    } else {
        changeSealing(sealed);
    }
    // Written whether or not the sealing changed, or was refused.
    m_settings.write({ { Settings::CopyPassword, m_ui->copyPasswordBox->isChecked() },
        { Settings::UseAutoSave, m_ui->autoSaveBox->isChecked() },
        { Settings::UseSounds, m_ui->soundsBox->isChecked() }, { Settings::UseLockout, m_ui->lockoutBox->isChecked() },
        { Settings::UseFade, m_ui->useFadeBox->isChecked() } });
    accept();
}

// Seals or unseals the data file and saves it at once, so the file on disk is what the box says.
void OptionsDialog::changeSealing(bool sealed)
{
    if (sealed) {
        // The wait cursor covers only the slow derivation; it is gone before the save below.
        const WaitCursor busy;
        // The new key comes from the kept access key, at the cost calibrated on this machine.
        m_vault.table.seal(SealKey::derive(m_vault.accessKey.view(), SealKey::calibrate()));
    } else {
        m_vault.table.unseal();
    }
    // A failed save is reported with the vault's own message, and the dialog still closes
    // afterwards.
    if (!m_vault.save(m_list))
        MessageBoxes::plain(QString::fromLocal8Bit(m_vault.writeFailedMessage()), this);
}

void OptionsDialog::changePassword()
{
    // Runs first, because re-enciphering records that a mistyped password read garbled would leave
    // them garbled for good.
    if (!recordsReadRight())
        return;
    const std::optional<QString> first
        = MessageBoxes::passwordPrompt(PromptTitle, FirstPrompt, this, MaxPasswordLength);
    // Cancelling either prompt ends the change without a message.
    if (!first)
        return;
    const std::optional<QString> second
        = MessageBoxes::passwordPrompt(PromptTitle, SecondPrompt, this, MaxPasswordLength);
    if (!second)
        return;
    // An empty first entry is refused, and since both must match, so is an empty second one.
    if (first->isEmpty() || *first != *second) {
        MessageBoxes::plain(RefusedText, this);
        return;
    }
    // With no key returned, the password stays as it was.
    const std::optional<std::string> key = passwordKey(*first, this);
    if (!key)
        return;
    // From here on every save, this one and all later ones, is under the new password.
    m_vault.changePassword(m_list, *key);
    if (!m_vault.save(m_list))
        MessageBoxes::plain(QString::fromLocal8Bit(m_vault.writeFailedMessage()), this);
}

// Where no check of the whole password vouched for the one logged in with, the user judges the
// names it reads before the records are re-enciphered. Without a name there is nothing to judge.
bool OptionsDialog::recordsReadRight()
{
    const std::vector<std::string> names = NamesToConfirm(m_list);
    // A check in the header record's notes vouches for the password, and with no names there is
    // nothing to judge; either way the change goes on without asking.
    if (PasswordVerifier::present(m_list.item(0).notes) || names.empty())
        return true;
    QString lines;
    for (const std::string &name : names)
        lines += QStringLiteral("   ") + AnsiText::toDisplay(name) + QStringLiteral("\r\n");
    // A no here ends changePassword before either prompt is shown.
    return MessageBoxes::question(PromptTitle, UncheckedText.arg(lines), this);
}

} // namespace cardrel
