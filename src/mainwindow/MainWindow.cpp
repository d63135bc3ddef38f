#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "access/OptionsDialog.h"
#include "core/Text.h"
#include "core/Vault.h"
#include "formsupport/EditGuard.h"
#include "formsupport/FormLook.h"
#include "formsupport/Pictures.h"
#include "formsupport/ProgramEnd.h"
#include "formsupport/TopLevelHandler.h"
#include "mainwindow/AboutDialog.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/HideNotice.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/FontCheck.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "platform/Ticker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QScopedValueRollback>
#include <QShowEvent>

namespace cardrel {

const QString MainWindow::FontMissingText
    = QStringLiteral("The font \"Tahoma\" could not be located on your system.\r\n\r\nIt is highly recommended that "
                     "you install the font.");
const QString MainWindow::TrayTip = QStringLiteral("Double-Click to open Cardrel");
const QString MainWindow::CapacityText
    = QStringLiteral("Cardrel keeps at most 300 records, and this file holds 300 already.\r\n\r\n"
                     "Please delete a record you no longer need before adding a new one.");

namespace {

// Stores an edited text; the boxes let through only text that the data file can hold.
void store(std::string &field, const QString &text)
{
    if (std::optional<std::string> fileText = AnsiText::toFile(text))
        field = std::move(*fileText);
}

// Shows the underlined letter of a caption without taking its Alt shortcut.
void showMnemonicOnly(QLabel &label)
{
    const QString text = label.text();
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    label.setTextFormat(Qt::RichText);
    label.setText(text.left(at).toHtmlEscaped() + QLatin1String("<u>") + text.mid(at + 1, 1).toHtmlEscaped()
        + QLatin1String("</u>") + text.mid(at + 2).toHtmlEscaped());
}

} // namespace

MainWindow::MainWindow(Vault &vault, SettingsStore &settings, FontCheck &fonts, ProgramEnd &programEnd, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::MainWindow)
    , m_vault(vault)
    , m_settings(settings)
    , m_fonts(fonts)
    , m_programEnd(programEnd)
    , m_timer(TickerSource::instance().create())
    , m_tray(TraySource::instance().create())
{
    m_ui->setupUi(this);
    // WMGetMinMaxInfo: the window has one size only.
    setFixedSize(size());
    move(73, 79);
    setLook();
    EditGuard::guard(m_ui->nameBox, MaxNameLength);
    EditGuard::guard(m_ui->loginBox);
    EditGuard::guard(m_ui->passwordBox);
    EditGuard::guard(m_ui->notesBox, MaxNotesLength);
    // "&Application or URL" and "&Add a New Record" share their letter; Alt+A belongs to the button.
    showMnemonicOnly(*m_ui->nameLabel);
    setPictures();
    connectHandlers();
    openRecords();
}

MainWindow::~MainWindow()
{
    try {
        endSession();
    } catch (...) {
        showEscapedError(std::current_exception());
    }
}

// Fonts and colours are set on the controls that differ, not through a style sheet: the rest keep
// the desktop's look, and the window is built several times faster.
void MainWindow::setLook()
{
    setFont(FormLook::font());
    // The notes panel leaves the window when it drops down, so it carries the font itself.
    m_ui->notesPanel->setFont(FormLook::font());
    m_ui->captionBar->setFont(FormLook::font(48, true));
    m_ui->dateLabel->setFont(FormLook::font(16, true, "Arial"));
    m_ui->recordsTitle->setFont(FormLook::font(21, false, "Arial"));
    m_ui->openLink->setFont(FormLook::font(12, true));
    for (QWidget *link : { m_ui->optionsLink, m_ui->helpLink, m_ui->aboutLink, m_ui->exitLink, m_ui->hideLink })
        link->setFont(FormLook::font(11, true));
    for (QWidget *label :
        { m_ui->dateLabel, m_ui->recordsTitle, m_ui->nameLabel, m_ui->loginLabel, m_ui->passwordLabel })
        FormLook::setColour(*label, QPalette::WindowText, Qt::white);
    for (QWidget *panel : { m_ui->datePanel, m_ui->linkBar })
        FormLook::fillWith(*panel, Qt::black);
    for (QWidget *line : { m_ui->linkBarLine, m_ui->commandLine })
        FormLook::fillWith(*line, QColor(0xC0, 0xC0, 0xC0));
}

void MainWindow::paintEvent(QPaintEvent *)
{
    // Black behind the controls only: they keep the desktop's own colours.
    QPainter(this).fillRect(rect(), Qt::black);
}

void MainWindow::setPictures()
{
    using Pictures::Picture;
    const qreal ratio = devicePixelRatioF();
    setWindowIcon(Pictures::programIcon());
    m_ui->recordsPicture->setPixmap(Pictures::draw(Picture::Records, 32, ratio));
    m_ui->hidePicture->setPixmap(Pictures::draw(Picture::Hide, 16, ratio));
    m_ui->exitPicture->setPixmap(Pictures::draw(Picture::Exit, 16, ratio));
    const std::pair<QPushButton *, Picture> glyphs[]
        = { { m_ui->addButton, Picture::Add }, { m_ui->deleteButton, Picture::Delete },
              { m_ui->copyButton, Picture::Copy }, { m_ui->findButton, Picture::Find },
              { m_ui->firstButton, Picture::First }, { m_ui->previousButton, Picture::Back },
              { m_ui->nextButton, Picture::Next }, { m_ui->lastButton, Picture::Last } };
    for (const auto &[button, picture] : glyphs) {
        button->setIcon(Pictures::draw(picture, 16, ratio));
        button->setIconSize(QSize(16, 16));
    }
}

void MainWindow::connectHandlers()
{
    const std::pair<QAbstractButton *, void (MainWindow::*)()> buttons[]
        = { { m_ui->firstButton, &MainWindow::showFirstRecord },
              { m_ui->previousButton, &MainWindow::showPreviousRecord },
              { m_ui->nextButton, &MainWindow::showNextRecord }, { m_ui->lastButton, &MainWindow::showLastRecord },
              { m_ui->addButton, &MainWindow::addRecord }, { m_ui->deleteButton, &MainWindow::deleteRecord },
              { m_ui->notesButton, &MainWindow::openNotes }, { m_ui->notesOkButton, &MainWindow::closeNotes },
              { m_ui->copyButton, &MainWindow::copyShownPassword }, { m_ui->findButton, &MainWindow::showFind } };
    for (const auto &[button, handler] : buttons)
        connect(button, &QAbstractButton::clicked, this, guarded([this, handler = handler] { (this->*handler)(); }));
    const std::pair<HyperLabel *, void (MainWindow::*)()> links[]
        = { { m_ui->exitLink, &MainWindow::exitProgram }, { m_ui->exitPicture, &MainWindow::exitProgram },
              { m_ui->hideLink, &MainWindow::hideToTray }, { m_ui->hidePicture, &MainWindow::hideToTray },
              { m_ui->openLink, &MainWindow::openLink }, { m_ui->aboutLink, &MainWindow::showAbout },
              { m_ui->helpLink, &MainWindow::showHelp }, { m_ui->optionsLink, &MainWindow::showOptions } };
    for (const auto &[link, handler] : links)
        connect(link, &HyperLabel::clicked, this, guarded([this, handler = handler] { (this->*handler)(); }));
    connect(m_tray.get(), &TrayIcon::clicked, this,
        [this](TrayIcon::Click click) { guarded([this, click] { trayIconClicked(click); })(); });
    // The desktop session may end while the window is hidden: the records are saved then too, and the
    // icon goes with the program.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::sessionEnding);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { removeTrayIcon(); });
    connect(m_ui->nameBox, &QLineEdit::textChanged, this, guarded([this] { nameEdited(); }));
    connect(m_ui->loginBox, &QLineEdit::textChanged, this, guarded([this] { loginEdited(); }));
    connect(m_ui->passwordBox, &QLineEdit::textChanged, this, guarded([this] { passwordEdited(); }));
    connect(m_ui->notesBox, &QPlainTextEdit::textChanged, this, guarded([this] { notesEdited(); }));
    connect(m_timer.get(), &Ticker::timeout, this, guarded([this] { autosave(); }));
}

void MainWindow::openRecords()
{
    if (!m_fonts.fontAdded())
        MessageBoxes::errorKind(FontMissingText, this);
    m_ui->dateLabel->setText(QLocale().toString(Clock::instance().today(), QStringLiteral("dddd, MMMM d, yyyy")));
    m_settings.recordViewerPath(Paths::executablePath());
    // Without a key the login never ran an attempt; the check below fails on the untouched table.
    if (m_vault.cipher.hasKey() && m_vault.reload() == Vault::Opening::Missing) {
        MessageBoxes::errorBox(
            QString::fromStdString(Vault::problem(Vault::Opening::Missing, m_vault.dataFilePath)), this);
    }
    if (!m_vault.table.headerCheck()) {
        m_programEnd.request(0);
        return;
    }
    m_vault.fill(m_list);
    if (m_list.count() <= 2)
        addRecord();
    showItem(1);
    if (!m_settings.read(Settings::UseFade))
        m_ui->captionBar->setNumberOfColors(1);
    m_created = true;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing counts: coming back from the notification area or a minimised state
    // does not start anything again.
    // Shown again after its final save (brought back as the program ended), the window has more to save.
    m_ended = false;
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        startSession();
    }
}

