/*
 * Builds the about dialog from its designer form at a fixed size and place, then dresses the
 * banner: a black title bar with the program picture, a white bold title, a drawn black disc at
 * its end, and the version text taken from Version.
 */
#include "mainwindow/AboutDialog.h"
#include "ui_AboutDialog.h"

#include "core/Version.h"
#include "formsupport/FormLook.h"
#include "formsupport/Pictures.h"

#include <QPainter>

namespace cardrel {

namespace {

// The black disc that rounds off the banner's right end.
QPixmap disc(QSize size, qreal ratio)
{
    // The pixmap is allocated in device pixels and tagged with the ratio so the disc stays sharp
    // on dense screens. It is filled transparent first so that only the round disc shows against
    // the banner.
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

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::AboutDialog)
{
    m_ui->setupUi(this);
    // Freezes the size the form was laid out at, so the dialog cannot be resized.
    setFixedSize(size());
    move(128, 106);
    setFont(FormLook::font());
    const qreal ratio = devicePixelRatioF();
    FormLook::setColour(*m_ui->titleBar, QPalette::Window, Qt::black);
    m_ui->programPicture->setPixmap(Pictures::draw(Pictures::Picture::Program, 32, ratio));
    m_ui->titleLabel->setFont(FormLook::font(19, true));
    FormLook::setColour(*m_ui->titleLabel, QPalette::WindowText, Qt::white);
    m_ui->titleDisc->setPixmap(disc(m_ui->titleDisc->size(), ratio));
    m_ui->versionLabel->setText(QStringLiteral("Version %1").arg(QLatin1StringView(Version.data(), Version.size())));
    FormLook::setColour(*m_ui->versionLabel, QPalette::WindowText, Qt::gray);
    FormLook::setColour(*m_ui->descriptionText, QPalette::WindowText, Qt::black);
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;

} // namespace cardrel
