#include "browser/About.h"
#include "ui_About.h"

#include "formsupport/Pictures.h"

#include <QPainter>

namespace cardrel {

namespace {

QFont tahoma(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void setColour(QWidget &widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// The black disc that rounds off the banner's right end.
QPixmap disc(QSize size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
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
    setFixedSize(size());
    move(128, 106);
    setFont(tahoma(11));
    const qreal ratio = devicePixelRatioF();
    setColour(*m_ui->Panel1, QPalette::Window, Qt::black);
    m_ui->Image1->setPixmap(Pictures::draw(Pictures::Picture::Program, 32, ratio));
    m_ui->Label1->setFont(tahoma(19, true));
    setColour(*m_ui->Label1, QPalette::WindowText, Qt::white);
    m_ui->Shape1->setPixmap(disc(m_ui->Shape1->size(), ratio));
    setColour(*m_ui->Label2, QPalette::WindowText, Qt::gray);
    setColour(*m_ui->Label3, QPalette::WindowText, Qt::black);
    connect(m_ui->SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutfrm::~TAboutfrm() = default;

} // namespace cardrel
