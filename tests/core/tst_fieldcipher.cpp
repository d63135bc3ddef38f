/*
 * Checks FieldCipher's closed-form substitution against a literal tableau search, then against
 * known answers and the byte-level rules. Those rules are: length kept, self-inverse transforms,
 * key bytes outside the alphabet reduced mod 97, the key position advancing over unmapped bytes, a
 * fresh key position for each call, and refusal of empty or missing keys. Each key character is
 * used in turn, and the key wraps at its end.
 */
#include "core/FieldCipher.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>

using cardrel::FieldCipher;

namespace {

// The tableau and its search exactly as the cipher was first described: 97 rows, each the one
// before turned left by one character; for a text character at alphabet position p and key
// character y, every row holding y at column p contributes its first character.
class TableauCipher {
public:
    TableauCipher()
    {
        std::string row = FieldCipher::alphabet();
        // Row r is the alphabet rotated left r places, so its column p holds alphabet[(r + p) mod
        // 97] and its first character is alphabet[r].
        for (int r = 0; r < FieldCipher::AlphabetSize; ++r) {
            m_rows.push_back(row);
            std::rotate(row.begin(), row.begin() + 1, row.end());
        }
    }

    // For key index k, only row r = (k − p) mod 97 holds the key at column p, so each text
    // character yields exactly one output, alphabet[(k − p) mod 97], which is the closed form.
    // Text and key must come from the alphabet, as every caller here draws them.
    std::string transform(const std::string &text, const std::string &key) const
    {
        std::string output;
        std::size_t k = 0;
        for (const char c : text) {
            const std::size_t p = FieldCipher::alphabet().find(c);
            for (const std::string &row : m_rows) {
                if (row[p] == key[k])
                    output.push_back(row.front());
            }
            // The key position advances once per text character and wraps at the key's length.
            k = (k + 1) % key.size();
        }
        return output;
    }

private:
    std::vector<std::string> m_rows;
};

std::string transformed(const std::string &key, const std::string &text)
{
    FieldCipher cipher;
    cipher.setKey(key);
    return cipher.transform(text);
}

std::string allByteValues()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

} // namespace

class TestFieldCipher : public QObject {
    Q_OBJECT
private slots:
    void alphabetIsTheBaseAlphabetThenCrLfQuote()
    {
        const std::string &alphabet = FieldCipher::alphabet();
        QCOMPARE(alphabet.size(), std::size_t(97));
        QCOMPARE(alphabet.substr(0, 94), std::string(FieldCipher::BaseAlphabet));
        QCOMPARE(alphabet.substr(94), std::string("\r\n\""));
        // The set of characters having 97 members shows that none repeats.
        QCOMPARE(std::set<char>(alphabet.begin(), alphabet.end()).size(), std::size_t(97));
    }

    void closedFormAgreesWithTableauForEveryPair()
    {
        const TableauCipher tableau;
        for (const char key : FieldCipher::alphabet()) {
            FieldCipher cipher;
            cipher.setKey(std::string(1, key));
            for (const char text : FieldCipher::alphabet()) {
                const std::string single(1, text);
                const std::string expected = tableau.transform(single, std::string(1, key));
                // Exactly one output per input confirms that a single row matched.
                QCOMPARE(expected.size(), std::size_t(1));
                QCOMPARE(cipher.transform(single), expected);
            }
        }
    }

