/*
 * Checks the sealed data file format end to end: a round trip gives back the plain bytes, the
 * header sits at fixed byte offsets, each seal uses a new nonce, and a wrong password is reported
 * apart from damage. Other file kinds are not taken for sealed files, and calibration has a memory
 * floor. The helpers turn a QByteArray into a byte span or back into a QByteArray, so the tests
 * can compare results with QCOMPARE. Each call to sealed() derives a new key, so two sealed files
 * from it never share a salt.
 */
#include "core/PasswordRecord.h"
#include "core/SealedFile.h"
#include "support/TestFiles.h"

#include <QtTest>

using cardrel::PasswordRecord;
using cardrel::SealCost;
using cardrel::SealedFile;
using cardrel::SealKey;

namespace {

// A cost the tests derive quickly; what a real seal asks for is calibrate's business.
constexpr SealCost QuickCost { 1, 64 };
const std::string Password = "correct horse battery staple";

// Views the array's bytes as unsigned without copying, so the span is valid only while the
// QByteArray lives and is unchanged.
std::span<const unsigned char> bytesOf(const QByteArray &bytes)
{
    return { reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<std::size_t>(bytes.size()) };
}

QByteArray toBytes(const std::vector<unsigned char> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray ordinaryFile()
{
    return testfiles::vaultBytes({ { "example.com", "me", "secret", "a note" }, { "", "", "pin", "" } }, "key");
}

// Derives the key at QuickCost on every call, so each file it returns has a new salt and pays for
// one derivation.
QByteArray sealed(const QByteArray &plain)
{
    return toBytes(SealedFile::seal(bytesOf(plain), SealKey::derive(Password, QuickCost)));
}

// Reads four bytes at the given offset as little-endian; the caller must keep at + 4 within the
// array.
quint32 u32At(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

// The sealed data file: the ordinary file whole inside authenticated encryption under a derived key.
class TestSealedFile : public QObject {
    Q_OBJECT

private slots:
    void sealThenOpenGivesTheOrdinaryBytes_data();
    void sealThenOpenGivesTheOrdinaryBytes();
    void headerIsLaidOutAsDocumented();
    void everySealDrawsAFreshNonce();
    void wrongPasswordIsToldFromDamage();
    void anyDamagedByteIsDamageNotAWrongPassword_data();
    void anyDamagedByteIsDamageNotAWrongPassword();
    void ordinaryFilesAreNotSealed_data();
    void ordinaryFilesAreNotSealed();
    void calibrationAsksForAtLeast64MiB();
};

void TestSealedFile::sealThenOpenGivesTheOrdinaryBytes_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("header record only") << testfiles::vaultBytes({}, "key");
    QTest::newRow("records") << ordinaryFile();
    QTest::newRow("a full table") << testfiles::vaultBytes(
        std::vector<cardrel::RecordFields>(300, { "n", "l", "p", "x" }), "key");
}

void TestSealedFile::sealThenOpenGivesTheOrdinaryBytes()
{
    QFETCH(QByteArray, plain);
    const QByteArray file = sealed(plain);
    QVERIFY(SealedFile::isSealed(bytesOf(file)));
    // A reader of ordinary files sees a file cut short, never records.
    QCOMPARE(file.size() % PasswordRecord::Size, qsizetype(SealedFile::Overhead));

    const SealedFile::Opened opened = SealedFile::open(bytesOf(file), Password);
    QCOMPARE(opened.status, SealedFile::Status::Opened);
    QCOMPARE(toBytes(opened.plain), plain);
    QVERIFY(opened.key);
    QCOMPARE(opened.key->cost(), QuickCost);
    // The key kept from the open seals again without a second derivation, under the same salt.
    const QByteArray again = toBytes(SealedFile::seal(bytesOf(plain), *opened.key));
    // The first 49 bytes hold the magic, format, passes, memory, salt and key check, which all
    // depend on the key alone. The nonce starts at 49 and differs on every seal, so the comparison
    // stops there.
    QCOMPARE(again.mid(0, 49), file.mid(0, 49));
    QCOMPARE(toBytes(SealedFile::open(bytesOf(again), Password).plain), plain);
}

void TestSealedFile::headerIsLaidOutAsDocumented()
{
    const SealKey key = SealKey::derive(Password, QuickCost);
    const QByteArray file = toBytes(SealedFile::seal(bytesOf(ordinaryFile()), key));
    QCOMPARE(file.left(8), QByteArray("CRDLSEAL"));
    QCOMPARE(int(file.at(8)), 1);
    QCOMPARE(u32At(file, 9), QuickCost.opsLimit);
    QCOMPARE(u32At(file, 13), QuickCost.memLimitKiB);
    QCOMPARE(file.mid(17, 16), toBytes({ key.salt().begin(), key.salt().end() }));
    // The header is 8 magic + 1 format + 4 passes + 4 memory + 16 salt + 16 key check + 24 nonce =
    // 73 bytes, and a 16-byte tag follows the ciphertext. The file is therefore the plain size
    // plus 89.
    QCOMPARE(file.size(), ordinaryFile().size() + 73 + 16);
}

void TestSealedFile::everySealDrawsAFreshNonce()
{
    const SealKey key = SealKey::derive(Password, QuickCost);
    const QByteArray first = toBytes(SealedFile::seal(bytesOf(ordinaryFile()), key));
    const QByteArray second = toBytes(SealedFile::seal(bytesOf(ordinaryFile()), key));
    QVERIFY(first.mid(49, 24) != second.mid(49, 24));
    QVERIFY(first.mid(73) != second.mid(73));
    // A new key, as a change of password makes, comes with a new salt.
    QVERIFY(SealKey::derive(Password, QuickCost).salt() != key.salt());
}

void TestSealedFile::wrongPasswordIsToldFromDamage()
{
    const QByteArray file = sealed(ordinaryFile());
    // These are near misses of the real password: one letter short, empty, and a change of case.
    // Each must give WrongPassword, not Damaged.
    for (const std::string typed : { "correct horse battery stapl", "", "Correct horse battery staple" }) {
        const SealedFile::Opened opened = SealedFile::open(bytesOf(file), typed);
        QCOMPARE(opened.status, SealedFile::Status::WrongPassword);
        QVERIFY(opened.plain.empty());
        QVERIFY(!opened.key);
    }
}

void TestSealedFile::anyDamagedByteIsDamageNotAWrongPassword_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray whole = sealed(ordinaryFile());
    // A negative offset counts from the end, so -1 is the last byte of the tag. XOR with 0x10
    // flips a single bit.
    const auto flipped = [&whole](qsizetype at) {
        QByteArray file = whole;
        const qsizetype place = at < 0 ? file.size() + at : at;
        file[place] = char(file.at(place) ^ 0x10);
        return file;
    };
    QTest::newRow("magic") << flipped(0);
    QTest::newRow("format") << flipped(8);
    QTest::newRow("passes") << flipped(9);
    // Offset 15 lies inside the memory field (bytes 13 to 16), and offset 60 lies inside the nonce
    // (bytes 49 to 72).
    QTest::newRow("memory") << flipped(15);
    QTest::newRow("salt") << flipped(17);
    QTest::newRow("salt, last byte") << flipped(32);
    QTest::newRow("key check") << flipped(33);
    QTest::newRow("key check, last byte") << flipped(48);
    QTest::newRow("nonce") << flipped(60);
    QTest::newRow("ciphertext") << flipped(73 + 1000);
    QTest::newRow("tag") << flipped(-1);
    QTest::newRow("cut by a byte") << whole.chopped(1);
    // Cutting a whole record keeps the size modulo the record size equal to the overhead, so the
    // length alone does not show this cut.
    QTest::newRow("cut by a record") << whole.chopped(PasswordRecord::Size);
}

void TestSealedFile::anyDamagedByteIsDamageNotAWrongPassword()
{
    QFETCH(QByteArray, file);
    // Every damaged variant is still recognised as sealed, so isSealed is a format check only. The
    // damage must show up in open, reported as Damaged.
    QVERIFY(SealedFile::isSealed(bytesOf(file)));
    const SealedFile::Opened opened = SealedFile::open(bytesOf(file), Password);
    QCOMPARE(opened.status, SealedFile::Status::Damaged);
    QVERIFY(opened.plain.empty());
    QVERIFY(!opened.key);
}

void TestSealedFile::ordinaryFilesAreNotSealed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ordinary records") << ordinaryFile();
    QTest::newRow("a short text file") << QByteArray("CRDL");
    // A bare 73-byte header, with no ciphertext or tag, is not taken for a sealed file.
    QTest::newRow("cut to the header") << sealed(ordinaryFile()).left(73);
}

void TestSealedFile::ordinaryFilesAreNotSealed()
{
    QFETCH(QByteArray, file);
    QVERIFY(!SealedFile::isSealed(bytesOf(file)));
    QCOMPARE(SealedFile::open(bytesOf(file), Password).status, SealedFile::Status::Damaged);
}

void TestSealedFile::calibrationAsksForAtLeast64MiB()
{
    // With a 1 ms target the calibration drops to a single pass, but memory stays at 64 MiB (65536
    // KiB) or more.
    const SealCost quick = SealKey::calibrate(std::chrono::milliseconds(1));
    QCOMPARE(quick.opsLimit, 1u);
    QVERIFY(quick.memLimitKiB >= 64u * 1024);
}

QTEST_GUILESS_MAIN(TestSealedFile)
#include "tst_sealedfile.moc"
