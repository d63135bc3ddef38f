/*
 * Checks cardrel-tool on sealed data files, where the whole file is wrapped under a password and
 * begins with CRDLSEAL. Each test writes plain or sealed bytes into a temporary folder and runs
 * the tool through run() with passwords on standard input. It then checks the output, the exit
 * code, the raw bytes and, through sealedNames, the records the file opens to. After each command,
 * filesInFolder must show nothing beside the data file but its lock.
 */
#include "ToolTestSupport.h"

#include "core/RecordTable.h"
#include "core/SealedFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace clitest;
using cardrel::RecordTable;
using cardrel::SealedFile;

namespace {

// The number of bytes sealing adds to a plain file, held as int so it compares directly with
// QByteArray sizes.
constexpr int Overhead = static_cast<int>(SealedFile::Overhead);

// The names of the records of a sealed data file, opened as the program opens it; nothing when
// the password does not open it.
QStringList sealedNames(const QString &path, const std::string &password)
{
    QStringList names;
    // value_or turns a password that does not open the file into an empty list, the same result as
    // a file with no records.
    for (const cardrel::RecordFields &record :
        fileRecords(path, password).value_or(std::vector<cardrel::RecordFields> {}))
        names.append(QString::fromStdString(record.name));
    return names;
}

} // namespace

