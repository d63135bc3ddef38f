/*
 * Tests RecordTable, which holds a fixed table of records and moves it to and from a data file.
 * The file holds RecordSize bytes per record, each record enciphered on its own. Record 0 is the
 * header that headerCheck compares, in clear text, against the header texts. init clears the data
 * file from the shared temporary folder before each test, and copyOfFixture gives loads a writable
 * copy of the fixture. Plain loads and saves are checked for byte-exact round trips, field limits,
 * size limits and the IoError each failure raises. seal, loadSealedFile and unseal are checked for
 * a sealed form that keeps the records and tells a wrong password from damage. setWriteCall swaps
 * in a failing or piecemeal write, to show that a failed save leaves the old file as it was and no
 * other file behind.
 */
#include "core/FieldCipher.h"
#include "core/IoError.h"
#include "core/RecordTable.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace testfiles;
using cardrel::FieldCipher;
using cardrel::IoError;
using cardrel::PasswordRecord;
using cardrel::RecordFields;
using cardrel::RecordTable;
using cardrel::SealedFile;
using cardrel::SealKey;
using SealStatus = cardrel::SealedFile::Status;

namespace {

// The clear texts of the header record. headerCheck only looks at the name and login (see
// headerCheck_data).
const RecordFields Header { "ClearText", "ClearText", "ClearText", "ClearText" };
// A record the table holds before a load, to show what the load did or did not change.
const RecordFields Earlier { "earlier", "was", "here", "before" };

FieldCipher cipherFor(const std::string &password)
{
    FieldCipher cipher;
    cipher.setKey(password);
    return cipher;
}

// Each index gets its own texts, with CR LF in the notes, so a record read back from the wrong
// slot fails to compare.
RecordFields userRecord(int index)
{
    const std::string n = std::to_string(index);
    return { "site " + n, "user " + n, "secret " + n, "notes " + n + "\r\nsecond line" };
}

// A data file of `count` records (the header record and user records 1, 2, ...) under `cipher`.
QByteArray fileOfRecords(int count, const FieldCipher &cipher)
{
    // Each record is filled and enciphered on its own and appended as RecordSize bytes. A count of
    // 0 gives an empty file.
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        PasswordRecord record;
        record.setFields(i == 0 ? Header : userRecord(i));
        record.transform(cipher);
        bytes.append(reinterpret_cast<const char *>(record.bytes().data()), RecordSize);
    }
    return bytes;
}

