/*
 * Exercises GradientCaption, a widget that paints a banded horizontal colour gradient with an
 * optional caption. The tests cover its rounding helper mulDiv, its defaults and named properties,
 * the pixels it renders, and the paints each property write causes. Rendering tests grab the
 * widget into an image and read the top row column by column with columns(). Repaint tests show
 * the widget, flush pending paints, then count further paint events with PaintCounter.
 */
#include "controls/GradientCaption.h"

#include <QApplication>
#include <QTest>

#include <limits>
#include <memory>

using namespace cardrel;

// Lets FillDirection travel in QVariant, so it can be a data column read by QFETCH and a value in
// writeEffects.
Q_DECLARE_METATYPE(GradientCaption::FillDirection)

namespace {

// ColorValue keeps red in the low byte, so Red renders as qRgb(255, 0, 0), as bandsOfTheExamples
// confirms.
constexpr ColorValue Red = 0x0000FF;
constexpr ColorValue White = 0xFFFFFF;
constexpr ColorValue Black = 0x000000;

// Counts the paints a widget receives, whether sent at once or after the event loop ran.
class PaintCounter : public QObject {
public:
    // The filter is installed on construction, so paints before this point are never counted.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets each paint still reach the widget.
        return false;
    }
};

QImage render(GradientCaption &bar)
{
    // A zero-width or zero-height bar yields a null image here, as emptySizeDrawsNothing expects.
    return bar.grab().toImage();
}

// The colour of each column along the top row.
QList<QRgb> columns(const QImage &image)
{
    QList<QRgb> row;
    for (int x = 0; x < image.width(); ++x)
        row.append(image.pixel(x, 0) | 0xFF000000u);
    return row;
}

void flushPaints()
{
    // Delivers queued events such as update requests, then lets the loop handle what they produce,
    // so deferred paints land before the count is checked.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestGradientCaption : public QObject {
    Q_OBJECT

private slots:
    void mulDivRoundsHalvesAwayFromZero_data();
    void mulDivRoundsHalvesAwayFromZero();

    void startsWithTheBannerDefaults();
    void publishedPropertiesReachTheFields();

    void bandsOfTheExamples_data();
    void bandsOfTheExamples();
    void mainWindowBarHas64Bands();
    void systemColourFollowsTheThemeAtTheNextPaint();
    void zeroBandsLeaveTheSurfaceUntouched();
    void emptySizeDrawsNothing();

    void captionDrawnWithOwnFontAtItsCorner();
    void ampersandIsDrawnAsItIs();

    void writeEffects_data();
    void writeEffects();
    void fontAttributeChangeAloneDoesNotRepaint();
};

void TestGradientCaption::mulDivRoundsHalvesAwayFromZero_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    constexpr int intMax = std::numeric_limits<int>::max();
    // Results round to the nearest integer with halves away from zero, and the sign comes from all
    // three arguments together: 1*5/2 = 2.5 gives 3, while -1*5/2, 5*-1/2 and 5*1/-2 all give -3.
    QTest::newRow("exact") << 6 << 10 << 3 << 20;
    QTest::newRow("below half rounds down") << 1 << 10 << 4 << 3;
    QTest::newRow("half rounds up") << 1 << 5 << 2 << 3;
    QTest::newRow("above half rounds up") << 3 << 10 << 4 << 8;
    QTest::newRow("negative half rounds away") << -1 << 5 << 2 << -3;
    QTest::newRow("negative numerator half") << 5 << -1 << 2 << -3;
    QTest::newRow("negative divisor half") << 5 << 1 << -2 << -3;
    QTest::newRow("two negatives half") << -5 << 1 << -2 << 3;
    QTest::newRow("negative below half") << 1 << -10 << 4 << -3;
    QTest::newRow("negative colour step") << 1 << -255 << 3 << -85;
    // These are the colour steps of mainWindowBarHas64Bands: 10*255/63 = 40.48 gives 40, and
    // 11*255/63 = 44.52 gives 45.
    QTest::newRow("band 10 of 64") << 10 << 255 << 63 << 40;
    QTest::newRow("band 11 of 64") << 11 << 255 << 63 << 45;
    // 65536*65536 = 2^32 overflows int, so the product must be formed wider before dividing by 4
    // to reach 2^30.
    QTest::newRow("64-bit product") << 65536 << 65536 << 4 << 1073741824;
    QTest::newRow("largest values") << intMax << intMax << intMax << intMax;
    // 2^32/2 = 2^31 does not fit in int, and a zero divisor has no result; both report -1.
    QTest::newRow("result too large") << 65536 << 65536 << 2 << -1;
    QTest::newRow("zero divisor") << 7 << 3 << 0 << -1;
}

