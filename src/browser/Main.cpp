#include "browser/Main.h"
#include "ui_Main.h"

#include "access/changeoptions.h"
#include "browser/About.h"
#include "browser/HelpWindow.h"
#include "browser/hidecardrel.h"
#include "core/Vault.h"
#include "core/globalFunctions.h"
#include "formsupport/FormLook.h"
#include "formsupport/Pictures.h"
#include "formsupport/ProgramEnd.h"
#include "formsupport/TopLevelHandler.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/EditGuard.h"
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

const QString TMainfrm::FontMissingText
    = QStringLiteral("The font \"Tahoma\" could not be located on your system.\r\n\r\nIt is highly recommended that "
                     "you install the font.");
const QString TMainfrm::TrayTip = QStringLiteral("Double-Click to open Cardrel");
const QString TMainfrm::CapacityText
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

TMainfrm::TMainfrm(Vault &vault, SettingsStore &settings, FontCheck &fonts, ProgramEnd &programEnd, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::TMainfrm)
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
    EditGuard::guard(m_ui->url, MaxNameLength);
    EditGuard::guard(m_ui->login);
    EditGuard::guard(m_ui->password);
    EditGuard::guard(m_ui->notes, MaxNotesLength);
    // "&Application or URL" and "&Add a New Record" share their letter; Alt+A belongs to the button.
    showMnemonicOnly(*m_ui->Label7);
    setPictures();
    connectHandlers();
    FormCreate();
}

TMainfrm::~TMainfrm()
{
    try {
        FormDestroy();
    } catch (...) {
        showEscapedError(std::current_exception());
    }
}

// Fonts and colours are set on the controls that differ, not through a style sheet: the rest keep
// the desktop's look, and the window is built several times faster.
void TMainfrm::setLook()
{
    setFont(FormLook::font());
    // The notes panel leaves the window when it drops down, so it carries the font itself.
    m_ui->ExplorerPopup2->setFont(FormLook::font());
    m_ui->NetGradient1->setFont(FormLook::font(48, true));
    m_ui->lblDate->setFont(FormLook::font(16, true, "Arial"));
    m_ui->Label6->setFont(FormLook::font(21, false, "Arial"));
    m_ui->openURLbtn->setFont(FormLook::font(12, true));
    for (QWidget *link : { m_ui->HyperLabel1, m_ui->Helpbtn, m_ui->aboutbtn, m_ui->Exitbtn, m_ui->Hidebtn })
        link->setFont(FormLook::font(11, true));
    for (QWidget *label : { m_ui->lblDate, m_ui->Label6, m_ui->Label7, m_ui->Label8, m_ui->Label9 })
        FormLook::setColour(*label, QPalette::WindowText, Qt::white);
    for (QWidget *panel : { m_ui->Panel1, m_ui->Panel2 })
        FormLook::fillWith(*panel, Qt::black);
    for (QWidget *line : { m_ui->Shape1, m_ui->Shape2 })
        FormLook::fillWith(*line, QColor(0xC0, 0xC0, 0xC0));
}

void TMainfrm::paintEvent(QPaintEvent *)
{
    // Black behind the controls only: they keep the desktop's own colours.
    QPainter(this).fillRect(rect(), Qt::black);
}

void TMainfrm::setPictures()
{
    using Pictures::Picture;
    const qreal ratio = devicePixelRatioF();
    setWindowIcon(Pictures::programIcon());
    m_ui->Image2->setPixmap(Pictures::draw(Picture::Records, 32, ratio));
    m_ui->Image3->setPixmap(Pictures::draw(Picture::Hide, 16, ratio));
    m_ui->Image4->setPixmap(Pictures::draw(Picture::Exit, 16, ratio));
    const std::pair<QPushButton *, Picture> glyphs[]
        = { { m_ui->Addbtn, Picture::Add }, { m_ui->Deletebtn, Picture::Delete }, { m_ui->Copybtn, Picture::Copy },
              { m_ui->Findbtn, Picture::Find }, { m_ui->FirstRecordbtn, Picture::First },
              { m_ui->BackBtn, Picture::Back }, { m_ui->Nextbtn, Picture::Next }, { m_ui->Lastbtn, Picture::Last } };
    for (const auto &[button, picture] : glyphs) {
        button->setIcon(Pictures::draw(picture, 16, ratio));
        button->setIconSize(QSize(16, 16));
    }
}

