#include "formsupport/Pictures.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace cardrel::Pictures {

namespace {

// The caption bar's red and white, silver, a dark grey for outlines, and gold as the one accent.
const QColor Red(0xD0, 0x00, 0x00);
const QColor White(0xFF, 0xFF, 0xFF);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor DarkGrey(0x40, 0x40, 0x40);
const QColor Gold(0xE0, 0xB0, 0x00);

// The classic grey desktop panel the tray picture shows, with its shadow edge, and a grey for other programs'
// status icons that keeps them behind the program's own.
const QColor PanelFace(0xD4, 0xD0, 0xC8);
const QColor PanelShadow(0x80, 0x80, 0x80);
const QColor StatusGrey(0x70, 0x70, 0x70);

// A picture is drawn on a square grid of cells; at the picture's natural size one cell is one pixel,
// so edges placed on whole cells fall on pixel edges and stay crisp.
struct Canvas {
    QPainter &painter;
    qreal outline; // in cells

    // Shapes filled with one colour inside a dark ring: pale shapes stay visible on a light button face
    // and the fill itself carries them on black. The ring lies outside the shapes, and all rings are
    // drawn before any fill, so shapes given together read as one.
    void outlined(std::initializer_list<QPainterPath> shapes, const QColor &colour) const
    {
        painter.setPen(QPen(DarkGrey, 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (const QPainterPath &shape : shapes)
            painter.drawPath(shape);
        plain(shapes, colour);
    }

    // Details inside a shape that already has its ring.
    void plain(std::initializer_list<QPainterPath> shapes, const QColor &colour) const
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const QPainterPath &shape : shapes)
            painter.drawPath(shape);
    }
};

QPainterPath box(qreal x, qreal y, qreal width, qreal height, qreal radius = 0)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, width, height), radius, radius);
    return path;
}