void TestGradientCaption::mulDivRoundsHalvesAwayFromZero()
{
    QFETCH(int, number);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(mulDiv(number, numerator, denominator), expected);
}

void TestGradientCaption::startsWithTheBannerDefaults()
{
    GradientCaption bar;
    QCOMPARE(bar.size(), QSize(400, 25));
    QCOMPARE(bar.focusPolicy(), Qt::NoFocus);
    QCOMPARE(bar.fillDirection(), GradientCaption::fdLeftToRight);
    QCOMPARE(bar.beginColor(), 0x808080u);
    QCOMPARE(bar.endColor(), 0x8000000Fu);
    QCOMPARE(bar.autoSize(), false);
    QCOMPARE(bar.numberOfColors(), quint8(255));
    QVERIFY(bar.captionFont().bold());
    // The caption font keeps the application default family but is bold.
    QCOMPARE(bar.captionFont().family(), QFont().family());
    QCOMPARE(bar.caption(), QStringLiteral("TNetGradient"));
    QCOMPARE(bar.textTop(), 5);
    QCOMPARE(bar.textLeft(), 12);
}

void TestGradientCaption::publishedPropertiesReachTheFields()
{
    GradientCaption bar;
    const QFont baseFont = bar.font();
    QFont captionFont(QStringLiteral("Serif"), 20);
    captionFont.setItalic(true);

    // Writes use the names the forms use, with the enum given by its key string. setProperty
    // returns true only for a declared property, so each write must reach one.
    QVERIFY(bar.setProperty("NumberOfColors", 4));
    QVERIFY(bar.setProperty("FillDirection", "fdRightToLeft"));
    QVERIFY(bar.setProperty("BeginColor", 0x8000000Fu));
    QVERIFY(bar.setProperty("EndColor", Red));
    QVERIFY(bar.setProperty("AutoSize", true));
    QVERIFY(bar.setProperty("Font", captionFont));
    QVERIFY(bar.setProperty("FontColor", White));
    QVERIFY(bar.setProperty("Caption", "Cardrel"));
    QVERIFY(bar.setProperty("TextTop", -3));
    QVERIFY(bar.setProperty("TextLeft", 40));

    QCOMPARE(bar.numberOfColors(), quint8(4));
    QCOMPARE(bar.fillDirection(), GradientCaption::fdRightToLeft);
    QCOMPARE(bar.property("BeginColor").toUInt(), 0x8000000Fu);
    QCOMPARE(bar.property("EndColor").toUInt(), Red);
    QCOMPARE(bar.property("AutoSize").toBool(), true);
    QCOMPARE(bar.property("Font").value<QFont>(), captionFont);
    QCOMPARE(bar.property("FontColor").toUInt(), White);
    QCOMPARE(bar.property("Caption").toString(), QStringLiteral("Cardrel"));
    QCOMPARE(bar.property("TextTop").toInt(), -3);
    QCOMPARE(bar.property("TextLeft").toInt(), 40);
    // AutoSize alone does not resize the bar, and the Font property changes only the caption font,
    // leaving the widget's own font as it was.
    QCOMPARE(bar.size(), QSize(400, 25));
    QCOMPARE(bar.font(), baseFont);
}

