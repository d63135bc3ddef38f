/*
 * Tests the conversions between Windows-1252 bytes and UTF-8 text in Windows1252.h. Every byte
 * value is converted to text and back, and a table of single bytes pins the characters they map
 * to, including bytes the code page leaves undefined. unencodableCharacters is checked to list the
 * characters that have no byte, each once and in order of first appearance. toWindows1252 must
 * refuse text exactly when that list is not empty. Malformed UTF-8 is refused and reported as a
 * replacement character.
 */
#include "core/Windows1252.h"

#include <QtTest>

using namespace cardrel;

namespace {

// Qt's toStdString gives UTF-8, the form that the converters take and give.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

class TestWindows1252 : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        const std::string text = fromWindows1252(all);
        // 256 bytes must become 256 UTF-16 units: no byte is dropped or merged, and none maps
        // beyond the first plane.
        QCOMPARE(QString::fromStdString(text).size(), 256);
        // Comparing with the optional that holds all bytes fails both on a refusal and on any
        // changed byte.
        QCOMPARE(toWindows1252(text), std::optional<std::string>(all));
    }

    void knownCharacters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<uint>("character");
        QTest::newRow("A") << 0x41 << 0x41u;
        QTest::newRow("euro sign") << 0x80 << 0x20ACu;
        // Undefined bytes, here 0x81 and 0x9D, map to the code point of the same number and back,
        // which lets them round trip too.
        QTest::newRow("undefined 0x81") << 0x81 << 0x81u;
        QTest::newRow("S caron") << 0x8A << 0x160u;
        QTest::newRow("undefined 0x9D") << 0x9D << 0x9Du;
        QTest::newRow("left double quotation mark") << 0x93 << 0x201Cu;
        QTest::newRow("right double quotation mark") << 0x94 << 0x201Du;
        QTest::newRow("em dash") << 0x97 << 0x2014u;
        QTest::newRow("trade mark") << 0x99 << 0x2122u;
        QTest::newRow("Y diaeresis") << 0x9F << 0x178u;
        QTest::newRow("no-break space") << 0xA0 << 0xA0u;
        QTest::newRow("e acute") << 0xE9 << 0xE9u;
        QTest::newRow("y diaeresis") << 0xFF << 0xFFu;
    }
    void knownCharacters()
    {
        QFETCH(int, byte);
        QFETCH(uint, character);
        const std::string single(1, static_cast<char>(byte));
        // The code point becomes a one-character QString and then UTF-8, so each row checks both
        // directions with one value.
        const std::string text = utf8(QString::fromUcs4(reinterpret_cast<const char32_t *>(&character), 1));
        QCOMPARE(fromWindows1252(single), text);
        QCOMPARE(toWindows1252(text), std::optional<std::string>(single));
    }

    void unencodableTextIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unencodable");
        QTest::newRow("all encodable") << QString("caf\u00e9 \u20ac \u201cok\u201d\r\n\"") << QString();
        // Worked example: alpha, beta, alpha lists alpha and beta once each, in order; the ASCII
        // part adds nothing.
        QTest::newRow("Greek") << QString("\u03b1\u03b2\u03b1 abc") << QString("\u03b1\u03b2");
        // U+0080 is refused even though 0x81 maps to U+0081, because byte 0x80 stands for the euro
        // sign.
        QTest::newRow("C1 control with a character of its own") << QString("x\u0080y") << QString("\u0080");
        // A character beyond the first plane is listed as one code point, not as two UTF-16
        // halves.
        QTest::newRow("emoji beyond the first plane") << QString::fromUtf8("key \xf0\x9f\x94\x91 and \xe6\x97\xa5")
                                                      << QString::fromUtf8("\xf0\x9f\x94\x91\xe6\x97\xa5");
    }
    void unencodableTextIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, unencodable);
        const std::u32string found = unencodableCharacters(utf8(text));
        QCOMPARE(QString::fromStdU32String(found), unencodable);
        QCOMPARE(toWindows1252(utf8(text)).has_value(), unencodable.isEmpty());
    }

    void malformedUtf8IsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80");
        QTest::newRow("cut-off sequence") << QByteArray("a\xc3");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80");
    }
    void malformedUtf8IsRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!toWindows1252(bytes.toStdString()));
        // Each input here yields exactly one U+FFFD, whether it holds one malformed byte or three.
        QCOMPARE(unencodableCharacters(bytes.toStdString()), std::u32string(1, U'\uFFFD'));
    }
};

QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