// A box rounded at the top corners only, for a band along the top of a rounded box.
QPainterPath band(const QRectF &rect, qreal radius)
{
    const qreal diameter = 2 * radius;
    QPainterPath path(rect.bottomLeft());
    path.arcTo(QRectF(rect.left(), rect.top(), diameter, diameter), 180, -90);
    path.arcTo(QRectF(rect.right() - diameter, rect.top(), diameter, diameter), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

QPainterPath disc(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A disc with a round hole through it.
QPainterPath ring(QPointF centre, qreal outer, qreal inner)
{
    QPainterPath path = disc(centre, outer);
    path.addEllipse(centre, inner, inner);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    return path;
}

// The area a pen of the given width would cover, so that a line can be outlined like any other shape.
QPainterPath stroked(const QPainterPath &line, qreal width, Qt::PenCapStyle cap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPainterPath segment(QPointF from, QPointF to, qreal width, Qt::PenCapStyle cap = Qt::FlatCap)
{
    QPainterPath line(from);
    line.lineTo(to);
    return stroked(line, width, cap);
}

// A white card under a band of red, the look of the program's own windows.
void card(const Canvas &canvas, const QRectF &rect, qreal bandHeight, const QColor &face = White)
{
    constexpr qreal radius = 1.5;
    canvas.outlined({ box(rect.x(), rect.y(), rect.width(), rect.height(), radius) }, face);
    canvas.plain({ band(QRectF(rect.x(), rect.y(), rect.width(), bandHeight), radius) }, Red);
}

// A triangle pointing left, its upright side on a whole column.
QPainterPath leftTriangle(qreal tip, qreal base)
{
    return polygon({ { tip, 8 }, { base, 3 }, { base, 13 } });
}

// Next and Last are Back and First turned around on their 16-cell grid, so that the pairs cannot drift apart.
void mirrored(const Canvas &canvas, void (*paint)(const Canvas &))
{
    canvas.painter.save();
    canvas.painter.translate(16, 0);
    canvas.painter.scale(-1, 1);
    paint(canvas);
    canvas.painter.restore();
}

void key(const Canvas &canvas)
{
    canvas.outlined({ ring({ 24, 24.5 }, 5.5, 2), box(8, 23, 12, 3), box(9, 26, 2, 3), box(13, 26, 2, 2) }, Gold);
}

void drawRecords(const Canvas &canvas)
{
    card(canvas, QRectF(10, 2, 20, 13), 4, Silver);
    card(canvas, QRectF(6, 5, 20, 13), 4, Silver);
    card(canvas, QRectF(2, 8, 20, 13), 4);
    canvas.plain({ box(5, 15, 10, 2), box(5, 18, 6, 1) }, Silver);
    key(canvas);
}

void drawExit(const Canvas &canvas)
{
    QPainterPath arc;
    const QRectF circle(3, 3.5, 10, 10);
    arc.arcMoveTo(circle, 125);
    arc.arcTo(circle, 125, 290);
    canvas.outlined({ stroked(arc, 2, Qt::RoundCap), segment({ 8, 2 }, { 8, 8 }, 2, Qt::RoundCap) }, Red);
}

void drawHide(const Canvas &canvas)
{
    card(canvas, QRectF(2, 1, 12, 8), 3);
    canvas.outlined({ box(2, 12, 12, 3, 1) }, Silver);
    canvas.outlined({ box(7, 5, 2, 4), polygon({ { 4, 8 }, { 12, 8 }, { 8, 12 } }) }, Gold);
}

void recordCard(const Canvas &canvas)
{
    card(canvas, QRectF(1, 2, 12, 9), 3);
}

void drawAdd(const Canvas &canvas)
{
    recordCard(canvas);
    canvas.outlined({ box(7, 10, 8, 2), box(10, 7, 2, 8) }, Gold);
}

void drawDelete(const Canvas &canvas)
{
    recordCard(canvas);
    canvas.outlined({ segment({ 8, 8 }, { 14, 14 }, 2.5), segment({ 14, 8 }, { 8, 14 }, 2.5) }, Red);
}

void drawCopy(const Canvas &canvas)
{
    canvas.outlined({ box(2, 2, 12, 13, 1.5) }, Red);
    canvas.plain({ box(3, 4, 10, 10) }, White);
    canvas.plain({ disc({ 5, 9 }, 1), disc({ 8, 9 }, 1), disc({ 11, 9 }, 1) }, DarkGrey);
    canvas.outlined({ box(5, 1, 6, 3, 1) }, Silver);
}

void drawFind(const Canvas &canvas)
{
    canvas.outlined({ segment({ 9, 9 }, { 13, 13 }, 3, Qt::RoundCap) }, Red);
    canvas.outlined({ disc({ 6, 6 }, 5) }, Silver);
    canvas.outlined({ disc({ 6, 6 }, 2.5) }, White);
}

void drawFirst(const Canvas &canvas)
{
    canvas.outlined({ box(3, 3, 2, 10), leftTriangle(6, 13) }, Red);
}

void drawBack(const Canvas &canvas)
{
    canvas.outlined({ leftTriangle(4, 11) }, Red);
}

void drawNext(const Canvas &canvas)
{
    mirrored(canvas, drawBack);
}

void drawLast(const Canvas &canvas)
{
    mirrored(canvas, drawFirst);
}

void drawProgram(const Canvas &canvas)
{
    canvas.outlined({ box(1, 3, 14, 10, 2) }, Red);
    canvas.plain({ disc({ 8, 6.5 }, 2.5), polygon({ { 7, 8 }, { 9, 8 }, { 10, 11 }, { 6, 11 } }) }, White);
}

struct Recipe {
    int cells; // across the grid the picture is drawn on
    void (*paint)(const Canvas &);
};

Recipe recipe(Picture picture)
{
    switch (picture) {
    case Picture::Records:
        return { 32, drawRecords };
    case Picture::Exit:
        return { 16, drawExit };
    case Picture::Hide:
        return { 16, drawHide };
    case Picture::Add:
        return { 16, drawAdd };
    case Picture::Delete:
        return { 16, drawDelete };
    case Picture::Copy:
        return { 16, drawCopy };
    case Picture::Find:
        return { 16, drawFind };
    case Picture::First:
        return { 16, drawFirst };
    case Picture::Back:
        return { 16, drawBack };
    case Picture::Next:
        return { 16, drawNext };
    case Picture::Last:
        return { 16, drawLast };
    case Picture::Program:
        return { 16, drawProgram };
    }
    return { 16, drawProgram }; // a value cast from outside the enumeration still gets a picture
}

// One pixel up to 32 pixels, then growing with the picture so that a large icon is not drawn in hairlines.
qreal outlineWidth(int size)
{
    return qMax(1, qRound(size / 32.0));
}

qreal usableRatio(qreal ratio)
{
    return ratio > 0 && qIsFinite(ratio) ? ratio : 1.0;
}

// An image of size * ratio device pixels, null when the size is empty or more than memory or QImage can hold.
QImage blankImage(QSize size, qreal ratio, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const qreal width = size.width() * ratio;
    const qreal height = size.height() * ratio;
    constexpr qreal largest = std::numeric_limits<int>::max();
    if (width >= largest || height >= largest)
        return {};
    return QImage(qMax(1, qRound(width)), qMax(1, qRound(height)), format);
}

QPixmap toPixmap(const QImage &image, qreal ratio)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The tray picture is laid out on the notice's 132 x 27 grid, one cell to a pixel there.
constexpr QSize TrayCells(132, 27);
const QRectF TrayWell(16, 3, 114, 22);
const QRectF ProgramSlot(54, 6, 16, 16); // centred on column 62, where the notice's line comes down
const QRectF ProgramHighlight = ProgramSlot.adjusted(-1, -1, 1, 1);

// A box edged one cell wide, one colour along the top and left and another along the bottom and right:
// light over dark stands out of the panel, dark over light is pressed into it.
void bevel(QPainter &painter, const QRectF &rect, const QColor &topLeft, const QColor &bottomRight)
{
    painter.fillRect(rect, bottomRight);
    painter.fillRect(rect.adjusted(0, 0, -1, -1), topLeft);
    painter.fillRect(rect.adjusted(1, 1, -1, -1), PanelFace);
}

// A 16-cell picture drawn with its grid's corner at the given cell.
void placed(QPainter &painter, QPointF corner, void (*paint)(const Canvas &))
{
    painter.save();
    painter.translate(corner);
    paint(Canvas { painter, 1 });
    painter.restore();
}

void drawSpeaker(const Canvas &canvas)
{
    QPainterPath waves;
    for (const qreal radius : { 3.0, 6.0 }) {
        const QRectF circle(8 - radius, 8 - radius, 2 * radius, 2 * radius);
        waves.arcMoveTo(circle, -45);
        waves.arcTo(circle, -45, 90);
    }
    canvas.plain(
        { box(2, 6, 3, 4), polygon({ { 5, 6 }, { 8, 3 }, { 8, 13 }, { 5, 10 } }), stroked(waves, 2, Qt::FlatCap) },
        StatusGrey);
}

// Signal bars rising to the right.
void drawNetwork(const Canvas &canvas)
{
    canvas.plain({ box(2, 11, 2, 3), box(5, 8, 2, 6), box(8, 5, 2, 9), box(11, 2, 2, 12) }, StatusGrey);
}

// The program's own icon, drawn by draw() at the size it would have on a panel of this scale and placed on
// whole device pixels so that it stays exactly as sharp as everywhere else.
void trayIcon(QPainter &painter, QSize size, qreal ratio)
{
    const qreal scale = qMin(qreal(size.width()) / TrayCells.width(), qreal(size.height()) / TrayCells.height());
    const QPixmap icon = draw(Picture::Program, qRound(ProgramSlot.width() * scale), ratio);
    const QPointF centre = painter.transform().map(ProgramSlot.center());
    const QPoint corner(qRound(centre.x() - icon.width() / 2.0), qRound(centre.y() - icon.height() / 2.0));
    painter.save();
    painter.resetTransform();
    painter.drawPixmap(QRect(corner, icon.size()), icon);
    painter.restore();
}

// Centred in what the well has right of the icon, on whole cells so that the digits stay crisp.
void clock(QPainter &painter)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif); // another sans-serif face where Tahoma is missing
    font.setPixelSize(11);
    const QString time = QStringLiteral("12:00");
    const QRectF area(
        ProgramHighlight.right(), TrayWell.top(), TrayWell.right() - 1 - ProgramHighlight.right(), TrayWell.height());
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(time);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(
        QPointF(qRound(area.center().x() - ink.center().x()), qRound(area.center().y() - ink.center().y())), time);
}

void paintTray(QPainter &painter, QSize size, qreal ratio)
{
    // The panel runs on past both sides of the picture, so its ends are not edged.
    bevel(painter, QRectF(QPointF(-1, 0), TrayCells + QSize(2, 0)), White, PanelShadow);
    bevel(painter, TrayWell, PanelShadow, White);
    placed(painter, { 19, ProgramSlot.top() }, drawSpeaker);
    placed(painter, { 36, ProgramSlot.top() }, drawNetwork);
    painter.setPen(Qt::NoPen);
    painter.setBrush(White);
    painter.drawRoundedRect(ProgramHighlight, 3, 3);
    trayIcon(painter, size, ratio);
    clock(painter);
}

} // namespace

QPixmap draw(Picture picture, int size, qreal devicePixelRatio)
{
    const qreal ratio = usableRatio(devicePixelRatio);
    QImage image = blankImage(QSize(size, size), ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    const Recipe chosen = recipe(picture);
    const qreal scale = qreal(image.width()) / chosen.cells;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        chosen.paint(Canvas { painter, outlineWidth(size) * ratio / scale });
    }
    return toPixmap(image, ratio);
}

QPixmap drawTray(QSize size, qreal devicePixelRatio)
{
    const qreal ratio = usableRatio(devicePixelRatio);
    QImage image = blankImage(size, ratio, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(qreal(image.width()) / TrayCells.width(), qreal(image.height()) / TrayCells.height());
        paintTray(painter, size, ratio);
    }
    return toPixmap(image, ratio);
}

namespace {

// Draws the program icon at whatever size it is asked for, when it is asked for: making the icon
// costs nothing at start-up, and every size is drawn sharp rather than scaled.
class ProgramIconEngine final : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const int size = std::min(rect.width(), rect.height());
        const QPixmap picture = draw(Picture::Program, size, painter->device()->devicePixelRatioF());
        painter->drawPixmap(QRect(rect.topLeft(), QSize(size, size)), picture);
    }

    // Square, as drawn: QIcon::paint() aligns the icon within its rectangle by this, and widgets lay out by it.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return { side, side };
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return draw(Picture::Program, std::min(size.width(), size.height()));
    }

    QIconEngine *clone() const override { return new ProgramIconEngine; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return { { 16, 16 }, { 24, 24 }, { 32, 32 }, { 48, 48 }, { 64, 64 }, { 128, 128 }, { 256, 256 } };
    }
};

} // namespace

QIcon programIcon()
{
    return QIcon(new ProgramIconEngine);
}

} // namespace cardrel::Pictures
