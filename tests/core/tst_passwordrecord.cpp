/*
 * Checks PasswordRecord's fixed byte layout and its cipher pass. There are four fields at fixed
 * offsets. The name and notes texts end in a zero byte; the login and password each start with a
 * length byte at 701 and 852. setFields writes the texts, cutting each to its limit, and clears
 * only what an older, longer text occupied. fields() reads them back without passing a field's
 * end. transform(cipher) enciphers each field's text separately and leaves the length bytes alone.
 * Applying it twice with the same key restores every byte.
 */
#include "core/FieldCipher.h"
#include "core/PasswordRecord.h"

#include <QtTest>

#include <random>
#include <set>

using cardrel::FieldCipher;
using cardrel::PasswordRecord;
using cardrel::RecordFields;

namespace {

// Every byte starts as this filler, so bytes that setFields leaves alone can be told from the
// zeros it writes.
constexpr unsigned char Filler = 0xAA;

PasswordRecord filledRecord()
{
    PasswordRecord record;
    record.bytes().fill(Filler);
    return record;
}

// Returns the raw bytes of a slice of the record, so the layout can be checked apart from
// fields().
std::string bytesAt(const PasswordRecord &record, std::size_t offset, std::size_t length)
{
    return { reinterpret_cast<const char *>(record.bytes().data()) + offset, length };
}

} // namespace

class TestPasswordRecord : public QObject {
    Q_OBJECT
private slots:
    void fieldsLieAtTheirOffsets()
    {
        PasswordRecord record = filledRecord();
        record.setFields({ "name", "lo", "pwd", "notes" });
        // The name text sits at offset 0 and ends in a zero byte. The login's length byte is at
        // 701 with its text right after it, and the password's is at 852. The notes text starts at
        // 953.
        QCOMPARE(bytesAt(record, 0, 5), std::string("name\0", 5));
        QCOMPARE(bytesAt(record, 701, 3), std::string("\x02lo"));
        QCOMPARE(bytesAt(record, 852, 4), std::string("\x03pwd"));
        QCOMPARE(bytesAt(record, 953, 6), std::string("notes\0", 6));
        QCOMPARE(record.fields(), (RecordFields { "name", "lo", "pwd", "notes" }));
    }

    // A text replacing a longer one clears the rest of the old text, so no deciphered tail is saved
    // in clear; the bytes beyond the old text keep what they held.
    void shorterTextClearsTheOldOneAndKeepsTheRest()
    {
        struct Field {
            std::size_t textStart, end, oldLength, newLength;
        };
        // Each field has a text start, a field end, and the lengths of the old and new texts. For
        // the name, "ab" replaces "a long name": bytes 2 to 10 must become zero, and bytes 11 to
        // 700 must equal what the first setFields left there.
        const Field fields[] = { { 0, 701, 11, 2 }, { 702, 852, 10, 1 }, { 853, 953, 13, 0 }, { 953, 1954, 10, 1 } };
        PasswordRecord record = filledRecord();
        record.setFields({ "a long name", "long login", "long password", "long notes" });
        const auto before = record.bytes();
        record.setFields({ "ab", "c", "", "d" });
        QCOMPARE(record.fields(), (RecordFields { "ab", "c", "", "d" }));
        for (const Field &field : fields) {
            // From the end of the new text up to the end of the old one, every byte must be zero.
            // For the zero-ended fields this includes the new terminator.
            for (std::size_t i = field.textStart + field.newLength; i < field.textStart + field.oldLength; ++i)
                QCOMPARE(record.bytes()[i], 0);
            for (std::size_t i = field.textStart + field.oldLength; i < field.end; ++i)
                QCOMPARE(record.bytes()[i], before[i]);
        }
    }