// cardrel-tool on sealed data files: sealing, unsealing, and every other command on a sealed file.
class TestCardrelToolSealed : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_file;

    // Every run gets pw and a line break on standard input unless a test passes other input.
    Result run(const QStringList &arguments, const std::string &input = "pw\n") { return runTool(arguments, input); }
    // Nothing beside the data file but the writers' lock: no temporary file of a save stays behind.
    QStringList filesInFolder() const
    {
        QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        // The lock file is left out because it may remain after a command; any other file beside
        // the data file counts as a leftover.
        files.removeAll(QStringLiteral("Cardrel.dat.lock"));
        return files;
    }
    static bool contains(const std::string &text, const QString &part)
    {
        return QString::fromStdString(text).contains(part);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("Cardrel.dat");
        // Only the data file and its lock are removed, since those are the only names the tests
        // here write in the shared folder.
        QFile::remove(m_file);
        QFile::remove(m_file + ".lock");
    }

    void sealThenUnsealGivesBackTheOrdinaryFile_data()
    {
        QTest::addColumn<QByteArray>("ordinary");
        QTest::addColumn<QString>("password");
        QTest::newRow("written elsewhere") << readBytes(fixturePath()) << FixturePassword;
        QTest::newRow("three records") << vaultBytes(3, "pw") << "pw";
        // A file with no records at all, the smallest ordinary file.
        QTest::newRow("only the header record") << vaultBytes(0, "pw") << "pw";
    }
    void sealThenUnsealGivesBackTheOrdinaryFile()
    {
        QFETCH(QByteArray, ordinary);
        QFETCH(QString, password);
        const std::string input = password.toStdString() + '\n';
        QVERIFY(writeBytes(m_file, ordinary));

        const Result sealed = run({ "seal", m_file }, input);
        QCOMPARE(sealed.exitCode, 0);
        QCOMPARE(sealed.out, "Sealed " + m_file.toStdString() + ".\n");
        const QByteArray sealedFile = readBytes(m_file);
        // Sealing adds exactly Overhead bytes whatever the size, from a file with no records up to
        // the fixture.
        QCOMPARE(sealedFile.size(), ordinary.size() + Overhead);
        QVERIFY(sealedFile.startsWith("CRDLSEAL"));
        // The first 100 plain bytes must appear nowhere in the sealed file, so sealing does more
        // than add a header in front.
        QVERIFY(!sealedFile.contains(ordinary.left(100)));
        // info reports the cost without a password, so it is given empty input.
        QCOMPARE(run({ "info", m_file }, "").out,
            m_file.toStdString()
                + " is sealed: its key is derived from the access password by Argon2id with 1 pass over 8 KiB "
                  "of memory.\n");

        const Result unsealed = run({ "unseal", m_file, "--yes" }, input);
        QCOMPARE(unsealed.exitCode, 0);
        // Unsealing must give back the ordinary file byte for byte, not just the same records.
        QCOMPARE(readBytes(m_file), ordinary);
        QCOMPARE(run({ "info", m_file }, "").out, m_file.toStdString() + " is not sealed.\n");
        QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
    }

    void createSealedMakesASealedEmptyFile()
    {
        const Result created = run({ "create", m_file, "--sealed" });
        QCOMPARE(created.exitCode, 0);
        QCOMPARE(created.out, "Created " + m_file.toStdString() + ", sealed.\n");
        // An empty file is one RecordSize plus the sealing Overhead.
        QCOMPARE(readBytes(m_file).size(), RecordSize + Overhead);
        QCOMPARE(sealedNames(m_file, "pw"), QStringList());
        // info's JSON carries the same facts as its text: sealed, 1 pass and 8 KiB.
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(run({ "info", m_file, "--json" }, "").out)).object(),
            (QJsonObject { { "sealed", true }, { "passes", 1 }, { "memoryKiB", 8 } }));
        // add uses run's default input, so pw opens the new file. The file must then open to just
        // the one new name.
        QCOMPARE(run({ "add", m_file, "--name", "first" }).exitCode, 0);
        QCOMPARE(sealedNames(m_file, "pw"), QStringList { "first" });
    }

    // Each command opens the sealed file under the password and, when it writes, seals it again.
    void commandsKeepASealedFileSealed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QStringList>("namesAfter");
        // Rows whose namesAfter equals both leave the records as they were, and the test uses that
        // to tell which commands must leave the bytes untouched.
        const QStringList both { "site 1", "site 2" };
        QTest::newRow("list") << QStringList { "list" } << "pw\n"
                              << "site 2  user 2" << both;
        QTest::newRow("list --json") << QStringList { "list", "--json" } << "pw\n"
                                     << "\"secret 2\"" << both;
        QTest::newRow("show") << QStringList { "show", "2", "--show-password" } << "pw\n"
                              << "Password: secret 2" << both;
        QTest::newRow("search") << QStringList { "search", "USER 2" } << "pw\n"
                                << "site 2" << both;
        QTest::newRow("export") << QStringList { "export" } << "pw\n"
                                << "site 1,user 1,secret 1,notes 1" << both;
        // -p reads the new record's password from the line after the access password.
        QTest::newRow("add") << QStringList { "add", "--name", "new", "-p" } << "pw\nnew secret\n"
                             << "Added record 3" << QStringList { "site 1", "site 2", "new" };
        QTest::newRow("edit") << QStringList { "edit", "1", "--name", "renamed" } << "pw\n"
                              << "Changed record 1" << QStringList { "renamed", "site 2" };
        QTest::newRow("rm") << QStringList { "rm", "1" } << "pw\n"
                            << "Removed record 1" << QStringList { "site 2" };
        // passwd reads the new access password from the second line, and the test then opens the
        // file under new pw.
        QTest::newRow("passwd") << QStringList { "passwd", "--yes" } << "pw\nnew pw\n"
                                << "Changed the access password" << both;
    }
    void commandsKeepASealedFileSealed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(QString, printed);
        QFETCH(QStringList, namesAfter);
        QVERIFY(writeBytes(m_file, sealedBytes(vaultBytes(2, "pw"), "pw")));
        const QByteArray before = readBytes(m_file);
        // A command writes if it changes the names or is passwd. For example, show leaves both
        // names and is not passwd, so the sealed bytes must stay identical, while edit renames
        // record 1 and so must change them.
        const bool writes = namesAfter != QStringList { "site 1", "site 2" } || arguments.first() == "passwd";
        const std::string passwordAfter = arguments.first() == "passwd" ? "new pw" : "pw";

        // The file path goes straight after the command word, before the command's other
        // arguments.
        arguments.insert(1, m_file);
        const Result result = run(arguments, input.toStdString());
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(contains(result.out, printed), result.out.c_str());
        QCOMPARE(result.err, std::string());

        const QByteArray after = readBytes(m_file);
        QCOMPARE(after == before, !writes);
        QVERIFY(after.startsWith("CRDLSEAL"));
        QCOMPARE(sealedNames(m_file, passwordAfter), namesAfter);
        // A new password is sealed under a new key, at the cost this machine calls for.
        const RecordTable::SealInfo seal = RecordTable::sealInfo(m_file.toStdString());
        // When the password stays pw, the whole cost must be unchanged. When passwd has set a new
        // one, only a memory floor of 64 * 1024 KiB, that is 64 MiB, is checked.
        if (passwordAfter == "pw")
            QCOMPARE(seal.cost, CheapCost);
        else
            QVERIFY(seal.cost.memLimitKiB >= 64 * 1024);
        QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
    }

    // A wrong password is told as the tool tells it for any file; damage is told as damage, never as
    // a wrong password; either way nothing is written.
    void sealedFileThatDoesNotOpenChangesNothing_data()
    {
        QTest::addColumn<int>("changedByte");
        QTest::addColumn<int>("cutTo");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // vaultBytes(2) takes three RecordSize blocks, the two records after the first block, so
        // this is the full length of the sealed file before any cut.
        const int size = 3 * RecordSize + Overhead;
        const QString damaged = "is damaged: its sealed contents are not what Cardrel wrote";
        // A changedByte of -1 flips nothing, and a cutTo equal to size cuts nothing. Every other
        // row flips one byte or shortens the file.
        QTest::newRow("wrong password") << -1 << size << "other"
                                        << "Wrong access password for";
        QTest::newRow("cost") << 10 << size << "pw" << damaged;
        QTest::newRow("key check") << 40 << size << "pw" << damaged;
        QTest::newRow("records") << static_cast<int>(SealedFile::HeaderSize) + 100 << size << "pw" << damaged;
        // size - 1 is the last byte of the file.
        QTest::newRow("tag") << size - 1 << size << "pw" << damaged;
        QTest::newRow("cut short") << -1 << size - 1 << "pw" << damaged;
        // A cut by exactly one RecordSize still leaves a length a plain file could have, and it
        // must still be reported as damage.
        QTest::newRow("cut by a whole record") << -1 << size - RecordSize << "pw" << damaged;
    }
    void sealedFileThatDoesNotOpenChangesNothing()
    {
        QFETCH(int, changedByte);
        QFETCH(int, cutTo);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QByteArray file = sealedBytes(vaultBytes(2, "pw"), "pw");
        if (changedByte >= 0)
            file[changedByte] = static_cast<char>(file[changedByte] ^ 0x01);
        file.truncate(cutTo);
        QVERIFY(writeBytes(m_file, file));

        for (const QStringList &arguments :
            { QStringList { "list", m_file }, QStringList { "add", m_file, "--name", "x" },
                QStringList { "unseal", m_file, "--yes" }, QStringList { "passwd", m_file } }) {
            // The second line gives passwd a new password should it ask for one; every command
            // must still fail on the first line.
            const Result result = run(arguments, password.toStdString() + "\nnew\n");
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(contains(result.err, message), result.err.c_str());
            // The message must name the file as well as say what went wrong.
            QVERIFY2(contains(result.err, m_file), result.err.c_str());
            QCOMPARE(result.out, std::string());
            QCOMPARE(readBytes(m_file), file);
            // Four commands, some that only read and some that write, must each leave both the
            // file and the folder as they were.
            QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
        }
    }

    void refusedSealChangesNothing_data()
    {
        QTest::addColumn<bool>("sealedFirst");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // With input not coming from a terminal, unseal cannot ask for confirmation. Its exit code
        // is 2, unlike the 1 of the other refusals.
        QTest::newRow("unseal without --yes and no terminal")
            << true << QStringList { "unseal" } << 2 << "standard input is no terminal to answer on; give --yes";
        QTest::newRow("seal a sealed file") << true << QStringList { "seal" } << 1 << "is already sealed";
        QTest::newRow("unseal an ordinary file") << false << QStringList { "unseal", "--yes" } << 1 << "is not sealed";
        QTest::newRow("info of a damaged header")
            << true << QStringList { "info" } << 1 << "is damaged: its sealed contents are not what Cardrel wrote";
    }
    void refusedSealChangesNothing()
    {
        QFETCH(bool, sealedFirst);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QByteArray file = sealedFirst ? sealedBytes(vaultBytes(1, "pw"), "pw") : vaultBytes(1, "pw");
        // Only the info row damages the file, by flipping the lowest bit of byte 20 of the sealed
        // bytes.
        if (arguments.first() == "info")
            file[20] = static_cast<char>(file[20] ^ 0x01);
        QVERIFY(writeBytes(m_file, file));
        arguments.insert(1, m_file);
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(contains(result.err, message), result.err.c_str());
        // Whatever the refusal, the file's bytes stay exactly as written.
        QCOMPARE(readBytes(m_file), file);
    }
};

QTEST_GUILESS_MAIN(TestCardrelToolSealed)
#include "tst_cardreltoolsealed.moc"
