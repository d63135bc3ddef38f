#include "access/LoginDialog.h"
#include "ui_LoginDialog.h"

#include "access/SetupWizard.h"
#include "core/Vault.h"
#include "formsupport/FormLook.h"
#include "formsupport/FormPlacement.h"
#include "formsupport/PasswordKey.h"
#include "formsupport/ProgramEnd.h"
#include "formsupport/TopLevelHandler.h"
#include "formsupport/WaitCursor.h"
#include "platform/MessageBoxes.h"
#include "platform/RestartService.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QShowEvent>

#include <optional>

namespace cardrel {

const QString LoginDialog::EmptyPasswordText
    = QStringLiteral("Please enter a password to log into Cardrel and try again.");
const QString LoginDialog::LockoutText = QStringLiteral(
    "Security Lock Activated!\r\n\r\nYou have exceeded the maximum number of login attempts allowed.\r\n\r\n"
    "Security measures have been taken.");
const QString LoginDialog::LockoutMessage = QStringLiteral("Cardrel Security Lockout");

namespace {

const QString WrongPasswordText = QStringLiteral(
    "Error: The Password you have entered is incorrect.\r\n\r\nFor security reasons, the Cardrel data file is password "
    "protected and can only be opened with the correct password. Its records are enciphered under the access "
    "password and thus can not be read without it.\r\n\r\n");

} // namespace

LoginDialog::LoginDialog(Vault &vault, SettingsStore &settings, ProgramEnd &programEnd, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ui(new Ui::LoginDialog)
    , m_vault(vault)
    , m_settings(settings)
    , m_programEnd(programEnd)
{
    m_ui->setupUi(this);
    setFixedSize(size());
    m_ui->captionBar->setFont(FormLook::font(24, true));
    connect(m_ui->continueButton, &QPushButton::clicked, this, guarded([this] { checkPassword(); }));
    connect(m_ui->exitButton, &QPushButton::clicked, this, guarded([this] { exitProgram(); }));
    prepare();
}

LoginDialog::~LoginDialog() = default;

QString LoginDialog::wrongPasswordText(bool lockout, quint16 triesLeft)
{
    if (!lockout)
        return WrongPasswordText + QStringLiteral("Please try again.");
    return WrongPasswordText + QStringLiteral("You have %1 attempts left.").arg(triesLeft);
}

void LoginDialog::prepare()
{
    if (!QFile::exists(QFile::decodeName(m_vault.dataFilePath.c_str()))) {
        SetupWizard wizard(m_vault, m_programEnd, this);
        wizard.exec();
        if (m_programEnd.requested())
            return;
    }
    if (!m_settings.read(Settings::UseFade))
        m_ui->captionBar->setNumberOfColors(1);
    m_lockout = m_settings.read(Settings::UseLockout);
    if (m_lockout)
        m_triesLeft = AllowedTries;
}

void LoginDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        centreOnScreen(*this);
}

void LoginDialog::checkPassword()
{
    const QString typed = m_ui->passwordBox->text();
    if (typed.isEmpty()) {
        MessageBoxes::errorKind(EmptyPasswordText, this);
        return;
    }
    const std::optional<std::string> key = passwordKey(typed, this);
    if (!key)
        return;
    if (!openVault(*key))
        return;
    // Tried: the password lingers in the box no longer than needed, and a wrong one is typed afresh.
    m_ui->passwordBox->clear();
    if (m_vault.opensWith(*key)) {
        m_vault.accessKey = LockedText(*key);
        accept();
        return;
    }
    wrongPassword();
}

// False, after telling why, when the file is such that no password could open it.
bool LoginDialog::openVault(const std::string &key)
{
    std::optional<WaitCursor> busy;
    // A sealed file's key is derived from the password, the slow step.
    if (RecordTable::isSealedFile(m_vault.dataFilePath))
        busy.emplace();
    const Vault::Opening opening = m_vault.open(key);
    busy.reset();
    const QString problem = QString::fromStdString(Vault::problem(opening, m_vault.dataFilePath));
    switch (opening) {
    case Vault::Opening::Damaged:
    case Vault::Opening::UnknownFormat:
        // A damaged sealed file is no wrong password: it is told as it is, and costs no try.
        MessageBoxes::errorBox(problem, this);
        return false;
    case Vault::Opening::Missing:
        // Reported here, then failing the header check like a wrong password.
        MessageBoxes::errorBox(problem, this);
        return true;
    default:
        // A wrong password fails the header check of the untouched table, and counts as a try. A
        // damaged ordinary file throws, and the top-level handler shows what went wrong.
        return true;
    }
}

void LoginDialog::wrongPassword()
{
    if (m_lockout && --m_triesLeft == 0) {
        MessageBoxes::errorKind(LockoutText, this);
        lockOut();
        endProgram(0);
        return;
    }
    MessageBoxes::errorKind(wrongPasswordText(m_lockout, m_triesLeft), this);
}

void LoginDialog::lockOut()
{
    RestartService::instance().requestRestart(LockoutMessage);
}

void LoginDialog::exitProgram()
{
    endProgram(0);
}

void LoginDialog::reject()
{
    exitProgram();
}

void LoginDialog::endProgram(int status)
{
    m_programEnd.request(status);
    done(QDialog::Rejected);
}

} // namespace cardrel
