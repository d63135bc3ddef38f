#include "core/Text.h"
#include "core/Windows1252.h"

#include <QByteArray>

#include <QtTest>

class TestText : public QObject {
    Q_OBJECT
private slots:
    void substringPos_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<int>("position");
        // Positions count from 1, so a match at the very first byte gives 1 and 0 is left free to
        // mean absent.
        QTest::newRow("at the start") << QByteArray("www.example.com") << QByteArray("www.") << 1;
        // Only the first match counts: "bc" also starts at position 5, but the expected result is
        // 2.
        QTest::newRow("first of two") << QByteArray("abcabc") << QByteArray("bc") << 2;
        QTest::newRow("absent") << QByteArray("abc") << QByteArray("abd") << 0;
        QTest::newRow("case matters") << QByteArray("ABC") << QByteArray("abc") << 0;
        QTest::newRow("empty pattern never occurs") << QByteArray("abc") << QByteArray() << 0;
        // 300 'x' bytes come before the needle, so it starts at position 301, a result above 255.
        QTest::newRow("past 255 characters") << QByteArray(300, 'x') + "needle" << QByteArray("needle") << 301;
    }
    void substringPos()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, pattern);
        QFETCH(int, position);
        QCOMPARE(cardrel::SubstringPos(text.toStdString(), pattern.toStdString()), position);
    }

    // Every byte against Qt's own capitals: a letter whose capital Windows-1252 holds becomes it,
    // every other byte stays (the sharp s, whose capital is two letters, and the micro sign).
    void upperCaseWindows1252FollowsUnicodeCapitals()
    {
        // Starts at byte 1, so NUL is not tried. Each byte is taken to Unicode, upper-cased by Qt
        // and taken back. When the capital has no Windows-1252 byte, toWindows1252 gives nothing
        // and value_or keeps the byte itself.
        for (int value = 1; value < 256; ++value) {
            const std::string byte(1, static_cast<char>(value));
            const QString upper = QString::fromStdString(cardrel::fromWindows1252(byte)).toUpper();
            const std::string expected = cardrel::toWindows1252(upper.toStdString()).value_or(byte);
            // A capital that converts back to more than one byte counts as no capital, so the
            // expected result is then the unchanged byte.
            QCOMPARE(cardrel::UpperCaseWindows1252(byte), expected.size() == 1 ? expected : byte);
        }
        // Worked example: ASCII letters become capitals, and the y diaeresis \xFF becomes \x9F, a
        // capital outside the Latin-1 range. The blank and \xF7 stay as they are.
        QCOMPARE(
            cardrel::UpperCaseWindows1252("Ren\xE9 \x9Ctre \xFF\xF7\xDF"), std::string("REN\xC9 \x8CTRE \x9F\xF7\xDF"));
    }

    void isURL_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("link");
        QTest::newRow("http") << QByteArray("http://example.com") << true;
        QTest::newRow("HTTPS mixed case") << QByteArray("hTtPs://example.com") << true;
        QTest::newRow("ftp") << QByteArray("FTP://files.example.com") << true;
        QTest::newRow("www and its full stop") << QByteArray("Www.") << true;
        QTest::newRow("three w without the full stop") << QByteArray("www") << false;
        QTest::newRow("bare host name") << QByteArray("example.com") << false;
        // The prefix must start at the first byte: a leading blank is not skipped.
        QTest::newRow("leading blank") << QByteArray(" http://example.com") << false;
        QTest::newRow("one slash") << QByteArray("http:/example.com") << false;
        // A scheme outside the ones above, here mailto, is not taken as a link even though it has
        // a colon.
        QTest::newRow("mail address with its scheme") << QByteArray("mailto:me@example.com") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Only a to z are upper-cased: a Windows-1252 letter does not turn into an ASCII one.
        QTest::newRow("accented letter") << QByteArray("\xFDww.example.com") << false;
    }
    void isURL()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, link);
        QCOMPARE(cardrel::IsURL(name.toStdString()), link);
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
