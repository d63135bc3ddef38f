/*
 * Animates a 24-pixel magnifying glass around a circle inside the widget. While the timer runs,
 * each 50 ms tick advances the frame and repaints. Once it stops, nothing is drawn and the frame
 * returns to 0.
 */
#include "search/BusyIndicator.h"

#include "formsupport/Pictures.h"

#include <QPainter>
#include <QtMath>

namespace cardrel {

namespace {
constexpr int GlassSize = 24;
constexpr int FrameMs = 50;
} // namespace

BusyIndicator::BusyIndicator(QWidget *parent)
    : QWidget(parent)
{
    m_timer.setInterval(FrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % Frames;
        update();
    });
}

void BusyIndicator::start()
{
    m_timer.start();
    update();
}

void BusyIndicator::stop()
{
    m_timer.stop();
    m_frame = 0;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    if (!active())
        return;
    const qreal angle = 2 * M_PI * m_frame / Frames;
    // Keeps the whole glass inside the shorter side: a 100×60 widget gives (60−24)/2 = 18.
    const qreal radius = (std::min(width(), height()) - GlassSize) / 2.0;
    const QPointF centre = QRectF(rect()).center() + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    QPainter painter(this);
    painter.drawPixmap(centre - QPointF(GlassSize / 2.0, GlassSize / 2.0),
        Pictures::draw(Pictures::Picture::Find, GlassSize, devicePixelRatioF()));
}

} // namespace cardrel
