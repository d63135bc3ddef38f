/*
 * Drives the first-run wizard from one counter, m_step: nextbtnClick raises it and picks the page,
 * and backbtnClick lowers it by two before calling nextbtnClick, so both share one switch. At step
 * 4 the two typed passwords must agree, the key is set on the vault's cipher, and the data file is
 * created with a verifier made from that key; step 5 accepts. Cancelling, or failing to create the
 * file, records an exit status in ProgramEnd and rejects the dialog.
 */
#include "access/welcomefrm.h"
#include "ui_welcomefrm.h"

#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/globalFunctions.h"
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
        // Graphemes are kept whole, so an accent is never split from its letter; "ab" becomes a,
        // zero-width space, b, zero-width space.
        breakable += text.mid(start, characters.position() - start) + QChar(0x200B);
        start = characters.position();
    }
    return breakable;
}

} // namespace

const QString TinitDataFilesfrm::MismatchText
    = QStringLiteral("The Passwords you have entered do not match.\r\n\r\nPlease check the passwords and try again.");

TinitDataFilesfrm::TinitDataFilesfrm(Vault &vault, ProgramEnd &programEnd, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(new Ui::TinitDataFilesfrm)
    , m_vault(vault)
    , m_programEnd(programEnd)
{
    m_ui->setupUi(this);
    setFixedSize(size());
    connect(m_ui->nextbtn, &QPushButton::clicked, this, guarded([this] { nextbtnClick(); }));
    connect(m_ui->backbtn, &QPushButton::clicked, this, guarded([this] { backbtnClick(); }));
    connect(m_ui->cancelbtn, &QPushButton::clicked, this, guarded([this] { cancelbtnClick(); }));
}

TinitDataFilesfrm::~TinitDataFilesfrm() = default;

void TinitDataFilesfrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from a minimised state is not a new showing of the wizard.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
        FormShow();
    }
}

void TinitDataFilesfrm::FormShow()
{
    // Each real showing restarts at step 1, whatever step an earlier showing reached.
    m_step = 0;
    nextbtnClick();
}

void TinitDataFilesfrm::nextbtnClick()
{
    ++m_step;
    switch (m_step) {
    case 1:
        m_ui->backbtn->setEnabled(false);
        showPage(1);
        break;
    case 2:
        showPage(2);
        m_ui->backbtn->setEnabled(true);
        break;
    // A refused password at step 4 lands here again: backbtnClick turns 4 into 2, and nextbtnClick
    // turns that into 3.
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

void TinitDataFilesfrm::backbtnClick()
{
    // From step 2 this yields step 1, which disables Back again; from step 3 it yields step 2.
    m_step -= 2;
    nextbtnClick();
}

void TinitDataFilesfrm::cancelbtnClick()
{
    endProgram(0);
}

void TinitDataFilesfrm::reject()
{
    // Cancel is checked first and answers Esc until the done page disables it; after that Next,
    // the one button still enabled, finishes the wizard.
    for (QPushButton *button : { m_ui->cancelbtn, m_ui->nextbtn, m_ui->backbtn }) {
        if (button->isEnabled()) {
            button->click();
            return;
        }
    }
}

void TinitDataFilesfrm::showPage(int page)
{
    QWidget *const pages[] = { m_ui->Page1, m_ui->Page2, m_ui->Page3, m_ui->Page4 };
    for (int index = 0; index < 4; ++index)
        pages[index]->setVisible(index + 1 == page);
}

void TinitDataFilesfrm::checkAndCreate()
{
    const QString password = m_ui->edtpassword->text();
    if (password.isEmpty() || password != m_ui->edtVerify->text()) {
        MessageBoxes::errorKind(MismatchText, this);
        backbtnClick();
        return;
    }
    const std::optional<std::string> key = passwordKey(password, this);
    if (!key) {
        backbtnClick();
        return;
    }
    // The cipher holds the key before creation, since the new file is written through it.
    m_vault.cipher.setKey(*key);
    // Ending silently here would leave the user without a word on why nothing happened.
    if (!m_vault.table.createDataFile(m_vault.dataFilePath, m_vault.cipher, PasswordVerifier::make(*key))) {
        MessageBoxes::errorKind(QString::fromLocal8Bit(WriteFailedMessage(m_vault.table.lastWriteError())), this);
        // Status 1, DataFileNotCreatedStatus, ends the program instead of returning to the
        // password page.
        endProgram(DataFileNotCreatedStatus);
        return;
    }
    showPage(4);
    m_ui->backbtn->setEnabled(false);
    m_ui->cancelbtn->setEnabled(false);
    m_ui->Label21->setText(breakableAnywhere(password));
    m_ui->Label22->setText(
        breakableAnywhere(QDir::toNativeSeparators(QFile::decodeName(m_vault.dataFilePath.c_str()))));
    growToFit({ m_ui->Label21, m_ui->Label22 });
}

// The page and the wizard grow by what the labels need beyond their room, and what lies below a
// label moves down with it, so that a long password or path is shown whole.
void TinitDataFilesfrm::growToFit(std::initializer_list<QLabel *> labels)
{
    int grown = 0;
    for (QLabel *label : labels) {
        label->ensurePolished();
        // heightForWidth is the wrapped height at the current width; a 40-pixel label whose text
        // needs 70 pushes its lower siblings down 30 and adds 30 to grown.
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
    // The growth summed over both labels lengthens Page4, lowers Panel2 and raises the fixed
    // height by the same amount.
    m_ui->Page4->resize(m_ui->Page4->width(), m_ui->Page4->height() + grown);
    m_ui->Panel2->move(m_ui->Panel2->x(), m_ui->Panel2->y() + grown);
    setFixedSize(width(), height() + grown);
}

void TinitDataFilesfrm::endProgram(int status)
{
    // Only recorded here; the start-up returns it as the exit status once the login has been
    // created.
    m_programEnd.request(status);
    done(QDialog::Rejected);
}

} // namespace cardrel