void MainWindow::startSession()
{
    if (soundsOn())
        SoundPlayer::instance().play(QStringLiteral("SystemStart"), SoundPlayer::Wait::No);
    if (m_settings.read(Settings::UseAutoSave))
        m_timer->start(std::chrono::milliseconds(AutosaveInterval));
}

void MainWindow::endSession()
{
    m_timer->stop();
    removeTrayIcon();
    if (m_created && !m_ended)
        saveList();
    if (soundsOn())
        SoundPlayer::instance().play(QString(), SoundPlayer::Wait::UntilEnd);
    m_fonts.release();
}

bool MainWindow::soundsOn() const
{
    return m_settings.read(Settings::UseSounds);
}

void MainWindow::autosave()
{
    m_timer->stop();
    saveList();
    m_timer->start(std::chrono::milliseconds(AutosaveInterval));
}

void MainWindow::saveList()
{
    if (!m_vault.save(m_list))
        reportWriteFailure();
}

void MainWindow::reportWriteFailure()
{
    const QScopedValueRollback reporting(m_reportingFailure, true);
    MessageBoxes::plain(QString::fromLocal8Bit(m_vault.writeFailedMessage()), this);
}

// Closing the window ends the program, so its records are saved now; a failed save keeps the window
// open unless the session ends anyway.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!finalSave())
        event->ignore();
}