void TestGradientCaption::bandsOfTheExamples_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bands");
    QTest::addColumn<GradientCaption::FillDirection>("direction");
    QTest::addColumn<ColorValue>("begin");
    QTest::addColumn<ColorValue>("end");
    QTest::addColumn<QList<QRgb>>("expected");

    const QRgb red = qRgb(255, 0, 0);
    const QRgb pink = qRgb(255, 85, 85);
    const QRgb paler = qRgb(255, 170, 170);
    const QRgb white = qRgb(255, 255, 255);
    // With 10 columns and 4 bands, the band edges fall at k*10/4 rounded: 0, 3, 5, 8 and 10. The
    // widths are therefore 3, 2, 3, 2. Band k has green and blue k*255/3, which gives 0, 85, 170
    // and 255.
    QTest::newRow("4 bands left to right")
        << 10 << 4 << GradientCaption::fdLeftToRight << Red << White
        << QList<QRgb> { red, red, red, pink, pink, paler, paler, paler, white, white };
    // Right to left mirrors the columns, so the begin colour sits at the right edge.
    QTest::newRow("4 bands right to left")
        << 10 << 4 << GradientCaption::fdRightToLeft << Red << White
        << QList<QRgb> { white, white, white, paler, paler, pink, pink, pink, red, red };
    // Three columns for five bands gives edges 0, 1, 1, 2, 2, 3, so bands 1 and 3 get no column.
    // The columns show bands 0, 2 and 4, with grey k*100/4 = 0, 50 and 100.
    QTest::newRow("fewer pixels than bands") << 3 << 5 << GradientCaption::fdLeftToRight << Black << 0x646464u
                                             << QList<QRgb> { qRgb(0, 0, 0), qRgb(50, 50, 50), qRgb(100, 100, 100) };
    // A single band takes only the colour of the side it starts from.
    QTest::newRow("one band shows the begin colour")
        << 5 << 1 << GradientCaption::fdLeftToRight << Red << White << QList<QRgb>(5, red);
    QTest::newRow("one band right to left shows the end colour")
        << 5 << 1 << GradientCaption::fdRightToLeft << Red << White << QList<QRgb>(5, white);
    // A falling channel steps by a negative amount: k*-255/3 gives 0, -85, -170 and -255, added to
    // 255.
    QTest::newRow("falling colour") << 4 << 4 << GradientCaption::fdLeftToRight << White << Black
                                    << QList<QRgb> { white, qRgb(170, 170, 170), qRgb(85, 85, 85), qRgb(0, 0, 0) };
}

void TestGradientCaption::bandsOfTheExamples()
{
    QFETCH(int, width);
    QFETCH(int, bands);
    QFETCH(GradientCaption::FillDirection, direction);
    QFETCH(ColorValue, begin);
    QFETCH(ColorValue, end);
    QFETCH(QList<QRgb>, expected);

    GradientCaption bar;
    // An empty caption keeps text pixels out of the columns being compared.
    bar.setCaption(QString());
    bar.resize(width, 3);
    bar.setNumberOfColors(quint8(bands));
    bar.setFillDirection(direction);
    bar.setBeginColor(begin);
    bar.setEndColor(end);
    const QImage image = render(bar);
    QCOMPARE(columns(image), expected);
    // The bottom row matches the top row, so each band fills the full height.
    QCOMPARE(image.pixel(width - 1, 2), image.pixel(width - 1, 0));
}

void TestGradientCaption::mainWindowBarHas64Bands()
{
    GradientCaption bar;
    bar.setCaption(QString());
    bar.resize(487, 2);
    bar.setNumberOfColors(64);
    bar.setBeginColor(Red);
    bar.setEndColor(White);

    QList<int> widths;
    QList<int> greens;
    QRgb previous = 0;
    // Each run of equal colour counts as one band, and every new band must keep red at 255 with
    // equal green and blue.
    for (const QRgb colour : columns(render(bar))) {
        if (widths.isEmpty() || colour != previous) {
            widths.append(0);
            greens.append(qGreen(colour));
            QCOMPARE(qRed(colour), 255);
            QCOMPARE(qBlue(colour), qGreen(colour));
        }
        ++widths.last();
        previous = colour;
    }
    // 487 columns into 64 bands: 39 bands of 8 plus 25 of 7 make 487. The first edges fall at 7.6,
    // rounded to 8, and 15.2, rounded to 15.
    QCOMPARE(widths.size(), 64);
    QCOMPARE(widths.count(8), 39);
    QCOMPARE(widths.count(7), 25);
    QCOMPARE(widths.mid(0, 3), (QList<int> { 8, 7, 8 }));
    QCOMPARE(greens.mid(0, 13), (QList<int> { 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 45, 49 }));
    QCOMPARE(greens.last(), 255);
    // Green rises by 255 over 63 steps of 4 or 5. Since 63*4 = 252, exactly three steps must be 5.
    int fives = 0;
    for (qsizetype band = 1; band < greens.size(); ++band) {
        const int step = greens[band] - greens[band - 1];
        QVERIFY2(step == 4 || step == 5, qPrintable(QString::number(band)));
        fives += step == 5 ? 1 : 0;
    }
    QCOMPARE(fives, 3);
}