void TMainfrm::connectHandlers()
{
    const std::pair<QAbstractButton *, void (TMainfrm::*)()> buttons[]
        = { { m_ui->FirstRecordbtn, &TMainfrm::FirstRecordbtnClick }, { m_ui->BackBtn, &TMainfrm::BackBtnClick },
              { m_ui->Nextbtn, &TMainfrm::NextbtnClick }, { m_ui->Lastbtn, &TMainfrm::LastbtnClick },
              { m_ui->Addbtn, &TMainfrm::AddbtnClick }, { m_ui->Deletebtn, &TMainfrm::DeletebtnClick },
              { m_ui->SpeedButton1, &TMainfrm::SpeedButton1Click },
              { m_ui->SpeedButton2, &TMainfrm::SpeedButton2Click }, { m_ui->Copybtn, &TMainfrm::CopybtnClick },
              { m_ui->Findbtn, &TMainfrm::FindbtnClick } };
    for (const auto &[button, handler] : buttons)
        connect(button, &QAbstractButton::clicked, this, guarded([this, handler = handler] { (this->*handler)(); }));
    const std::pair<THyperLabel *, void (TMainfrm::*)()> links[]
        = { { m_ui->Exitbtn, &TMainfrm::ExitbtnClick }, { m_ui->Image4, &TMainfrm::ExitbtnClick },
              { m_ui->Hidebtn, &TMainfrm::HidebtnClick }, { m_ui->Image3, &TMainfrm::HidebtnClick },
              { m_ui->openURLbtn, &TMainfrm::openURLbtnClick }, { m_ui->aboutbtn, &TMainfrm::aboutbtnClick },
              { m_ui->Helpbtn, &TMainfrm::HelpbtnClick }, { m_ui->HyperLabel1, &TMainfrm::HyperLabel1Click } };
    for (const auto &[link, handler] : links)
        connect(link, &THyperLabel::clicked, this, guarded([this, handler = handler] { (this->*handler)(); }));
    connect(m_tray.get(), &TrayIcon::clicked, this,
        [this](TrayIcon::Click click) { guarded([this, click] { WMTrayNotify(click); })(); });
    // The desktop session may end while the window is hidden: the records are saved then too, and the
    // icon goes with the program.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TMainfrm::sessionEnding);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { RemoveTrayIcon(); });
    connect(m_ui->url, &QLineEdit::textChanged, this, guarded([this] { urlChange(); }));
    connect(m_ui->login, &QLineEdit::textChanged, this, guarded([this] { loginChange(); }));
    connect(m_ui->password, &QLineEdit::textChanged, this, guarded([this] { passwordChange(); }));
    connect(m_ui->notes, &QPlainTextEdit::textChanged, this, guarded([this] { notesChange(); }));
    connect(m_timer.get(), &Ticker::timeout, this, guarded([this] { Timer1Timer(); }));
}

void TMainfrm::FormCreate()
{
    if (!m_fonts.fontAdded())
        MessageBoxes::errorKind(FontMissingText, this);
    m_ui->lblDate->setText(QLocale().toString(Clock::instance().today(), QStringLiteral("dddd, MMMM d, yyyy")));
    m_settings.recordViewerPath(Paths::executablePath());
    // Without a key the login never ran an attempt; the check below fails on the untouched table.
    if (m_vault.cipher.hasKey()) {
        m_vault.table.loadDataFile(m_vault.dataFilePath, m_vault.cipher,
            [this](const std::string &message) { MessageBoxes::errorBox(QString::fromStdString(message), this); });
    }
    if (!m_vault.table.headerCheck()) {
        m_programEnd.request(0);
        return;
    }
    FillListFromTable(m_vault.table, m_list);
    if (m_list.count() <= 2)
        AddbtnClick();
    showItem(1);
    if (!m_settings.read(Settings::UseFade))
        m_ui->NetGradient1->setNumberOfColors(1);
    m_created = true;
}

void TMainfrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing counts: coming back from the notification area or a minimised state
    // does not start anything again.
    // Shown again after its final save (brought back as the program ended), the window has more to save.
    m_ended = false;
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

void TMainfrm::FormShow()
{
    if (soundsOn())
        SoundPlayer::instance().play(QStringLiteral("SystemStart"), SoundPlayer::Wait::No);
    if (m_settings.read(Settings::UseAutoSave))
        m_timer->start(std::chrono::milliseconds(AutosaveInterval));
}

