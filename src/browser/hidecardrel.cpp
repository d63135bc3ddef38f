#include "browser/hidecardrel.h"
#include "ui_hidecardrel.h"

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
    setFixedSize(size());
    move(152, 102);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    QFont heading = tahoma;
    heading.setPixelSize(12);
    heading.setBold(true);
    m_ui->Label1->setFont(heading);
    const qreal ratio = devicePixelRatioF();
    m_ui->Image1->setPixmap(Pictures::draw(Pictures::Picture::Program, 32, ratio));
    m_ui->Image2->setPixmap(Pictures::drawTray(m_ui->Image2->size(), ratio));
    m_ui->Shape1->setAutoFillBackground(true);
    QPalette white = m_ui->Shape1->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_ui->Shape1->setPalette(white);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
}

TCardrelHiddenfrm::~TCardrelHiddenfrm() = default;

void TCardrelHiddenfrm::BitBtn1Click()
{
    if (m_ui->dontshow->isChecked())
        m_settings.write(Settings::NoReminder, true);
    accept();
}

} // namespace cardrel