    void textsAreCutToTheirFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("stored");
        // The limits are 700 for the name, 150 for the login, 100 for the password and 1000 for
        // the notes. Texts past a limit are cut, never refused.
        QTest::newRow("name at its limit") << 0 << 700 << 700;
        QTest::newRow("name one over") << 0 << 701 << 700;
        QTest::newRow("name far over") << 0 << 5000 << 700;
        QTest::newRow("login at its limit") << 1 << 150 << 150;
        QTest::newRow("login one over") << 1 << 151 << 150;
        QTest::newRow("password at its limit") << 2 << 100 << 100;
        QTest::newRow("password one over") << 2 << 101 << 100;
        QTest::newRow("notes at its limit") << 3 << 1000 << 1000;
        QTest::newRow("notes one over") << 3 << 1001 << 1000;
        QTest::newRow("notes far over") << 3 << 5000 << 1000;
    }
    void textsAreCutToTheirFields()
    {
        QFETCH(int, field);
        QFETCH(int, length);
        QFETCH(int, stored);
        // Each field is set to a long run of its own letter while the others hold one letter,
        // so a text reaching past its field would show in its neighbour.
        RecordFields fields { "N", "L", "P", "O" };
        // Indexes the four texts by the row's field number, 0 to 3, in layout order.
        std::string *texts[] = { &fields.name, &fields.login, &fields.password, &fields.notes };
        const char letter = texts[field]->front();
        *texts[field] = std::string(static_cast<std::size_t>(length), letter);
        PasswordRecord record = filledRecord();
        record.setFields(fields);
        *texts[field] = std::string(static_cast<std::size_t>(stored), letter);
        QCOMPARE(record.fields(), fields);
    }

    // A file written elsewhere may lack a name's zero byte or hold a length byte larger than its
    // field: reading stops at the field's end, and the cipher leaves the next field alone.
    void malformedFieldsStayWithinTheirBounds()
    {
        PasswordRecord record = filledRecord();
        // These length bytes are larger than the login's 150 and the password's 100.
        record.bytes()[701] = 200;
        record.bytes()[852] = 255;
        const RecordFields fields = record.fields();
        // The filler leaves no zero byte anywhere. The name reads its whole 701-byte field and the
        // notes read their whole 1001 bytes. The oversized lengths are capped at 150 and 100.
        QCOMPARE(fields.name, std::string(701, char(Filler)));
        QCOMPARE(fields.login, std::string(150, char(Filler)));
        QCOMPARE(fields.password, std::string(100, char(Filler)));
        QCOMPARE(fields.notes, std::string(1001, char(Filler)));

        // Gives the name a known first character. With the key "=" the test expects it to become
        // '='.
        record.bytes()[0] = 'c';
        FieldCipher cipher;
        cipher.setKey("=");
        const auto before = record.bytes();
        record.transform(cipher);
        QCOMPARE(record.bytes()[0], static_cast<unsigned char>('='));
        // The length bytes keep their oversized values through the cipher pass.
        QCOMPARE(record.bytes()[701], static_cast<unsigned char>(200));
        QCOMPARE(record.bytes()[852], static_cast<unsigned char>(255));
        record.transform(cipher);
        QVERIFY(record.bytes() == before);
    }

    void transformRestartsTheKeyForEachField()
    {
        FieldCipher cipher;
        cipher.setKey("Tr0ub4dor &3");
        PasswordRecord record = filledRecord();
        record.setFields({ "ClearText", "ClearText", "ClearText", "ClearText" });
        // Four equal clear texts must give four equal cipher texts, each the same as enciphering
        // the text on its own.
        record.transform(cipher);
        const std::string expected = cipher.transform("ClearText");
        QCOMPARE(record.fields(), (RecordFields { expected, expected, expected, expected }));
    }

    // Deciphering what was enciphered gives back every byte, the meaningless ones included.
    void transformTwiceRestoresEveryByte()
    {
        // A fixed seed makes the random filling of the unused bytes repeat from run to run.
        std::mt19937 random(1954);
        PasswordRecord record;
        for (auto &byte : record.bytes())
            byte = static_cast<unsigned char>(random());
        // The texts include CR LF, a quote and a byte above 127. The login fills its whole
        // 150-byte field.
        record.setFields({ "name\r\n\"", std::string(150, 'l'), "p\xe9", "notes\r\nmore" });
        const auto before = record.bytes();
        FieldCipher cipher;
        cipher.setKey("key");
        record.transform(cipher);
        // Something must change, or the restore below would prove nothing.
        QVERIFY(record.bytes() != before);
        record.transform(cipher);
        QVERIFY(record.bytes() == before);
    }
};

QTEST_GUILESS_MAIN(TestPasswordRecord)
#include "tst_passwordrecord.moc"