    void agreesWithTableauOnLongTextsAndKeys_data()
    {
        QTest::addColumn<int>("keyLength");
        QTest::addColumn<int>("textLength");
        QTest::newRow("one-character key") << 1 << 50;
        QTest::newRow("key longer than text") << 40 << 9;
        QTest::newRow("text a whole number of keys") << 7 << 70;
        QTest::newRow("text one past the key") << 12 << 13;
        QTest::newRow("longest field") << 9 << 1000;
    }
    void agreesWithTableauOnLongTextsAndKeys()
    {
        QFETCH(int, keyLength);
        QFETCH(int, textLength);
        // Seeding from the two lengths keeps each row's random texts fixed between runs.
        std::mt19937 random(static_cast<unsigned>(keyLength * 1000 + textLength));
        std::uniform_int_distribution<int> pick(0, FieldCipher::AlphabetSize - 1);
        const auto randomText = [&](int length) {
            std::string text;
            for (int i = 0; i < length; ++i)
                text.push_back(FieldCipher::alphabet()[pick(random)]);
            return text;
        };
        const std::string key = randomText(keyLength);
        const std::string text = randomText(textLength);
        QCOMPARE(transformed(key, text), TableauCipher().transform(text, key));
    }

    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // Key "c" is index 0: index p becomes (0 - p) mod 97. Key "." is index 92 = (94 + 95) mod 97,
        // so carriage return (94) and line feed (95) trade places under it.
        QTest::newRow("first character stays") << QByteArray("c") << QByteArray("c") << QByteArray("c");
        QTest::newRow("second becomes last") << QByteArray("c") << QByteArray("=") << QByteArray("\"");
        QTest::newRow("line feed and carriage return swap")
            << QByteArray(".") << QByteArray("\r\n") << QByteArray("\n\r");
        // Key "c=" gives indices 0, 1, 0 over "ccc", where p = 0. (0 − 0) gives c, (1 − 0) gives
        // =, then c again, so the key wraps after two characters.
        QTest::newRow("key wraps at its length") << QByteArray("c=") << QByteArray("ccc") << QByteArray("c=c");
        QTest::newRow("empty text") << QByteArray("key") << QByteArray() << QByteArray();
    }
    void knownAnswers()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(transformed(key.toStdString(), text.toStdString())), expected);
    }

    // Every byte value as text under every byte value as key: length kept, its own inverse, no
    // zero byte made, bytes outside the alphabet untouched.
    void everyByteUnderEveryKeyByte()
    {
        const std::string text = allByteValues();
        for (int keyByte = 0; keyByte < 256; ++keyByte) {
            FieldCipher cipher;
            cipher.setKey(std::string(1, static_cast<char>(keyByte)));
            const std::string once = cipher.transform(text);
            QCOMPARE(once.size(), text.size());
            // The transform undoes itself, because (k − (k − p)) mod 97 is p again.
            QCOMPARE(cipher.transform(once), text);
            for (std::size_t i = 0; i < text.size(); ++i) {
                // The zero byte stays zero, and no other byte turns into zero.
                QCOMPARE(once[i] == '\0', text[i] == '\0');
                if (FieldCipher::alphabet().find(text[i]) == std::string::npos)
                    QCOMPARE(once[i], text[i]);
            }
        }
    }

    void keyByteOutsideAlphabetStandsForValueMod97_data()
    {
        QTest::addColumn<int>("keyByte");
        QTest::newRow("zero byte") << 0;
        QTest::newRow("tab") << 9;
        QTest::newRow("u umlaut 0xFC") << 0xFC;
        QTest::newRow("0xFF") << 0xFF;
    }
    void keyByteOutsideAlphabetStandsForValueMod97()
    {
        QFETCH(int, keyByte);
        const std::string text = FieldCipher::alphabet() + allByteValues();
        // Key byte 0xFC (252) stands for alphabet position 252 mod 97 = 58, and the zero byte
        // stands for position 0.
        const std::string standIn(1, FieldCipher::alphabet()[static_cast<std::size_t>(keyByte % 97)]);
        QCOMPARE(transformed(std::string(1, static_cast<char>(keyByte)), text), transformed(standIn, text));
    }

    void keyAdvancesOverBytesOutsideAlphabet()
    {
        // The tab takes key position 1, so 'x' meets the key's second character.
        const std::string result = transformed("ab", "\tx");
        QCOMPARE(result[0], '\t');
        QCOMPARE(result.substr(1), transformed("b", "x"));
    }

    void everyCallStartsAtTheKeysFirstCharacter()
    {
        FieldCipher cipher;
        cipher.setKey("Tr0ub4dor &3");
        const std::string first = cipher.transform("ClearText");
        // A second call gives the same output, so no key position carries over between calls.
        QCOMPARE(cipher.transform("ClearText"), first);
        // The first 9 characters of a longer text match the 9-character result.
        QCOMPARE(cipher.transform("ClearTextClearText").substr(0, 9), first);
    }

    void newKeyReplacesTheOld()
    {
        FieldCipher cipher;
        cipher.setKey("first");
        cipher.setKey("c");
        // Only the latest key counts: under "c", "=" becomes the quote, as in knownAnswers.
        QCOMPARE(cipher.transform("="), std::string("\""));
    }

    void emptyKeyIsRefused()
    {
        FieldCipher cipher;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cipher.setKey(""));
        QVERIFY(!cipher.hasKey());
        cipher.setKey("k");
        // A refused key leaves the earlier key in force, as the next comparison shows.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cipher.setKey(""));
        QCOMPARE(cipher.transform("c"), transformed("k", "c"));
    }

    void transformWithoutKeyIsRefused()
    {
        const FieldCipher cipher;
        // Transforming with no key set throws logic_error, even on a const cipher.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, cipher.transform("text"));
    }
};

QTEST_GUILESS_MAIN(TestFieldCipher)
#include "tst_fieldcipher.moc"