bool MainWindow::endRequested(bool sessionEnding)
{
    m_sessionEnding = m_sessionEnding || sessionEnding;
    // Asked again while the user reads why the save failed: that save decides, knowing now whether
    // the session ends.
    if (m_reportingFailure)
        return false;
    return finalSave();
}

bool MainWindow::finalSave()
{
    if (!m_created || m_vault.save(m_list)) {
        m_ended = true;
        return true;
    }
    if (!m_sessionEnding)
        restoreFromTray();
    reportWriteFailure();
    m_ended = m_sessionEnding;
    return m_ended;
}

void MainWindow::showItem(int index)
{
    m_list.setCurrent(index);
    showCurrentRecord();
}

void MainWindow::showCurrentRecord()
{
    if (!m_list.hasCurrent())
        return;
    const RecordFields item = m_list.current();
    m_ui->nameBox->setText(AnsiText::toDisplay(item.name));
    m_ui->loginBox->setText(AnsiText::toDisplay(item.login));
    m_ui->passwordBox->setText(AnsiText::toDisplay(item.password));
    m_ui->notesBox->setPlainText(EditGuard::memoText(AnsiText::toDisplay(item.notes)));
    setNavigation();
}

void MainWindow::setNavigation()
{
    const int i = m_list.currentIndex();
    const bool first = i == 1;
    const bool last = !first && i >= m_list.count() - 1;
    m_ui->firstButton->setEnabled(!first);
    m_ui->previousButton->setEnabled(!first);
    m_ui->nextButton->setEnabled(!last);
    m_ui->lastButton->setEnabled(!last);
}

void MainWindow::showFirstRecord()
{
    showItem(1);
}

void MainWindow::showPreviousRecord()
{
    if (m_list.currentIndex() > 1)
        showItem(m_list.currentIndex() - 1);
}

void MainWindow::showNextRecord()
{
    if (m_list.currentIndex() < m_list.count() - 1)
        showItem(m_list.currentIndex() + 1);
}

void MainWindow::showLastRecord()
{
    showItem(m_list.count() - 1);
}

void MainWindow::addRecord()
{
    // The list is saved record for record into the table, which has room for 300 of them.
    if (!m_list.append({})) {
        MessageBoxes::plain(CapacityText, this);
        return;
    }
    showItem(m_list.count() - 1);
}

void MainWindow::deleteRecord()
{
    m_list.removeCurrent();
    if (m_list.count() <= 2)
        addRecord();
    showItem(m_list.count() - 1);
}

void MainWindow::nameEdited()
{
    editChanged(&RecordFields::name, *m_ui->nameBox);
    if (m_list.hasCurrent())
        m_ui->openLink->setVisible(IsURL(m_list.current().name));
}

void MainWindow::loginEdited()
{
    editChanged(&RecordFields::login, *m_ui->loginBox);
}