void TMainfrm::FormDestroy()
{
    m_timer->stop();
    RemoveTrayIcon();
    if (m_created && !m_ended)
        saveList();
    if (soundsOn())
        SoundPlayer::instance().play(QString(), SoundPlayer::Wait::UntilEnd);
    m_fonts.release();
}

bool TMainfrm::soundsOn() const
{
    return m_settings.read(Settings::UseSounds);
}

void TMainfrm::Timer1Timer()
{
    m_timer->stop();
    saveList();
    m_timer->start(std::chrono::milliseconds(AutosaveInterval));
}

void TMainfrm::saveList()
{
    if (!SaveListToFile(m_vault, m_list))
        reportWriteFailure();
}

void TMainfrm::reportWriteFailure()
{
    const QScopedValueRollback reporting(m_reportingFailure, true);
    MessageBoxes::plain(QString::fromLocal8Bit(WriteFailedMessage(m_vault.table.lastWriteError())), this);
}

// Closing the window ends the program, so its records are saved now; a failed save keeps the window
// open unless the session ends anyway.
void TMainfrm::closeEvent(QCloseEvent *event)
{
    if (!finalSave())
        event->ignore();
}

bool TMainfrm::endRequested(bool sessionEnding)
{
    m_sessionEnding = m_sessionEnding || sessionEnding;
    // Asked again while the user reads why the save failed: that save decides, knowing now whether
    // the session ends.
    if (m_reportingFailure)
        return false;
    return finalSave();
}

bool TMainfrm::finalSave()
{
    if (!m_created || SaveListToFile(m_vault, m_list)) {
        m_ended = true;
        return true;
    }
    if (!m_sessionEnding)
        RestoreFromTray();
    reportWriteFailure();
    m_ended = m_sessionEnding;
    return m_ended;
}

void TMainfrm::showItem(int index)
{
    m_list.setCurrent(index);
    tempListArrayClick();
}

void TMainfrm::tempListArrayClick()
{
    if (!m_list.hasCurrent())
        return;
    const RecordFields item = m_list.current();
    m_ui->url->setText(AnsiText::toDisplay(item.name));
    m_ui->login->setText(AnsiText::toDisplay(item.login));
    m_ui->password->setText(AnsiText::toDisplay(item.password));
    m_ui->notes->setPlainText(EditGuard::memoText(AnsiText::toDisplay(item.notes)));
    setNavigation();
}

void TMainfrm::setNavigation()
{
    const int i = m_list.currentIndex();
    const bool first = i == 1;
    const bool last = !first && i >= m_list.count() - 1;
    m_ui->FirstRecordbtn->setEnabled(!first);
    m_ui->BackBtn->setEnabled(!first);
    m_ui->Nextbtn->setEnabled(!last);
    m_ui->Lastbtn->setEnabled(!last);
}

void TMainfrm::FirstRecordbtnClick()
{
    showItem(1);
}

void TMainfrm::BackBtnClick()
{
    if (m_list.currentIndex() > 1)
        showItem(m_list.currentIndex() - 1);
}

void TMainfrm::NextbtnClick()
{
    if (m_list.currentIndex() < m_list.count() - 1)
        showItem(m_list.currentIndex() + 1);
}

void TMainfrm::LastbtnClick()
{
    showItem(m_list.count() - 1);
}

void TMainfrm::AddbtnClick()
{
    // The list is saved record for record into the table, which has room for 300 of them.
    if (!m_list.append({})) {
        MessageBoxes::plain(CapacityText, this);
        return;
    }
    showItem(m_list.count() - 1);
}

void TMainfrm::DeletebtnClick()
{
    m_list.removeCurrent();
    if (m_list.count() <= 2)
        AddbtnClick();
    showItem(m_list.count() - 1);
}

void TMainfrm::urlChange()
{
    editChanged(&RecordFields::name, *m_ui->url);
    if (m_list.hasCurrent())
        m_ui->openURLbtn->setVisible(IsURL(m_list.current().name));
}

void TMainfrm::loginChange()
{
    editChanged(&RecordFields::login, *m_ui->login);
}

void TMainfrm::passwordChange()
{
    editChanged(&RecordFields::password, *m_ui->password);
}

// Showing an item sets the boxes, and so runs these handlers: a field is written only when its box
// really holds another text, so that merely showing a record never changes it.
void TMainfrm::editChanged(std::string RecordFields::*field, const QLineEdit &box)
{
    if (!m_list.hasCurrent())
        return;
    std::string &text = m_list.current().*field;
    if (box.text() != AnsiText::toDisplay(text))
        store(text, box.text());
}

