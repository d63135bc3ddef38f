/*
 * Checks the colour-value conversions. In a plain value red is the lowest byte, green the next and
 * blue the third, and it must round-trip through toQColor, fromQColor and rgbValue. Values that
 * isSystemColor accepts are resolved through whatever palette is passed at each call, not a stored
 * one. System values with no known role come out black.
 */
#include "controls/ColorValue.h"

#include <QTest>

using namespace cardrel;

class TestColorValue : public QObject {
    Q_OBJECT

private slots:
    void plainColours_data();
    void plainColours();
    void systemColoursFollowThePalette_data();
    void systemColoursFollowThePalette();
    void unknownSystemColourIsBlack();
};

void TestColorValue::plainColours_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << 0x000000u << QColor(0, 0, 0);
    QTest::newRow("white") << 0xFFFFFFu << QColor(255, 255, 255);
    QTest::newRow("red in the lowest byte") << 0x0000FFu << QColor(255, 0, 0);
    QTest::newRow("green in the middle") << 0x00FF00u << QColor(0, 255, 0);
    QTest::newRow("blue in the third byte") << 0xFF0000u << QColor(0, 0, 255);
    QTest::newRow("silver") << 0xC0C0C0u << QColor(192, 192, 192);
    QTest::newRow("purple") << 0x800080u << QColor(128, 0, 128);
    // 0x123456 splits as red 0x56, green 0x34 and blue 0x12, which is the reverse of how the hex
    // digits read.
    QTest::newRow("mixed") << 0x123456u << QColor(0x56, 0x34, 0x12);
}

void TestColorValue::plainColours()
{
    QFETCH(quint32, value);
    QFETCH(QColor, colour);
    // A default palette is enough, because the expected colour is exact whatever the palette
    // holds.
    QCOMPARE(toQColor(value, QPalette()), colour);
    QCOMPARE(fromQColor(colour), value);
    // rgbValue packs the three channels in the same byte order, so it must rebuild the same number
    // that fromQColor gives.
    QCOMPARE(rgbValue(quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())), value);
    // No plain value in these rows, white 0xFFFFFF included, may be taken for a system colour.
    QVERIFY(!isSystemColor(value));
}

void TestColorValue::systemColoursFollowThePalette_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("role");
    QTest::newRow("button face") << SysColor::BtnFace << int(QPalette::Button);
    QTest::newRow("button shadow") << SysColor::BtnShadow << int(QPalette::Dark);
    QTest::newRow("button highlight") << SysColor::BtnHighlight << int(QPalette::Light);
    QTest::newRow("button text") << SysColor::BtnText << int(QPalette::ButtonText);
    // ActiveCaption and Highlight both map to the Highlight role, while InactiveCaption maps to
    // Mid.
    QTest::newRow("active caption") << SysColor::ActiveCaption << int(QPalette::Highlight);
    QTest::newRow("inactive caption") << SysColor::InactiveCaption << int(QPalette::Mid);
    QTest::newRow("window") << SysColor::Window << int(QPalette::Base);
    QTest::newRow("window text") << SysColor::WindowText << int(QPalette::Text);
    QTest::newRow("highlight") << SysColor::Highlight << int(QPalette::Highlight);
    QTest::newRow("highlight text") << SysColor::HighlightText << int(QPalette::HighlightedText);
    QTest::newRow("3-D dark shadow") << SysColor::DarkShadow3D << int(QPalette::Shadow);
    QTest::newRow("info background") << SysColor::InfoBk << int(QPalette::ToolTipBase);
}

// The colour is looked up in the palette handed in, each time: a changed palette gives the new colour.
void TestColorValue::systemColoursFollowThePalette()
{
    QFETCH(quint32, value);
    QFETCH(int, role);
    QVERIFY(isSystemColor(value));
    QPalette palette;
    const auto colourRole = QPalette::ColorRole(role);
    // Two different colours are set in turn on the same palette, so a result cached from the first
    // lookup would fail the second comparison.
    palette.setColor(colourRole, QColor(1, 2, 3));
    QCOMPARE(toQColor(value, palette), QColor(1, 2, 3));
    palette.setColor(colourRole, QColor(200, 100, 50));
    QCOMPARE(toQColor(value, palette), QColor(200, 100, 50));
}

void TestColorValue::unknownSystemColourIsBlack()
{
    QPalette palette(Qt::white);
    // Both values are flagged as system colours but have no role mapping, so the fallback is black
    // rather than any colour from the white-based palette.
    QCOMPARE(toQColor(0x80000019u, palette), QColor(Qt::black));
    QCOMPARE(toQColor(0x800000FFu, palette), QColor(Qt::black));
}

QTEST_MAIN(TestColorValue)
#include "tst_colorvalue.moc"
