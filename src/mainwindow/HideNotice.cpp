/*
 * Sets up the notice shown before hiding to the notification area, at a fixed size and place, with
 * the program picture, a drawn tray picture and its white pointer line. The OK button runs confirm
 * through guarded, which records the never-show choice before accepting.
 */
#include "mainwindow/HideNotice.h"
#include "ui_HideNotice.h"

#include "formsupport/FormLook.h"
#include "formsupport/Pictures.h"
#include "formsupport/TopLevelHandler.h"
#include "platform/SettingsStore.h"

namespace cardrel {

HideNotice::HideNotice(SettingsStore &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::HideNotice)
    , m_settings(settings)
{
    m_ui->setupUi(this);
    setFixedSize(size());
    move(152, 102);
    setFont(FormLook::font());
    m_ui->titleLabel->setFont(FormLook::font(12, true));
    const qreal ratio = devicePixelRatioF();
    m_ui->programPicture->setPixmap(Pictures::draw(Pictures::Picture::Program, 32, ratio));
    m_ui->trayPicture->setPixmap(Pictures::drawTray(m_ui->trayPicture->size(), ratio));
    FormLook::fillWith(*m_ui->pointerLine, Qt::white);
    connect(m_ui->okButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
}

HideNotice::~HideNotice() = default;

void HideNotice::confirm()
{
    if (m_ui->neverShowBox->isChecked())
        m_settings.write(Settings::NoReminder, true);
    accept();
}

} // namespace cardrel