void MainWindow::passwordEdited()
{
    editChanged(&RecordFields::password, *m_ui->passwordBox);
}

// Showing an item sets the boxes, and so runs these handlers: a field is written only when its box
// really holds another text, so that merely showing a record never changes it.
void MainWindow::editChanged(std::string RecordFields::*field, const QLineEdit &box)
{
    if (!m_list.hasCurrent())
        return;
    std::string &text = m_list.current().*field;
    if (box.text() != AnsiText::toDisplay(text))
        store(text, box.text());
}

void MainWindow::notesEdited()
{
    if (!m_list.hasCurrent())
        return;
    const QString memo = m_ui->notesBox->toPlainText();
    std::string &notes = m_list.current().notes;
    if (memo != EditGuard::memoText(AnsiText::toDisplay(notes)))
        store(notes, EditGuard::fieldText(memo));
}

void MainWindow::openNotes()
{
    m_ui->notesPanel->Open(m_ui->notesButton);
}

void MainWindow::closeNotes()
{
    m_ui->notesPanel->Close();
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::openLink()
{
    if (m_settings.read(Settings::CopyPassword))
        copyPassword();
    m_ui->linkOpener->setURL(m_ui->nameBox->text());
    m_ui->linkOpener->click();
}

void MainWindow::copyShownPassword()
{
    m_ui->passwordBox->selectAll();
    copyPassword();
    m_ui->passwordBox->setCursorPosition(0);
}

// The whole password, as the edit box's copy command puts a selection: an empty one leaves the
// clipboard as it was.
void MainWindow::copyPassword()
{
    if (!m_ui->passwordBox->text().isEmpty())
        m_copiedPassword.copy(m_ui->passwordBox->text());
}

void MainWindow::hideToTray()
{
    // The notice runs an event loop of its own, in which a minimise must not start a second hiding.
    const QScopedValueRollback hiding(m_hiding, true);
    // Without a notification area there would be no way back: the window only minimises then.
    if (!m_tray->isAvailable()) {
        showMinimized();
        return;
    }
    if (!m_settings.read(Settings::NoReminder)) {
        HideNotice notice(m_settings, this);
        notice.exec();
    }
    if (addTrayIcon())
        hide();
    else
        showMinimized();
}

// True when the icon is really on the desktop; a refused icon is taken away again.
bool MainWindow::addTrayIcon()
{
    m_tray->show(Pictures::programIcon(), TrayTip);
    if (m_tray->isShown())
        return true;
    removeTrayIcon();
    return false;
}

void MainWindow::removeTrayIcon()
{
    m_tray->hide();
}

bool MainWindow::hiddenToTray() const
{
    return !isVisible() && m_tray->isShown();
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Taken up once the minimise has settled: the desktop may still be reporting the state it left.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_hiding)
        QMetaObject::invokeMethod(this, guarded([this] { hideWhenMinimized(); }), Qt::QueuedConnection);
}

void MainWindow::hideWhenMinimized()
{
    // Where there is no notification area the window stays minimised, in reach on the taskbar.
    if (!isMinimized() || !m_tray->isAvailable() || m_hiding)
        return;
    // Back from the minimised state first, so that the notice has a window to stand over.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    hideToTray();
}

void MainWindow::trayIconClicked(TrayIcon::Click click)
{
    if (click == TrayIcon::Click::DoubleClick || click == TrayIcon::Click::RightPress)
        restoreFromTray();
}

void MainWindow::restoreFromTray()
{
    if (!isVisible())
        forgetMinimisedMapping();
    showNormal();
    raise();
    activateWindow();
    removeTrayIcon();
}

// A minimise that the window manager undid leaves the window asking X to map it minimised, so the
// next show would come up minimised and be hidden again, notice and all. Passing the hidden window
// through another state has Qt ask for a normal mapping again.
void MainWindow::forgetMinimisedMapping()
{
    setWindowState(Qt::WindowMaximized);
    setWindowState(Qt::WindowNoState);
}

void MainWindow::sessionEnding(QSessionManager &)
{
    if (m_created)
        guarded([this] { saveList(); })();
    removeTrayIcon();
}

void MainWindow::showAbout()
{
    AboutDialog about(this);
    about.exec();
}

void MainWindow::showOptions()
{
    OptionsDialog options(m_settings, m_vault, m_list, this);
    options.exec();
}

void MainWindow::showFind()
{
    if (m_find)
        m_find->exec();
}

void MainWindow::showHelp()
{
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->showContents(Paths::helpFilePath(), QFile::decodeName(m_vault.dataFilePath.c_str()));
}

} // namespace cardrel
