/*
 * Runs the first-run wizard, whose single counter m_step drives every move: Next adds one, and
 * Back subtracts two before stepping forward, so both go through nextStep's switch. Step 4 checks
 * the typed password, has the vault create the data file from its key and shows the done page;
 * step 5 accepts. Cancel and a failed creation end the program through ProgramEnd, and Esc is
 * passed to one of the buttons.
 */
#include "access/SetupWizard.h"
#include "ui_SetupWizard.h"

#include "core/Vault.h"
#include "formsupport/FormPlacement.h"
#include "formsupport/PasswordKey.h"
#include "formsupport/ProgramEnd.h"
#include "formsupport/TopLevelHandler.h"
#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QShowEvent>
#include <QTextBoundaryFinder>

namespace cardrel {

namespace {

// A password or a path has no spaces to wrap at: a zero-width space after each character lets the
// label break the line anywhere.
QString breakableAnywhere(const QString &text)
{
    QString breakable;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (characters.toNextBoundary() != -1) {
        // Each grapheme is kept whole, so a letter and its combining mark are never split; "ab"
        // becomes a, zero-width space, b, zero-width space.
        breakable += text.mid(start, characters.position() - start) + QChar(0x200B);
        start = characters.position();
    }
    return breakable;
}

} // namespace

const QString SetupWizard::MismatchText
    = QStringLiteral("The Passwords you have entered do not match.\r\n\r\nPlease check the passwords and try again.");

SetupWizard::SetupWizard(Vault &vault, ProgramEnd &programEnd, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(new Ui::SetupWizard)
    , m_vault(vault)
    , m_programEnd(programEnd)
{
    m_ui->setupUi(this);
    setFixedSize(size());
    connect(m_ui->nextButton, &QPushButton::clicked, this, guarded([this] { nextStep(); }));
    connect(m_ui->backButton, &QPushButton::clicked, this, guarded([this] { previousStep(); }));
    connect(m_ui->cancelButton, &QPushButton::clicked, this, guarded([this] { cancelWizard(); }));
}

SetupWizard::~SetupWizard() = default;

void SetupWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from a minimised state is not a new showing of the wizard.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
        // Every real showing starts over at the welcome page.
        startWizard();
    }
}

void SetupWizard::startWizard()
{
    m_step = 0;
    nextStep();
}

void SetupWizard::nextStep()
{
    ++m_step;
    switch (m_step) {
    case 1:
        m_ui->backButton->setEnabled(false);
        showPage(1);
        break;
    case 2:
        showPage(2);
        m_ui->backButton->setEnabled(true);
        break;
    // A refused password at step 4 comes back here: previousStep takes 4 to 2, and nextStep raises
    // it to 3, so the password page shows again.
    case 3:
        showPage(3);
        break;
    case 4:
        checkAndCreate();
        break;
    case 5:
        accept();
        break;
    default:
        break;
    }
}

void SetupWizard::previousStep()
{
    // Minus two, then plus one: from step 3 this gives 2, the second introduction page; from step
    // 2 it gives 1, where Back is disabled again.
    m_step -= 2;
    nextStep();
}

void SetupWizard::cancelWizard()
{
    endProgram(0);
}

void SetupWizard::reject()
{
    // Order matters: Cancel answers Esc until the done page disables it together with Back; after
    // that Esc presses Next, which finishes the wizard.
    for (QPushButton *button : { m_ui->cancelButton, m_ui->nextButton, m_ui->backButton }) {
        if (button->isEnabled()) {
            button->click();
            return;
        }
    }
}

void SetupWizard::showPage(int page)
{
    QWidget *const pages[] = { m_ui->welcomePage, m_ui->aboutPage, m_ui->passwordPage, m_ui->donePage };
    for (int index = 0; index < 4; ++index)
        pages[index]->setVisible(index + 1 == page);
}

void SetupWizard::checkAndCreate()
{
    const QString password = m_ui->passwordBox->text();
    // An empty password is refused with the same mismatch message as two that differ.
    if (password.isEmpty() || password != m_ui->verifyBox->text()) {
        MessageBoxes::errorKind(MismatchText, this);
        previousStep();
        return;
    }
    const std::optional<std::string> key = passwordKey(password, this);
    if (!key) {
        previousStep();
        return;
    }
    // Ending silently here would leave the user without a word on why nothing happened.
    if (!m_vault.create(*key)) {
        MessageBoxes::errorKind(QString::fromLocal8Bit(m_vault.writeFailedMessage()), this);
        // A failed creation ends the program with status 1 instead of going back to the password
        // page.
        endProgram(DataFileNotCreatedStatus);
        return;
    }
    showPage(4);
    m_ui->backButton->setEnabled(false);
    m_ui->cancelButton->setEnabled(false);
    m_ui->shownPassword->setText(breakableAnywhere(password));
    m_ui->shownDataFile->setText(
        breakableAnywhere(QDir::toNativeSeparators(QFile::decodeName(m_vault.dataFilePath.c_str()))));
    growToFit({ m_ui->shownPassword, m_ui->shownDataFile });
}

// The page and the wizard grow by what the labels need beyond their room, and what lies below a
// label moves down with it, so that a long password or path is shown whole.
void SetupWizard::growToFit(std::initializer_list<QLabel *> labels)
{
    int grown = 0;
    for (QLabel *label : labels) {
        label->ensurePolished();
        // heightForWidth gives the wrapped height at the label's current width; a 40-pixel label
        // whose text needs 70 moves its lower siblings down by 30 and adds 30 to grown.
        const int more = label->heightForWidth(label->width()) - label->height();
        if (more <= 0)
            continue;
        for (QWidget *below : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (below->y() > label->y())
                below->move(below->x(), below->y() + more);
        }
        label->resize(label->width(), label->height() + more);
        grown += more;
    }
    m_ui->donePage->resize(m_ui->donePage->width(), m_ui->donePage->height() + grown);
    m_ui->buttonBar->move(m_ui->buttonBar->x(), m_ui->buttonBar->y() + grown);
    setFixedSize(width(), height() + grown);
}

void SetupWizard::endProgram(int status)
{
    // The status is only recorded here; the start-up returns it as the exit status once the login
    // has been created.
    m_programEnd.request(status);
    done(QDialog::Rejected);
}

} // namespace cardrel
