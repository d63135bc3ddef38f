/*
 * Runs the options dialog: each showing loads five settings and the file's sealed state into check
 * boxes. OK (BitBtn3) seals or unseals the file when the seal box changed and the change was
 * confirmed, then writes all five settings and closes. BitBtn1 changes the access password: it may
 * first ask the user to judge record names as read under the current password, then takes two
 * matching prompts, re-keys the working list through ChangePassword and saves it at once, so a
 * later close with BitBtn4 does not undo it.
 */
#include "access/changeoptions.h"
#include "ui_changeoptions.h"

#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/WorkingList.h"
#include "core/globalFunctions.h"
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

const QString TOptionsfrm::PromptTitle = QStringLiteral("Change Password");
const QString TOptionsfrm::FirstPrompt = QStringLiteral("Please enter NEW password");
const QString TOptionsfrm::SecondPrompt = QStringLiteral("Please re-enter NEW password");
const QString TOptionsfrm::UnsealQuestion = QStringLiteral(
    "Unseal the data file?\r\n\r\nUnsealed, the file is enciphered under the access password alone, which does "
    "not stand up to a determined attacker who has a copy of the file. Unseal it only to open it with a "
    "program that cannot read sealed files.");
const QString TOptionsfrm::RefusedText
    = QStringLiteral("Different or Invalid Passwords entered. The password was NOT updated.");
const QString TOptionsfrm::UncheckedText = QStringLiteral(
    "Only the first nine characters of the access password can be checked on this data file: a password "
    "mistyped after them opens it too, and reads the records garbled. A new password would keep them "
    "garbled for good.\r\n\r\nThe names of the first records, as the password you logged in with reads "
    "them:\r\n\r\n%1\r\nDo these names look right?");

TOptionsfrm::TOptionsfrm(SettingsStore &settings, Vault &vault, WorkingList &list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::TOptionsfrm)
    , m_settings(settings)
    , m_vault(vault)
    , m_list(list)
{
    m_ui->setupUi(this);
    setFixedSize(size());
    setFont(FormLook::font());
    m_ui->Label1->setFont(FormLook::font(11, true));
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    // BitBtn4 only rejects, so changes to the boxes are dropped, while a password already changed
    // stays in force.
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

TOptionsfrm::~TOptionsfrm() = default;

void TOptionsfrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centreOnScreen(*this);
        guarded([this] { FormShow(); })();
    }
}

void TOptionsfrm::FormShow()
{
    m_ui->CheckBox1->setChecked(m_settings.read(Settings::UseFade));
    m_ui->CheckBox2->setChecked(m_settings.read(Settings::CopyPassword));
    m_ui->CheckBox3->setChecked(m_settings.read(Settings::UseAutoSave));
    m_ui->CheckBox4->setChecked(m_settings.read(Settings::UseSounds));
    m_ui->CheckBox5->setChecked(m_settings.read(Settings::UseLockout));
    // The file's own state, not a setting.
    m_ui->sealBox->setChecked(m_vault.table.isSealed());
}

void TOptionsfrm::BitBtn3Click()
{
    const bool sealed = m_ui->sealBox->isChecked();
    // The box is put back to the file's state when nothing changed or the user declines to unseal;
    // sealing asks nothing. Either way the settings below are still written and the dialog is
    // accepted.
    if (sealed == m_vault.table.isSealed()
        || (!sealed && !MessageBoxes::question(windowTitle(), UnsealQuestion, this))) {
        m_ui->sealBox->setChecked(m_vault.table.isSealed());
    } else {
        changeSealing(sealed);
    }
    m_settings.write({ { Settings::CopyPassword, m_ui->CheckBox2->isChecked() },
        { Settings::UseAutoSave, m_ui->CheckBox3->isChecked() }, { Settings::UseSounds, m_ui->CheckBox4->isChecked() },
        { Settings::UseLockout, m_ui->CheckBox5->isChecked() }, { Settings::UseFade, m_ui->CheckBox1->isChecked() } });
    accept();
}

// Seals or unseals the data file and saves it at once, so the file on disk is what the box says.
void TOptionsfrm::changeSealing(bool sealed)
{
    if (sealed) {
        // The wait cursor covers the calibration and the derivation of the seal key from the
        // access key held in the vault.
        const WaitCursor busy;
        m_vault.table.seal(SealKey::derive(m_vault.accessKey.view(), SealKey::calibrate()));
    } else {
        m_vault.table.unseal();
    }
    // A failed save is only reported; the table in memory keeps its new sealing.
    if (!SaveListToFile(m_vault, m_list))
        MessageBoxes::plain(QString::fromLocal8Bit(WriteFailedMessage(m_vault.table.lastWriteError())), this);
}

void TOptionsfrm::BitBtn1Click()
{
    // This check comes first, so a user who doubts the names stops before typing any new password.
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
    // An empty or mismatched pair is refused with RefusedText; nothing has been changed at this
    // point.
    if (first->isEmpty() || *first != *second) {
        MessageBoxes::plain(RefusedText, this);
        return;
    }
    const std::optional<std::string> key = passwordKey(*first, this);
    // passwordKey has already reported the characters it could not encode.
    if (!key)
        return;
    // From here on every save, this one and all later ones, is under the new password.
    ChangePassword(m_vault, m_list, *key);
    // A failed save is only reported; the list stays re-keyed in memory.
    if (!SaveListToFile(m_vault, m_list))
        MessageBoxes::plain(QString::fromLocal8Bit(WriteFailedMessage(m_vault.table.lastWriteError())), this);
}

// Where no check of the whole password vouched for the one logged in with, the user judges the
// names it reads before the records are re-enciphered. Without a name there is nothing to judge.
bool TOptionsfrm::recordsReadRight()
{
    const std::vector<std::string> names = NamesToConfirm(m_list);
    // The verifier is looked for only in the notes of the list's first item, and finding it alone
    // is enough to skip the question.
    if (PasswordVerifier::present(m_list.item(0).notes) || names.empty())
        return true;
    QString lines;
    for (const std::string &name : names)
        lines += QStringLiteral("   ") + AnsiText::toDisplay(name) + QStringLiteral("\r\n");
    return MessageBoxes::question(PromptTitle, UncheckedText.arg(lines), this);
}

} // namespace cardrel
