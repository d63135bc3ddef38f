/*
 * Tests three things: the password verifier, the access paths of Vault that use it, and
 * WriterLock. PasswordVerifier::make turns a password into a text that starts with Tag and fits
 * the notes field. check compares a typed password against such a text and answers Match, Mismatch
 * or None. The Vault tests build, reload, rekey and seal data files through the record table, then
 * call opensWith to see which passwords the verifier accepts. The lock tests show that only one
 * writer holds a path at a time, and that a waiter with a timeout gets the lock once the holder
 * lets go.
 */
#include "core/FieldCipher.h"
#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/WorkingList.h"
#include "core/WriterLock.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace cardrel;
using namespace std::chrono_literals;

// The check of the whole access password, and the one-writer lock.
class TestPasswordVerifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void verifierChecksTheWholePassword_data();
    void verifierChecksTheWholePassword();
    void verifierHoldsNothingPredictableAfterItsTag();
    void fileWithVerifierIsAnOrdinaryDataFile();
    void passwordChangeCarriesANewVerifier();
    void passwordChangeOfASealedFileSealsUnderTheNewPassword();
    void oneWriterAtATime();
    void waitingWriterGetsTheLockOnceReleased();

private:
    // Created once with the test object. It is shared by every test function and removed when the
    // object is destroyed.
    QTemporaryDir m_dir;
    std::string m_path;
};

void TestPasswordVerifier::init()
{
    QVERIFY(m_dir.isValid());
    // init runs before each test function and recomputes the data file path inside the shared
    // folder.
    m_path = testfiles::local(m_dir.filePath(QStringLiteral("Cardrel.dat")));
}

void TestPasswordVerifier::verifierChecksTheWholePassword_data()
{
    QTest::addColumn<QByteArray>("notes");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("result");
    // Built once for "abcdefghij"; the rows below try other typed texts against it.
    const QByteArray made = QByteArray::fromStdString(PasswordVerifier::make("abcdefghij"));
    QTest::newRow("the password itself") << made << QByteArray("abcdefghij") << int(PasswordVerifier::Result::Match);
    // Only the tenth character differs, so a verifier that covered just the first nine characters
    // would wrongly answer Match here.
    QTest::newRow("a typing mistake after the ninth character")
        << made << QByteArray("abcdefghiZ") << int(PasswordVerifier::Result::Mismatch);
    QTest::newRow("one character more") << made << QByteArray("abcdefghijk") << int(PasswordVerifier::Result::Mismatch);
    // Notes without the tag answer None rather than Mismatch, which leaves the decision to the
    // header check.
    QTest::newRow("an older file's notes")
        << QByteArray("ClearText") << QByteArray("anything") << int(PasswordVerifier::Result::None);
    // What a key wrong after its ninth character makes of the rest.
    QTest::newRow("the tag with a damaged rest")
        << QByteArray("CardrelV1") + QByteArray(64, '*') << QByteArray("x") << int(PasswordVerifier::Result::Mismatch);
    // A verifier cut to 40 characters still starts with the tag, so it answers Mismatch, not None.
    QTest::newRow("cut short") << made.left(40) << QByteArray("abcdefghij") << int(PasswordVerifier::Result::Mismatch);
}

void TestPasswordVerifier::verifierChecksTheWholePassword()
{
    QFETCH(QByteArray, notes);
    QFETCH(QByteArray, typed);
    QFETCH(int, result);
    // The result is compared as an int because the data columns hold ints.
    QCOMPARE(int(PasswordVerifier::check(notes.toStdString(), typed.toStdString())), result);
}

void TestPasswordVerifier::verifierHoldsNothingPredictableAfterItsTag()
{
    const std::string first = PasswordVerifier::make("same password");
    const std::string second = PasswordVerifier::make("same password");
    QVERIFY(first.starts_with(PasswordVerifier::Tag));
    // Two verifiers of the same password differ after the 9 characters of the tag. The rest
    // therefore changes from call to call.
    QVERIFY(first.substr(9) != second.substr(9));
    QVERIFY(first.size() <= PasswordRecord::MaxNotes);
    // Every character is enciphered: none lies outside the cipher's alphabet.
    for (const char c : first)
        QVERIFY(FieldCipher::alphabet().find(c) != std::string::npos);
}

void TestPasswordVerifier::fileWithVerifierIsAnOrdinaryDataFile()
{
    Vault vault;
    vault.cipher.setKey("abcdefghij");
    // The verifier is passed to createDataFile and ends up in the file's header record.
    QVERIFY(vault.table.createDataFile(m_path, vault.cipher, PasswordVerifier::make("abcdefghij")));
    const QByteArray created = testfiles::readBytes(QString::fromStdString(m_path));

    Vault reader;
    QVERIFY(reader.table.loadDataFile(m_path, vault.cipher));
    QVERIFY(reader.table.headerCheck());
    QVERIFY(reader.opensWith("abcdefghij"));
    QVERIFY(!reader.opensWith("abcdefghiZ"));
    // Saving with last index 0 writes the header record alone. The bytes must match the created
    // file exactly.
    QVERIFY(reader.table.saveDataFile(m_path, 0, vault.cipher));
    QCOMPARE(testfiles::readBytes(QString::fromStdString(m_path)), created);
}

