/*
 * Sets up the About dialog from its form at a fixed size and place. It recolours the banner, shows
 * the version and draws the program icon and the banner's end disc at the window's pixel ratio.
 * Its button closes the dialog as accepted.
 */
#include "browser/About.h"
#include "ui_About.h"

#include "core/Version.h"
#include "formsupport/FormLook.h"
#include "formsupport/Pictures.h"

#include <QPainter>

namespace cardrel {

namespace {

// The black disc that rounds off the banner's right end.
QPixmap disc(QSize size, qreal ratio)
{
    // Sized in device pixels and then marked with the ratio, so a 20×20 label at ratio 2 gets a
    // sharp 40×40 pixmap.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // Transparent, so the corners outside the disc keep what lies behind the label.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace

TAboutfrm::TAboutfrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::TAboutfrm)
{
    m_ui->setupUi(this);
    // The form's own size becomes the only size the dialog can take.
    setFixedSize(size());
    move(128, 106);
    setFont(FormLook::font());
    const qreal ratio = devicePixelRatioF();
    FormLook::setColour(*m_ui->Panel1, QPalette::Window, Qt::black);
    m_ui->Image1->setPixmap(Pictures::draw(Pictures::Picture::Program, 32, ratio));
    m_ui->Label1->setFont(FormLook::font(19, true));
    FormLook::setColour(*m_ui->Label1, QPalette::WindowText, Qt::white);
    m_ui->Shape1->setPixmap(disc(m_ui->Shape1->size(), ratio));
    m_ui->Label2->setText(QStringLiteral("Version %1").arg(QLatin1StringView(Version.data(), Version.size())));
    FormLook::setColour(*m_ui->Label2, QPalette::WindowText, Qt::gray);
    FormLook::setColour(*m_ui->Label3, QPalette::WindowText, Qt::black);
    connect(m_ui->SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutfrm::~TAboutfrm() = default;

} // namespace cardrel