// Keeps the permission bits, including setuid, setgid and sticky, and returns 0 when stat fails,
// so a missing file never matches an expected mode.
unsigned permissionsOf(const QString &path)
{
    struct stat info { };
    return ::stat(local(path).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The cheapest cost Argon2id allows: the tests check the sealing, not the derivation's strength.
constexpr cardrel::SealCost CheapCost { 1, 8 };

// A process with effective uid 0 passes file permission checks, so tests that rely on a refusal
// skip under it.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

class TestRecordTable : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_path;
    const FieldCipher m_cipher = cipherFor("access");

    // Checks the file's bytes, and that the folder, hidden entries included, holds only the data
    // file, so no temporary file is left.
    void expectFileUnchanged(const QByteArray &before)
    {
        QCOMPARE(readBytes(m_path), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Cardrel.dat" });
    }

    // The load opens its file for writing too, so it reads a copy of the fixture.
    std::string copyOfFixture()
    {
        // QFile::copy does not overwrite an existing file, so the old one goes first. The copy is
        // made owner read-write because the load opens it for writing. An empty path makes a
        // failed copy show up as a failed load.
        QFile::remove(m_path);
        return QFile::copy(fixturePath(), m_path) && QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner)
            ? local(m_path)
            : std::string();
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath("Cardrel.dat");
        // m_dir lives as long as the object, so each test starts by removing what the previous one
        // left.
        QFile::remove(m_path);
    }

    void createWritesTheHeaderRecordAlone()
    {
        RecordTable table;
        QVERIFY(table.createDataFile(local(m_path), m_cipher));
        const QByteArray bytes = readBytes(m_path);
        // One record, the header.
        QCOMPARE(bytes.size(), RecordSize);
        const std::string cipherText = m_cipher.transform("ClearText");
        // The name field holds the 9-character cipher text followed by a zero byte.
        QCOMPARE(bytes.mid(0, 10).toStdString(), cipherText + '\0');
        // The login's length byte stays in clear as 9 and is followed by the same cipher text.
        QCOMPARE(bytes.mid(701, 10).toStdString(), '\x09' + cipherText);
        // A new file is created readable and writable by its owner alone.
        QCOMPARE(permissionsOf(m_path), 0600u);

        RecordTable reader;
        QVERIFY(reader.loadDataFile(local(m_path), m_cipher));
        QCOMPARE(reader.recordCount(), 1);
        QVERIFY(reader.headerCheck());
        QCOMPARE(reader.getRecord(0), Header);
    }

    void fileWrittenElsewhereOpens()
    {
        RecordTable table;
        QVERIFY(table.loadDataFile(copyOfFixture(), cipherFor(FixturePassword)));
        QCOMPARE(table.recordCount(), 4);
        QVERIFY(table.headerCheck());
        // Bytes above 127, quotes, CR LF, a tab and a backslash come through the load unchanged.
        QCOMPARE(table.getRecord(1),
            (RecordFields { "https://www.example.com/login?next=\"home\"", "j\xfcrgen.m\xfcller", "Pa\"ss\x80w\xf6rd",
                "Line one\r\nLine \x93two\x94 \x97 caf\xe9\r\n\t\"quoted\" and "
                "\\ backslash" }));
        QCOMPARE(table.getRecord(2), (RecordFields { "\xc4rzte\x89 \x8cuvre \xa9", "", "\xdf", "" }));
        // Record 3 fills each field to its limit.
        QCOMPARE(table.getRecord(3),
            (RecordFields {
                std::string(700, 'N'), std::string(150, 'L'), std::string(100, 'P'), std::string(1000, 'n') }));
    }

    void wrongPasswordFailsOnlyTheHeaderCheck()
    {
        RecordTable table;
        // A wrong key does not stop the load; every record is read, and only headerCheck shows the
        // key is wrong.
        QVERIFY(table.loadDataFile(copyOfFixture(), cipherFor("tr0ub4dor &3")));
        QCOMPARE(table.recordCount(), 4);
        QVERIFY(!table.headerCheck());
    }

    void loadThenSaveReproducesTheFile()
    {
        const QByteArray original = readBytes(fixturePath());
        RecordTable table;
        const FieldCipher cipher = cipherFor(FixturePassword);
        QVERIFY(table.loadDataFile(copyOfFixture(), cipher));
        // Saving up to the last loaded index reproduces the fixture byte for byte, unused bytes
        // after the texts included.
        QVERIFY(table.saveDataFile(local(m_path), table.recordCount() - 1, cipher));
        QCOMPARE(readBytes(m_path), original);
    }

    // Sealing changes how the table reaches the disk, never the records: what is sealed opens
    // with its password alone, stays sealed save after save, and unseals to the same bytes.
    void sealedFileKeepsTheRecordsAndUnsealsToTheSameBytes()
    {
        const QByteArray original = readBytes(fixturePath());
        const FieldCipher cipher = cipherFor(FixturePassword);
        RecordTable table;
        QVERIFY(table.loadDataFile(copyOfFixture(), cipher));
        // From here on, saving writes the sealed form, which grows the file by exactly
        // SealedFile::Overhead bytes.
        table.seal(SealKey::derive(FixturePassword, CheapCost));
        QVERIFY(table.saveDataFile(local(m_path), 3, cipher));
        const QByteArray sealed = readBytes(m_path);
        QCOMPARE(sealed.size(), original.size() + static_cast<int>(SealedFile::Overhead));
        QVERIFY(RecordTable::isSealedFile(local(m_path)));
        QVERIFY(!RecordTable::isSealedFile(local(fixturePath())));

        RecordTable reader;
        // This record shows that a load which fails changes nothing in the table.
        reader.setRecord(1, Earlier);
        // A wrong password leaves the table unsealed, with its records as they were.
        QCOMPARE(reader.loadSealedFile(local(m_path), "tr0ub4dor &3", cipher), SealStatus::WrongPassword);
        QVERIFY(!reader.isSealed());
        QCOMPARE(reader.getRecord(1), Earlier);
        QCOMPARE(reader.loadSealedFile(local(m_path), FixturePassword, cipher), SealStatus::Opened);
        QCOMPARE(reader.recordCount(), 4);
        QVERIFY(reader.headerCheck());
        for (int i = 1; i < 4; ++i)
            QCOMPARE(reader.getRecord(i), table.getRecord(i));

        // A table opened from a sealed file saves sealed again. The new bytes differ from the
        // earlier sealed file even though the records are the same.
        QVERIFY(reader.saveDataFile(local(m_path), 3, cipher));
        QVERIFY(readBytes(m_path) != sealed);
        // Having opened the sealed file with its password, the reader can reopen it with
        // loadDataFile alone.
        QVERIFY(reader.loadDataFile(local(m_path), cipher));
        QCOMPARE(reader.getRecord(3), table.getRecord(3));

        // After unsealing, the save writes the plain form, equal to the original fixture.
        reader.unseal();
        QVERIFY(reader.saveDataFile(local(m_path), 3, cipher));
        QCOMPARE(readBytes(m_path), original);
    }

    // A sealed file that the kept key cannot open is an error of its own, and a damaged one is never
    // taken for a wrong password; the table keeps what it held either way.
    void sealedFileThatDoesNotOpen_data()
    {
        // Counted from the file's end: the byte changed (0 for none), and the bytes cut off.
        QTest::addColumn<int>("changedByte");
        QTest::addColumn<int>("cut");
        // 1000 bytes from the end lies inside the records; 1 is the last byte, in the tag.
        QTest::newRow("a changed byte of the records") << 1000 << 0;
        QTest::newRow("a changed byte of the tag") << 1 << 0;
        QTest::newRow("cut short by one record") << 0 << RecordSize;
    }

    void sealedFileThatDoesNotOpen()
    {
        QFETCH(int, changedByte);
        QFETCH(int, cut);
        const FieldCipher cipher = cipherFor(FixturePassword);
        RecordTable writer;
        QVERIFY(writer.loadDataFile(copyOfFixture(), cipher));
        writer.seal(SealKey::derive(FixturePassword, CheapCost));
        QVERIFY(writer.saveDataFile(local(m_path), 3, cipher));
        QByteArray bytes = readBytes(m_path);
        // Flipping bit 0x20 changes the byte without changing the file's length.
        if (changedByte > 0)
            bytes[bytes.size() - changedByte] = static_cast<char>(bytes[bytes.size() - changedByte] ^ 0x20);
        bytes.chop(cut);
        QVERIFY(writeBytes(m_path, bytes));

        RecordTable reader;
        reader.setRecord(1, Earlier);
        // A damaged file reports Damaged, never WrongPassword, even with the right password.
        QCOMPARE(reader.loadSealedFile(local(m_path), FixturePassword, cipher), SealStatus::Damaged);
        QCOMPARE(reader.getRecord(1), Earlier);
        try {
            // The writer still holds the key from its own seal, so loadDataFile tries to open the
            // file and raises SealedFileUnopened, with "damaged" in the message.
            writer.loadDataFile(local(m_path), cipher);
            QFAIL("a damaged sealed file loaded");
        } catch (const IoError &error) {
            QCOMPARE(error.code(), IoError::SealedFileUnopened);
            QVERIFY(std::string(error.what()).find("damaged") != std::string::npos);
        }
    }

    void sealedFileWithoutItsKeyIsRefused()
    {
        const FieldCipher cipher = cipherFor(FixturePassword);
        RecordTable writer;
        QVERIFY(writer.loadDataFile(copyOfFixture(), cipher));
        writer.seal(SealKey::derive(FixturePassword, CheapCost));
        QVERIFY(writer.saveDataFile(local(m_path), 3, cipher));
        RecordTable keyless;
        // A table with no seal key cannot load a sealed file through loadDataFile, and raises
        // instead.
        QVERIFY_THROWS_EXCEPTION(IoError, keyless.loadDataFile(local(m_path), cipher));

        // Sealed anew under another salt since this table's key was derived: the key no longer fits.
        RecordTable other;
        // Opening with the password gives this table a key for the file as it is now.
        QCOMPARE(other.loadSealedFile(local(m_path), FixturePassword, cipher), SealStatus::Opened);
        // A fresh derive seals under another salt, so the key that other derived no longer opens
        // the file.
        writer.seal(SealKey::derive(FixturePassword, CheapCost));
        QVERIFY(writer.saveDataFile(local(m_path), 3, cipher));
        QVERIFY_THROWS_EXCEPTION(IoError, other.loadDataFile(local(m_path), cipher));
    }

    void saveWritesRecordsUpToLastIndex_data()
    {
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<int>("size");
        QTest::newRow("header record alone") << 0 << RecordSize;
        QTest::newRow("three records") << 2 << 3 * RecordSize;
        QTest::newRow("full table") << 300 << 301 * RecordSize;
        // A last index of -1 writes an empty file, which reloads as zero records.
        QTest::newRow("below zero: empty file") << -1 << 0;
    }
    void saveWritesRecordsUpToLastIndex()
    {
        QFETCH(int, lastIndex);
        QFETCH(int, size);
        RecordTable table;
        // The header goes in slot 0 and user records in slots 1 to lastIndex.
        for (int i = 0; i <= lastIndex; ++i)
            table.setRecord(i, i == 0 ? Header : userRecord(i));
        QVERIFY(table.saveDataFile(local(m_path), lastIndex, m_cipher));
        QCOMPARE(readBytes(m_path).size(), size);

        RecordTable reader;
        QVERIFY(reader.loadDataFile(local(m_path), m_cipher));
        QCOMPARE(reader.recordCount(), lastIndex + 1);
        for (int i = 1; i <= lastIndex; ++i)
            QCOMPARE(reader.getRecord(i), userRecord(i));
    }

    // Saving leaves the table in clear text, so a second save with no copy-back in between writes the
    // same cipher text, never the records in clear.
    void secondSaveWithoutCopyBackWritesTheSameFile()
    {
        RecordTable table;
        table.setRecord(0, Header);
        table.setRecord(1, userRecord(1));
        QVERIFY(table.saveDataFile(local(m_path), 1, m_cipher));
        const QByteArray first = readBytes(m_path);
        QVERIFY(table.saveDataFile(local(m_path), 1, m_cipher));
        QCOMPARE(readBytes(m_path), first);
        // The header's clear text does not appear in the saved bytes.
        QVERIFY(!first.contains("ClearText"));
    }

    void saveAlsoCutsWhatSetRecordCut()
    {
        RecordTable table;
        table.setRecord(0, Header);
        // Every field is over its limit. setRecord cuts them, so the save writes 700, 150, 100 and
        // 1000 characters.
        table.setRecord(
            1, { std::string(800, 'n'), std::string(151, 'l'), std::string(101, 'p'), std::string(1200, 'o') });
        QVERIFY(table.saveDataFile(local(m_path), 1, m_cipher));
        RecordTable reader;
        QVERIFY(reader.loadDataFile(local(m_path), m_cipher));
        QCOMPARE(reader.getRecord(1),
            (RecordFields {
                std::string(700, 'n'), std::string(150, 'l'), std::string(100, 'p'), std::string(1000, 'o') }));
    }

    void headerCheck_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("notes");
        QTest::addColumn<bool>("passes");
        QTest::newRow("all four") << QByteArray("ClearText") << QByteArray("ClearText") << QByteArray("ClearText")
                                  << QByteArray("ClearText") << true;
        // Only the name and login are compared, exactly and case-sensitively. The rows below
        // differ by case or by one character of length.
        QTest::newRow("password and notes not examined")
            << QByteArray("ClearText") << QByteArray("ClearText") << QByteArray("x") << QByteArray() << true;
        QTest::newRow("login in lower case") << QByteArray("ClearText") << QByteArray("cleartext")
                                             << QByteArray("ClearText") << QByteArray("ClearText") << false;
        QTest::newRow("name in lower case")
            << QByteArray("cleartext") << QByteArray("ClearText") << QByteArray() << QByteArray() << false;
        QTest::newRow("name one longer") << QByteArray("ClearTexts") << QByteArray("ClearText") << QByteArray()
                                         << QByteArray() << false;
        QTest::newRow("login one shorter")
            << QByteArray("ClearText") << QByteArray("ClearTex") << QByteArray() << QByteArray() << false;
    }
    void headerCheck()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, login);
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, notes);
        QFETCH(bool, passes);
        RecordTable table;
        // The header is saved and reloaded, so the check runs on the record as deciphered by a
        // load.
        table.setRecord(0, { name.toStdString(), login.toStdString(), password.toStdString(), notes.toStdString() });
        QVERIFY(table.saveDataFile(local(m_path), 0, m_cipher));
        RecordTable reader;
        QVERIFY(reader.loadDataFile(local(m_path), m_cipher));
        QCOMPARE(reader.headerCheck(), passes);
    }

    void emptyFileLoadsNoRecords()
    {
        QVERIFY(writeBytes(m_path, {}));
        RecordTable table;
        // An empty file loads as true with no records. With no header record, headerCheck fails.
        QVERIFY(table.loadDataFile(local(m_path), m_cipher));
        QCOMPARE(table.recordCount(), 0);
        QVERIFY(!table.headerCheck());
    }

    void missingFileIsFalseNotRaised()
    {
        RecordTable table;
        table.setRecord(0, Earlier);
        // A missing file gives false without raising. The count drops to zero but slot 0 keeps its
        // record, and no file is created.
        QVERIFY(!table.loadDataFile(local(m_path), m_cipher));
        QCOMPARE(table.getRecord(0), Earlier);
        QCOMPARE(table.recordCount(), 0);
        QVERIFY(!QFile::exists(m_path));
    }

    // Whole records are read and deciphered; the short remainder raises error 100 and the
    // record count keeps its earlier value.
    void shortLastRecordIsReadBeyondEnd()
    {
        RecordTable table;
        // This first load sets the record count to 1.
        QVERIFY(writeBytes(m_path, fileOfRecords(1, m_cipher)));
        QVERIFY(table.loadDataFile(local(m_path), m_cipher));
        table.setRecord(3, Earlier);
        // Three whole records and 10 bytes more. The load fills slots 0 to 2 and then raises error
        // 100 on the last 10 bytes.
        QVERIFY(writeBytes(m_path, fileOfRecords(4, m_cipher).left(3 * RecordSize + 10)));
        try {
            table.loadDataFile(local(m_path), m_cipher);
            QFAIL("The short file loaded");
        } catch (const IoError &error) {
            QCOMPARE(error.code(), 100);
            QCOMPARE(error.what(), "Read beyond end of file");
        }
        // The count keeps the 1 from the earlier load, slots 1 and 2 hold the file's records, and
        // slot 3, which the file never reached, keeps Earlier.
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(table.getRecord(0), Header);
        QCOMPARE(table.getRecord(1), userRecord(1));
        QCOMPARE(table.getRecord(2), userRecord(2));
        QCOMPARE(table.getRecord(3), Earlier);
    }

    void fullTableLoads()
    {
        // 301 records fill the table, slots 0 to 300.
        QVERIFY(writeBytes(m_path, fileOfRecords(301, m_cipher)));
        RecordTable table;
        QVERIFY(table.loadDataFile(local(m_path), m_cipher));
        QCOMPARE(table.recordCount(), 301);
        QCOMPARE(table.getRecord(300), userRecord(300));
    }

    void moreRecordsThanTheTableHoldsAreRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("302 records") << 302 * RecordSize;
        // 301 records plus a part are refused as too many, not read as a short last record.
        QTest::newRow("301 records and a part") << 301 * RecordSize + 10;
        QTest::newRow("1000 records") << 1000 * RecordSize;
    }
    void moreRecordsThanTheTableHoldsAreRefused()
    {
        QFETCH(int, size);
        QByteArray bytes = fileOfRecords(301, m_cipher);
        // Grows the file by appending its own first bytes, cut to what is still missing. For 302
        // records, one record's worth is appended.
        while (bytes.size() < size)
            bytes.append(bytes.left(std::min<qsizetype>(size - bytes.size(), bytes.size())));
        QVERIFY(writeBytes(m_path, bytes));
        RecordTable table;
        // Every slot is filled first, to show that the refusal comes before any record is
        // overwritten, even though the count is reset to 0.
        for (int i = 0; i < RecordTable::Capacity; ++i)
            table.setRecord(i, Earlier);
        try {
            table.loadDataFile(local(m_path), m_cipher);
            QFAIL("The oversized file loaded");
        } catch (const IoError &error) {
            QCOMPARE(error.code(), IoError::TooManyRecords);
            QVERIFY2(QByteArray(error.what()).contains("300 records"), error.what());
        }
        QCOMPARE(table.recordCount(), 0);
        for (int i = 0; i < RecordTable::Capacity; ++i)
            QCOMPARE(table.getRecord(i), Earlier);
    }

    void unreadableFileRaisesItsError_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // A folder and a read-only file both give 5, because the load opens its file for writing.
        // A regular file used as a folder in the path gives 3.
        QTest::newRow("a folder") << "folder" << 5 << "File access denied";
        QTest::newRow("read-only file") << "read-only" << 5 << "File access denied";
        QTest::newRow("a file in the folder's place") << "not a folder" << 3 << "Invalid filename";
    }
    void unreadableFileRaisesItsError()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        QString path = m_path;
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(m_path));
        } else if (kind == "read-only") {
            if (runningAsRoot())
                QSKIP("root may open a read-only file for writing");
            QVERIFY(writeBytes(m_path, fileOfRecords(1, m_cipher)));
            QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner));
        } else {
            QVERIFY(writeBytes(m_path, {}));
            // The path treats the empty file just written as if it were a folder.
            path = m_path + "/Cardrel.dat";
        }
        RecordTable table;
        try {
            table.loadDataFile(local(path), m_cipher);
            QFAIL("The file loaded");
        } catch (const IoError &error) {
            QCOMPARE(error.code(), code);
            QCOMPARE(QString(error.what()), text);
        }
        // Removes the folder the first row made, since init's QFile::remove does not remove
        // folders.
        QDir(m_path).removeRecursively();
    }

    void recordIndexOutsideTheTableIsRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("inside");
        // -1 and 301 lie outside slots 0 to 300. Both setRecord and getRecord raise
        // std::out_of_range for them.
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("300") << 300 << true;
        QTest::newRow("301") << 301 << false;
    }
    void recordIndexOutsideTheTableIsRefused()
    {
        QFETCH(int, index);
        QFETCH(bool, inside);
        RecordTable table;
        if (inside) {
            table.setRecord(index, Earlier);
            QCOMPARE(table.getRecord(index), Earlier);
        } else {
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.setRecord(index, Earlier));
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.getRecord(index));
        }
    }

    void saveBeyondTheTableChangesNothing()
    {
        QVERIFY(writeBytes(m_path, fileOfRecords(2, m_cipher)));
        const QByteArray before = readBytes(m_path);
        RecordTable table;
        table.setRecord(0, Header);
        // A last index past the table is refused before anything is written; the old file and
        // record 0 stay as they were.
        QVERIFY(!table.saveDataFile(local(m_path), 301, m_cipher));
        expectFileUnchanged(before);
        QCOMPARE(table.getRecord(0), Header);
    }

    // The disk fills part way through the write: the previous file stays as it was, byte for
    // byte, and no temporary file is left behind.
    void failedSaveLeavesThePreviousFile_data()
    {
        // Byte counts at which the write fails: the first byte, inside the header record, right
        // after one record, and one byte short of the full three-record file.
        QTest::addColumn<int>("failAfter");
        QTest::newRow("first byte") << 0;
        QTest::newRow("inside the header record") << 700;
        QTest::newRow("after one record") << RecordSize;
        QTest::newRow("one byte short") << 3 * RecordSize - 1;
    }
    void failedSaveLeavesThePreviousFile()
    {
        QFETCH(int, failAfter);
        QVERIFY(writeBytes(m_path, readBytes(fixturePath())));
        const QByteArray before = readBytes(m_path);
        RecordTable table;
        // The write call from failingAfter makes the save fail after the given number of bytes.
        table.setWriteCall(failingAfter(static_cast<std::size_t>(failAfter), 500));
        for (int i = 0; i < 3; ++i)
            table.setRecord(i, i == 0 ? Header : userRecord(i));
        QVERIFY(!table.saveDataFile(local(m_path), 2, m_cipher));
        expectFileUnchanged(before);
        // A create writes the header record alone, so it fails within that record.
        table.setWriteCall(failingAfter(std::min<std::size_t>(std::size_t(failAfter), RecordSize - 1), 500));
        QVERIFY(!table.createDataFile(local(m_path), m_cipher));
        expectFileUnchanged(before);
    }

    void writesInSmallPiecesStillSave()
    {
        RecordTable table;
        // With no failure point the write goes in small pieces, so create must keep writing until
        // the whole record is out.
        table.setWriteCall(failingAfter(SIZE_MAX, 7));
        QVERIFY(table.createDataFile(local(m_path), m_cipher));
        RecordTable reader;
        QVERIFY(reader.loadDataFile(local(m_path), m_cipher));
        QVERIFY(reader.headerCheck());
    }

    void saveKeepsThePermissionsOfTheFile()
    {
        QVERIFY(writeBytes(m_path, {}));
        // An existing file's mode is kept on save; the 0600 applies only to files that
        // createDataFile makes.
        QVERIFY(::chmod(local(m_path).c_str(), 0640) == 0);
        RecordTable table;
        table.setRecord(0, Header);
        QVERIFY(table.saveDataFile(local(m_path), 0, m_cipher));
        QCOMPARE(permissionsOf(m_path), 0640u);
    }

    void createInAMissingFolderFails()
    {
        RecordTable table;
        QVERIFY(!table.createDataFile(local(m_dir.filePath("missing/Cardrel.dat")), m_cipher));
        // A failed create does not make the missing folder.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("missing")));
    }

    void saveIntoAReadOnlyFolderFails()
    {
        if (runningAsRoot())
            QSKIP("root may write into a read-only folder");
        QVERIFY(writeBytes(m_path, fileOfRecords(1, m_cipher)));
        const QByteArray before = readBytes(m_path);
        // Only the folder becomes read-only; the data file itself stays writable, yet the save
        // must fail.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        RecordTable table;
        table.setRecord(0, Header);
        const bool saved = table.saveDataFile(local(m_path), 0, m_cipher);
        // Write access is restored before the check, so a failed check does not leave the folder
        // unwritable for init and cleanup.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!saved);
        expectFileUnchanged(before);
    }
};

QTEST_GUILESS_MAIN(TestRecordTable)
#include "tst_recordtable.moc"
