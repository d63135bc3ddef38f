/*
 * Builds a fixed-size notice dialog that shows the program's picture and a tray picture on a white
 * shape, uses the shared form font and a larger bold heading, and closes with acceptance through
 * its one button. When the box is ticked at that moment, the settings store records that the
 * reminder is not to be shown again.
 */
#include "browser/hidecardrel.h"
#include "ui_hidecardrel.h"

#include "formsupport/FormLook.h"
#include "formsupport/Pictures.h"
#include "formsupport/TopLevelHandler.h"
#include "platform/SettingsStore.h"

namespace cardrel {

TCardrelHiddenfrm::TCardrelHiddenfrm(SettingsStore &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::TCardrelHiddenfrm)
    , m_settings(settings)
{
    m_ui->setupUi(this);
    // The size the form laid out becomes both the minimum and the maximum, so the window cannot be
    // resized.
    setFixedSize(size());
    move(152, 102);
    setFont(FormLook::font());
    m_ui->Label1->setFont(FormLook::font(12, true));
    const qreal ratio = devicePixelRatioF();
    m_ui->Image1->setPixmap(Pictures::draw(Pictures::Picture::Program, 32, ratio));
    m_ui->Image2->setPixmap(Pictures::drawTray(m_ui->Image2->size(), ratio));
    FormLook::fillWith(*m_ui->Shape1, Qt::white);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
}

TCardrelHiddenfrm::~TCardrelHiddenfrm() = default;

void TCardrelHiddenfrm::BitBtn1Click()
{
    // Unticked, nothing is written, so a setting saved earlier stays as it is.
    if (m_ui->dontshow->isChecked())
        m_settings.write(Settings::NoReminder, true);
    accept();
}

} // namespace cardrel