void TestGradientCaption::systemColourFollowsTheThemeAtTheNextPaint()
{
    const QPalette original = QApplication::palette();
    GradientCaption bar;
    bar.setCaption(QString());
    bar.resize(6, 2);
    bar.setNumberOfColors(1);
    bar.setFillDirection(GradientCaption::fdRightToLeft);
    // A single band drawn right to left shows only the end colour, here a system colour.
    bar.setEndColor(SysColor::BtnFace);

    QPalette theme = original;
    theme.setColor(QPalette::Button, QColor(10, 20, 30));
    QApplication::setPalette(theme);
    // Lets the palette change reach the widget before it renders.
    QCoreApplication::processEvents();
    // The system colour is looked up at paint time, so each new Button colour appears at the next
    // render without EndColor being written again.
    QCOMPARE(QColor(render(bar).pixel(3, 1)), QColor(10, 20, 30));
    theme.setColor(QPalette::Button, QColor(200, 190, 180));
    QApplication::setPalette(theme);
    QCoreApplication::processEvents();
    QCOMPARE(QColor(render(bar).pixel(3, 1)), QColor(200, 190, 180));
    // Restores the palette so later tests start from the original theme.
    QApplication::setPalette(original);
}

// A bar with no bands must neither divide by zero nor paint garbage: what lay below stays.
void TestGradientCaption::zeroBandsLeaveTheSurfaceUntouched()
{
    GradientCaption bar;
    bar.setCaption(QString());
    bar.resize(8, 4);
    bar.setNumberOfColors(0);
    QImage surface(8, 4, QImage::Format_RGB32);
    surface.fill(Qt::green);
    // render() paints over the existing surface rather than a fresh image, so every pixel the bar
    // leaves alone stays green.
    bar.render(&surface, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(columns(surface), QList<QRgb>(8, qRgb(0, 255, 0)));
}

void TestGradientCaption::emptySizeDrawsNothing()
{
    GradientCaption bar;
    bar.resize(0, 25);
    // Either dimension at zero gives a null image.
    QVERIFY(render(bar).isNull());
    bar.resize(40, 0);
    QVERIFY(render(bar).isNull());
}

void TestGradientCaption::captionDrawnWithOwnFontAtItsCorner()
{
    GradientCaption bar;
    bar.resize(200, 60);
    bar.setNumberOfColors(1);
    bar.setBeginColor(Black);
    bar.setFontColor(White);
    QFont big = bar.captionFont();
    big.setPixelSize(30);
    bar.setFont(big);
    bar.setTextLeft(20);
    bar.setTextTop(10);
    bar.setCaption(QStringLiteral("HH"));

    const QImage image = render(bar);
    // Takes the bounding box of every pixel brighter than mid grey, which is the white text on the
    // black band.
    QRect inked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 128)
                inked |= QRect(x, y, 1, 1);
    QVERIFY(!inked.isEmpty());
    // Allows a few pixels past TextLeft for the glyph's side bearing.
    QVERIFY2(inked.left() >= 20 && inked.left() <= 24, qPrintable(QString::number(inked.left())));
    // The ink must start below TextTop by no more than half the ascent, so TextTop places the top
    // of the text rather than its baseline.
    QVERIFY2(inked.top() >= 10 && inked.top() <= 10 + QFontMetrics(big).ascent() / 2,
        qPrintable(QString::number(inked.top())));
    // An H at 30 pixels stands well over 15 pixels tall, which proves the larger caption font was
    // used.
    QVERIFY(inked.height() >= 15);

    bar.setCaption(QString());
    // With the caption cleared, the same spot is black, so the ink came from the text.
    QCOMPARE(render(bar).pixel(inked.center()), qRgb(0, 0, 0));
}