void TestPasswordVerifier::passwordChangeCarriesANewVerifier()
{
    QVERIFY(testfiles::writeBytes(QString::fromStdString(m_path), testfiles::vaultBytes(2, "old password")));
    Vault vault;
    vault.dataFilePath = m_path;
    vault.cipher.setKey("old password");
    QVERIFY(vault.table.loadDataFile(m_path, vault.cipher));
    // This file has no verifier yet, so opensWith relies on the header check alone.
    QVERIFY(vault.opensWith("old password")); // no verifier yet: the header decides
    WorkingList list;
    vault.fill(list);
    // changePassword rekeys the list and gives it a new verifier. save then writes both to the
    // file.
    vault.changePassword(list, "new password 123");
    QVERIFY(vault.save(list));

    Vault reader;
    // This key differs from the new password only in its last character. The file still loads and
    // passes the header check, and only the verifier refuses it.
    reader.cipher.setKey("new password 12X");
    QVERIFY(reader.table.loadDataFile(m_path, reader.cipher));
    QVERIFY(reader.table.headerCheck());
    QVERIFY(!reader.opensWith("new password 12X"));
    reader.cipher.setKey("new password 123");
    QVERIFY(reader.table.loadDataFile(m_path, reader.cipher));
    QVERIFY(reader.opensWith("new password 123"));
    QCOMPARE(reader.table.recordCount(), 3);
}

void TestPasswordVerifier::passwordChangeOfASealedFileSealsUnderTheNewPassword()
{
    QVERIFY(testfiles::writeBytes(QString::fromStdString(m_path), testfiles::vaultBytes(2, "old password")));
    Vault vault;
    vault.cipher.setKey("old password");
    QVERIFY(vault.table.loadDataFile(m_path, vault.cipher));
    // Sealing before save makes save write the sealed form. SealCost {1, 8} keeps the key
    // derivation cheap for the test.
    vault.table.seal(SealKey::derive("old password", SealCost { 1, 8 }));
    vault.dataFilePath = m_path;
    WorkingList list;
    vault.fill(list);
    vault.changePassword(list, "new password 123");
    QVERIFY(vault.save(list));

    Vault reader;
    reader.cipher.setKey("old password");
    // The old password no longer opens the sealed file; the change sealed it under the new one.
    QCOMPARE(reader.table.loadSealedFile(m_path, "old password", reader.cipher), SealedFile::Status::WrongPassword);
    reader.cipher.setKey("new password 123");
    QCOMPARE(reader.table.loadSealedFile(m_path, "new password 123", reader.cipher), SealedFile::Status::Opened);
    QVERIFY(reader.opensWith("new password 123"));
    QCOMPARE(reader.table.recordCount(), 3);
}

void TestPasswordVerifier::oneWriterAtATime()
{
    {
        const WriterLock first(m_path);
        QCOMPARE(first.state(), WriterLock::State::Held);
        // The second lock waits at most 100 ms and gives up as Busy while the first is held.
        const WriterLock second(m_path, 100ms);
        QCOMPARE(second.state(), WriterLock::State::Busy);
    }
    // Both locks are released at the end of the block, so a new lock on the path is Held.
    QCOMPARE(WriterLock(m_path).state(), WriterLock::State::Held);
    // The lock file stays on disk after the locks are released.
    QVERIFY(QFile::exists(QString::fromStdString(WriterLock::lockFilePath(m_path))));
    const std::string nowhere = testfiles::local(m_dir.filePath("no such folder/Cardrel.dat"));
    // The folder does not exist, so no lock file can be made there.
    QCOMPARE(WriterLock(nowhere).state(), WriterLock::State::Unlockable);
}

void TestPasswordVerifier::waitingWriterGetsTheLockOnceReleased()
{
    // The holder is kept on the heap so the other thread can release it by resetting the pointer.
    auto holder = std::make_unique<WriterLock>(m_path);
    std::thread releaser([&holder] {
        std::this_thread::sleep_for(200ms);
        holder.reset();
    });
    // This lock can wait up to 5 s, which is much longer than the 200 ms before the release.
    const WriterLock waiting(m_path, 5s);
    // The thread is joined before the check, so the holder is certainly gone before this test
    // ends.
    releaser.join();
    QCOMPARE(waiting.state(), WriterLock::State::Held);
}

QTEST_GUILESS_MAIN(TestPasswordVerifier)
#include "tst_passwordverifier.moc"
