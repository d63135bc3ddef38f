#include "core/FieldCipher.h"
#include "core/RecordTable.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace testfiles;
using cardrel::FieldCipher;
using cardrel::RecordFields;
using cardrel::RecordTable;
using cardrel::SealKey;
using SealStatus = cardrel::SealedFile::Status;

namespace {

const std::string Password = "pw";
const RecordFields Header { "ClearText", "ClearText", "ClearText", "ClearText" };
// Argon2id's cheapest cost: the saves, not the derivation, are under test.
constexpr cardrel::SealCost CheapCost { 1, 8 };

FieldCipher keyedCipher()
{
    FieldCipher cipher;
    cipher.setKey(Password);
    return cipher;
}

// The record names of a save: the header record and a full table of records named after the round.
void fill(RecordTable &table, const std::string &name)
{
    table.setRecord(0, Header);
    for (int i = 1; i < RecordTable::Capacity; ++i)
        table.setRecord(i, { name + ' ' + std::to_string(i), "login", "password", std::string(500, 'n') });
}

// The name every record of the sealed file carries, when the file opens whole and all agree.
std::string savedName(const QString &path)
{
    RecordTable table;
    if (table.loadSealedFile(local(path), Password, keyedCipher()) != SealStatus::Opened
        || table.recordCount() != RecordTable::Capacity)
        return "not a whole sealed file";
    const std::string first = table.getRecord(1).name;
    const std::string name = first.substr(0, first.find(' '));
    for (int i = 1; i < RecordTable::Capacity; ++i) {
        if (table.getRecord(i).name != name + ' ' + std::to_string(i))
            return "records of two saves";
    }
    return name;
}

} // namespace

// A sealed save killed at any moment leaves the data file whole: the previous save or the new one.
class TestSealedCrash : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void killedSaveLeavesTheOldOrTheNewFile()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath("Cardrel.dat");
        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> delayMicroseconds(0, 100000);
        for (int round = 0; round < 25; ++round) {
            RecordTable table;
            table.seal(SealKey::derive(Password, CheapCost));
            fill(table, "old");
            QVERIFY(table.saveDataFile(local(path), RecordTable::Capacity - 1, keyedCipher()));

            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                // Says it is about to save, then saves two sets of records in turn until killed.
                if (::write(ready[1], "s", 1) != 1)
                    ::_exit(1);
                for (int save = 0; save < 100000; ++save) {
                    fill(table, save % 2 == 0 ? "one" : "two");
                    table.saveDataFile(local(path), RecordTable::Capacity - 1, keyedCipher());
                }
                ::_exit(2);
            }
            QVERIFY(child > 0);
            ::close(ready[1]);
            char byte = 0;
            QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
            ::close(ready[0]);
            ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
            QCOMPARE(::kill(child, SIGKILL), 0);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

            QVERIFY(RecordTable::isSealedFile(local(path)));
            const std::string saved = savedName(path);
            QVERIFY2(saved == "old" || saved == "one" || saved == "two", saved.c_str());
            QFile::remove(path);
        }
    }
};

QTEST_GUILESS_MAIN(TestSealedCrash)
#include "tst_sealedcrash.moc"
