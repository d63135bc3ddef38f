/*
 * Tests the UTF-8 decoder and encoder in Utf8.h through a helper that splits a byte string into
 * code points by calling takeCharacter until the view is empty. The table rows fix how each
 * malformed byte turns into Replacement and how isValid judges the same bytes. For valid input
 * they also check that append re-encodes the decoded code points to the very same bytes. A
 * brute-force case then compares isValid with Qt's stateless UTF-8 decoder for every two-byte
 * start, followed by up to two continuation bytes.
 */
#include "core/Utf8.h"

#include <QStringDecoder>
#include <QtTest>

using namespace cardrel;

namespace {

// Collects one code point per call; takeCharacter must shorten the view by at least one byte each
// time, or this loop never ends.
std::u32string characters(std::string_view text)
{
    std::u32string found;
    while (!text.empty())
        found.push_back(Utf8::takeCharacter(text));
    return found;
}

bool qtAccepts(const std::string &text)
{
    // Stateless makes the decoder judge this call's bytes alone, so a sequence cut off at the end
    // counts as an error instead of being held back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is not used; the call runs only so that hasError reflects these bytes.
    [[maybe_unused]] const QString decoded = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

} // namespace

class TestUtf8 : public QObject {
    Q_OBJECT
private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<uint>>("expected");
        QTest::addColumn<bool>("valid");
        const uint bad = Utf8::Replacement;
        QTest::newRow("ASCII and NUL") << QByteArray("a\0b", 3) << QList<uint> { 'a', 0, 'b' } << true;
        QTest::newRow("two bytes") << QByteArray("\xc3\xa9") << QList<uint> { 0xE9 } << true;
        QTest::newRow("three bytes") << QByteArray("\xe2\x82\xac") << QList<uint> { 0x20AC } << true;
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << QList<uint> { 0x1F600 } << true;
        QTest::newRow("last code point") << QByteArray("\xf4\x8f\xbf\xbf") << QList<uint> { 0x10FFFF } << true;
        // A continuation byte with no lead before it yields one Replacement of its own.
        QTest::newRow("lone continuation") << QByteArray("a\x80") << QList<uint> { 'a', bad } << false;
        // A cut-off sequence gives one Replacement per byte, not one for the whole sequence: two
        // bytes of the euro sign give two.
        QTest::newRow("cut off at the end") << QByteArray("a\xe2\x82") << QList<uint> { 'a', bad, bad } << false;
        // The ASCII byte that breaks the sequence is kept as itself and is not swallowed into the
        // Replacement.
        QTest::newRow("broken by ASCII") << QByteArray("\xe2(\xa1") << QList<uint> { bad, '(', bad } << false;
        // Overlong forms are refused byte by byte, even though their bits would make a valid
        // character.
        QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf") << QList<uint> { bad, bad } << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << QList<uint> { bad, bad, bad } << false;
        // These bytes encode a UTF-16 surrogate, which UTF-8 excludes, so each byte becomes a
        // Replacement.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QList<uint> { bad, bad, bad } << false;
        // This is the encoding one above U+10FFFF, refused although F4 can lead the last valid
        // code point.
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QList<uint> { bad, bad, bad, bad } << false;
        QTest::newRow("no lead byte") << QByteArray("\xf5\x80") << QList<uint> { bad, bad } << false;
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<uint>, expected);
        QFETCH(bool, valid);
        const std::string text = bytes.toStdString();
        QCOMPARE(characters(text), std::u32string(expected.begin(), expected.end()));
        QCOMPARE(Utf8::isValid(text), valid);
        // Re-encoding is checked only for valid input, since Replacement characters would not give
        // back the original bytes.
        if (!valid)
            return;
        std::string written;
        for (const char32_t c : characters(text))
            Utf8::append(written, c);
        QCOMPARE(written, text);
    }

    // Every lead and second byte, with none, one and two continuation bytes after them: the tool
    // takes the same bytes for text as Qt does.
    void agreesWithQt()
    {
        // 256 by 256 pairs, each tried at lengths 2, 3 and 4 by adding 0x80 after each check:
        // 196,608 comparisons in all.
        for (int lead = 0; lead < 256; ++lead) {
            for (int second = 0; second < 256; ++second) {
                std::string text { static_cast<char>(lead), static_cast<char>(second) };
                for (int more = 0; more < 3; ++more, text += '\x80') {
                    if (Utf8::isValid(text) != qtAccepts(text))
                        QFAIL(qPrintable(QString("disagree on %1").arg(QByteArray::fromStdString(text).toHex(' '))));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