// With mnemonics a lone ampersand would vanish; the bar draws it like any other character.
void TestGradientCaption::ampersandIsDrawnAsItIs()
{
    GradientCaption bar;
    bar.resize(100, 30);
    bar.setNumberOfColors(1);
    bar.setBeginColor(Black);
    bar.setFontColor(White);
    bar.setCaption(QString());
    const QImage blank = render(bar);
    bar.setCaption(QStringLiteral("&"));
    // A lone ampersand leaves visible ink.
    QVERIFY(render(bar) != blank);
    bar.setCaption(QStringLiteral("&&"));
    const QImage two = render(bar);
    bar.setCaption(QStringLiteral("&"));
    // If && were read as an escaped ampersand, it would draw the same as a single &. The two
    // renders differ, so both characters are drawn.
    QVERIFY(render(bar) != two);
}

void TestGradientCaption::writeEffects_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("paintsAtOnce");
    QTest::addColumn<int>("paintsInAll");
    // paintsAtOnce counts paints delivered during the write itself, and paintsInAll adds those
    // queued for the event loop. A colour write paints at once and also queues one more, even when
    // the value is unchanged.
    QTest::newRow("BeginColor") << QByteArray("BeginColor") << QVariant(Red) << 1 << 2;
    QTest::newRow("BeginColor unchanged") << QByteArray("BeginColor") << QVariant(0x808080u) << 1 << 2;
    QTest::newRow("EndColor") << QByteArray("EndColor") << QVariant(White) << 1 << 2;
    QTest::newRow("FillDirection") << QByteArray("FillDirection") << QVariant::fromValue(GradientCaption::fdRightToLeft)
                                   << 1 << 2;
    // Rewriting the current direction causes no paint at all.
    QTest::newRow("FillDirection unchanged")
        << QByteArray("FillDirection") << QVariant::fromValue(GradientCaption::fdLeftToRight) << 0 << 0;
    // These writes only queue a repaint.
    QTest::newRow("NumberOfColors") << QByteArray("NumberOfColors") << QVariant(4) << 0 << 1;
    QTest::newRow("AutoSize") << QByteArray("AutoSize") << QVariant(true) << 0 << 1;
    // Caption, text position and font repaint at once and queue nothing further.
    QTest::newRow("Caption") << QByteArray("Caption") << QVariant("Cardrel") << 1 << 1;
    QTest::newRow("TextTop") << QByteArray("TextTop") << QVariant(9) << 1 << 1;
    QTest::newRow("TextLeft") << QByteArray("TextLeft") << QVariant(9) << 1 << 1;
    QTest::newRow("Font from elsewhere") << QByteArray("Font") << QVariant(QFont(QStringLiteral("Serif"), 15)) << 1
                                         << 1;
    // The text colour is stored without any repaint.
    QTest::newRow("FontColor") << QByteArray("FontColor") << QVariant(White) << 0 << 0;
}

void TestGradientCaption::writeEffects()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, paintsAtOnce);
    QFETCH(int, paintsInAll);

    GradientCaption bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Paints from showing the window are flushed before the counter is installed, so only the
    // paints caused by the write are counted.
    flushPaints();
    PaintCounter counter(&bar);

    QVERIFY(bar.setProperty(property, value));
    QCOMPARE(counter.count, paintsAtOnce);
    flushPaints();
    QCOMPARE(counter.count, paintsInAll);
}

// The bar does not watch its font: an attribute changed in place waits for the next repaint, and handing
// the bar its own font back is no change at all. A caption write then shows the new font.
void TestGradientCaption::fontAttributeChangeAloneDoesNotRepaint()
{
    GradientCaption bar;
    bar.resize(200, 40);
    bar.setNumberOfColors(1);
    bar.setBeginColor(Black);
    bar.setFontColor(White);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    flushPaints();
    const QImage before = render(bar);
    PaintCounter counter(&bar);

    // captionFont() hands out the font itself, so the new size lands without a setter and without
    // a repaint.
    bar.captionFont().setPixelSize(30);
    bar.setFont(bar.captionFont());
    flushPaints();
    QCOMPARE(counter.count, 0);

    bar.setCaption(bar.caption());
    // Rewriting the same caption still repaints at once, and the render now shows the larger text.
    QCOMPARE(counter.count, 1);
    QVERIFY(render(bar) != before);
}

QTEST_MAIN(TestGradientCaption)
#include "tst_gradientcaption.moc"
