#include "controls/GradientCaption.h"

#include <QPainter>

#include <limits>

namespace cardrel {

int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const qint64 product = qint64(number) * numerator;
    qint64 quotient = product / denominator;
    const qint64 remainder = product % denominator;
    if (2 * qAbs(remainder) >= qAbs(qint64(denominator)))
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    if (quotient < std::numeric_limits<int>::min() || quotient > std::numeric_limits<int>::max())
        return -1;
    return int(quotient);
}

GradientCaption::GradientCaption(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(400, 25);
    m_font.setBold(true);
}

void GradientCaption::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    update();
}

// A new colour shows at once; one more repaint is queued for the next pass of the event loop.
void GradientCaption::setBeginColor(ColorValue colour)
{
    m_beginColor = colour;
    repaint();
    update();
}

void GradientCaption::setEndColor(ColorValue colour)
{
    m_endColor = colour;
    repaint();
    update();
}

void GradientCaption::setFillDirection(FillDirection direction)
{
    if (direction == m_fillDirection)
        return;
    m_fillDirection = direction;
    repaint();
    update();
}

void GradientCaption::setNumberOfColors(quint8 count)
{
    m_numberOfColors = count;
    update();
}

// Passing the bar's own font back (captionFont() after changing an attribute) is no change at all.
void GradientCaption::setFont(const QFont &font)
{
    if (&font == &m_font)
        return;
    m_font = font;
    repaint();
}

void GradientCaption::setFontColor(ColorValue colour)
{
    m_fontColor = colour;
}

void GradientCaption::setCaption(const QString &caption)
{
    m_caption = caption;
    repaint();
}

void GradientCaption::setTextTop(int top)
{
    m_textTop = top;
    repaint();
}

void GradientCaption::setTextLeft(int left)
{
    m_textLeft = left;
    repaint();
}

void GradientCaption::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    if (m_numberOfColors > 0)
        painter.drawImage(0, 0, gradientImage());
    drawCaption(painter);
}

// The bands go into an off-screen image first and reach the screen in one copy, so the bar never flickers.
QImage GradientCaption::gradientImage() const
{
    const bool leftToRight = m_fillDirection == fdLeftToRight;
    const QColor start = toQColor(leftToRight ? m_beginColor : m_endColor, palette());
    const QColor finish = toQColor(leftToRight ? m_endColor : m_beginColor, palette());
    const int count = m_numberOfColors;

    QImage image(width(), height(), QImage::Format_RGB32);
    QPainter painter(&image);
    for (int band = 0; band < count; ++band) {
        const int left = mulDiv(band, width(), count);
        const int right = mulDiv(band + 1, width(), count);
        painter.fillRect(left, 0, right - left, height(), QColor(bandColor(band, start, finish)));
    }
    return image;
}

QRgb GradientCaption::bandColor(int band, QColor start, QColor finish) const
{
    const int steps = m_numberOfColors - 1;
    if (steps == 0)
        return start.rgb();
    const auto channel = [band, steps](int from, int to) { return from + mulDiv(band, to - from, steps); };
    return qRgb(channel(start.red(), finish.red()), channel(start.green(), finish.green()),
        channel(start.blue(), finish.blue()));
}

// One line at a fixed top-left corner, ampersands and all: no mnemonics, wrapping or alignment.
void GradientCaption::drawCaption(QPainter &painter) const
{
    if (m_caption.isEmpty() || m_textLeft >= width() || m_textTop >= height())
        return;
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(m_font);
    painter.setPen(toQColor(m_fontColor, palette()));
    painter.drawText(QPoint(m_textLeft, m_textTop + painter.fontMetrics().ascent()), m_caption);
}

} // namespace cardrel