void TMainfrm::notesChange()
{
    if (!m_list.hasCurrent())
        return;
    const QString memo = m_ui->notes->toPlainText();
    std::string &notes = m_list.current().notes;
    if (memo != EditGuard::memoText(AnsiText::toDisplay(notes)))
        store(notes, EditGuard::fieldText(memo));
}

void TMainfrm::SpeedButton1Click()
{
    m_ui->ExplorerPopup2->Open(m_ui->SpeedButton1);
}

void TMainfrm::SpeedButton2Click()
{
    m_ui->ExplorerPopup2->Close();
}

void TMainfrm::ExitbtnClick()
{
    close();
}

void TMainfrm::openURLbtnClick()
{
    if (m_settings.read(Settings::CopyPassword))
        copyPassword();
    m_ui->UrlLabel1->setURL(m_ui->url->text());
    m_ui->UrlLabel1->click();
}

void TMainfrm::CopybtnClick()
{
    m_ui->password->selectAll();
    copyPassword();
    m_ui->password->setCursorPosition(0);
}

// The whole password, as the edit box's copy command puts a selection: an empty one leaves the
// clipboard as it was.
void TMainfrm::copyPassword()
{
    if (!m_ui->password->text().isEmpty())
        m_copiedPassword.copy(m_ui->password->text());
}

void TMainfrm::HidebtnClick()
{
    // The notice runs an event loop of its own, in which a minimise must not start a second hiding.
    const QScopedValueRollback hiding(m_hiding, true);
    // Without a notification area there would be no way back: the window only minimises then.
    if (!m_tray->isAvailable()) {
        showMinimized();
        return;
    }
    if (!m_settings.read(Settings::NoReminder)) {
        TCardrelHiddenfrm notice(m_settings, this);
        notice.exec();
    }
    if (AddTrayIcon())
        hide();
    else
        showMinimized();
}

// True when the icon is really on the desktop; a refused icon is taken away again.
bool TMainfrm::AddTrayIcon()
{
    m_tray->show(Pictures::programIcon(), TrayTip);
    if (m_tray->isShown())
        return true;
    RemoveTrayIcon();
    return false;
}

void TMainfrm::RemoveTrayIcon()
{
    m_tray->hide();
}

bool TMainfrm::hiddenToTray() const
{
    return !isVisible() && m_tray->isShown();
}

void TMainfrm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Taken up once the minimise has settled: the desktop may still be reporting the state it left.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_hiding)
        QMetaObject::invokeMethod(this, guarded([this] { AppMinimize(); }), Qt::QueuedConnection);
}

void TMainfrm::AppMinimize()
{
    // Where there is no notification area the window stays minimised, in reach on the taskbar.
    if (!isMinimized() || !m_tray->isAvailable() || m_hiding)
        return;
    // Back from the minimised state first, so that the notice has a window to stand over.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    HidebtnClick();
}

void TMainfrm::WMTrayNotify(TrayIcon::Click click)
{
    if (click == TrayIcon::Click::DoubleClick || click == TrayIcon::Click::RightPress)
        RestoreFromTray();
}

void TMainfrm::RestoreFromTray()
{
    if (!isVisible())
        forgetMinimisedMapping();
    showNormal();
    raise();
    activateWindow();
    RemoveTrayIcon();
}

// A minimise that the window manager undid leaves the window asking X to map it minimised, so the
// next show would come up minimised and be hidden again, notice and all. Passing the hidden window
// through another state has Qt ask for a normal mapping again.
void TMainfrm::forgetMinimisedMapping()
{
    setWindowState(Qt::WindowMaximized);
    setWindowState(Qt::WindowNoState);
}

void TMainfrm::sessionEnding(QSessionManager &)
{
    if (m_created)
        guarded([this] { saveList(); })();
    RemoveTrayIcon();
}

void TMainfrm::aboutbtnClick()
{
    TAboutfrm about(this);
    about.exec();
}

void TMainfrm::HyperLabel1Click()
{
    TOptionsfrm options(m_settings, m_vault, m_list, this);
    options.exec();
}

void TMainfrm::FindbtnClick()
{
    if (m_find)
        m_find->exec();
}

void TMainfrm::HelpbtnClick()
{
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->showContents(Paths::helpFilePath(), QFile::decodeName(m_vault.dataFilePath.c_str()));
}

} // namespace cardrel
