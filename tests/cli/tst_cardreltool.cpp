#include "ToolTestSupport.h"

#include "cli/Console.h"
#include "cli/RawArgument.h"
#include "cli/Tool.h"
#include "core/FieldCipher.h"
#include "core/RecordTable.h"
#include "core/Vault.h"
#include "core/WriterLock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>
#include <unistd.h>

using namespace clitest;

namespace {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the tool in this process with `input` as its standard input (not a terminal).
Result runTool(const QStringList &arguments, const std::string &input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    cardrel::cli::Console console(in, out, err);
    Result result;
    result.exitCode = cardrel::cli::Tool(console).run(QStringList { "cardrel-tool" } + arguments);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The records of a data file as the core reads them (Windows-1252 bytes).
std::vector<cardrel::RecordFields> coreRecords(const QString &path, const std::string &password)
{
    cardrel::FieldCipher cipher;
    cipher.setKey(password);
    const auto table = std::make_unique<cardrel::RecordTable>();
    if (!table->loadDataFile(path.toStdString(), cipher, {}) || !table->headerCheck())
        return {};
    std::vector<cardrel::RecordFields> records;
    for (int i = 0; i < table->recordCount(); ++i)
        records.push_back(table->getRecord(i));
    return records;
}

} // namespace

class TestCardrelTool : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_file;

    Result run(const QStringList &arguments, const std::string &input = "pw\n") { return runTool(arguments, input); }
    void createVault(const QByteArray &bytes) { QVERIFY(writeBytes(m_file, bytes)); }
    // Nothing but the data file itself, and the writers' lock file beside it: no temporary file of a
    // refused save stays behind.
    QStringList filesInFolder() const
    {
        QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("Cardrel.dat.lock"));
        return files;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("Cardrel.dat");
        QFile::remove(m_file);
        QFile::remove(m_file + ".lock");
    }

    void createThenListShowsNothing()
    {
        const Result created = run({ "create", m_file });
        QCOMPARE(created.exitCode, 0);
        QCOMPARE(readBytes(m_file).size(), RecordSize);
        QCOMPARE(coreRecords(m_file, "pw").size(), 1u);

        const Result listed = run({ "list", m_file });
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.out, std::string());
        QCOMPARE(parsedArray(run({ "list", m_file, "--json" }).out), QJsonArray());
    }

    void addAppendsRecordsInOrder()
    {
        QCOMPARE(run({ "create", m_file }).exitCode, 0);
        const Result added = run({ "add", m_file, "--name", "Caf\u00e9 \u20ac", "--login", "me", "--password", "p\"w",
            "--notes", "one\r\ntwo" });
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(readBytes(m_file).size(), 2 * RecordSize);
        QCOMPARE(run({ "add", m_file, "--name", "second" }).exitCode, 0);
        QCOMPARE(readBytes(m_file).size(), 3 * RecordSize);

        const QJsonArray expected { jsonRecord(1, "Caf\u00e9 \u20ac", "me", "p\"w", "one\r\ntwo"),
            jsonRecord(2, "second", "", "", "") };
        QCOMPARE(parsedArray(run({ "list", m_file, "--json" }).out), expected);
        // The file holds Windows-1252, as the program's windows read it.
        QCOMPARE(
            coreRecords(m_file, "pw").at(1), (cardrel::RecordFields { "Caf\xe9 \x80", "me", "p\"w", "one\r\ntwo" }));
    }

    void listPrintsATableWithoutPasswords()
    {
        createVault(vaultBytes(2, "pw"));
        const Result listed = run({ "list", m_file });
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.out,
            std::string("Index  Name    Login\n"
                        "    1  site 1  user 1\n"
                        "    2  site 2  user 2\n"));
    }

    void showPrintsOneRecord()
    {
        QCOMPARE(run({ "create", m_file }).exitCode, 0);
        QCOMPARE(run({ "add", m_file, "--name", "bank", "--password", "s3cret", "--notes", "a\r\nb" }).exitCode, 0);
        const Result shown = run({ "show", m_file, "1" });
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.out,
            std::string("Name:     bank\n"
                        "Login:\n"
                        "Password: s3cret\n"
                        "Notes:    a\n"
                        "          b\n"));
    }

    void showRefusesAnIndexWithoutRecord_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("the header record") << "0";
        QTest::newRow("past the last record") << "3";
        QTest::newRow("past the table") << "301";
    }
    void showRefusesAnIndexWithoutRecord()
    {
        QFETCH(QString, index);
        createVault(vaultBytes(2, "pw"));
        const Result shown = run({ "show", m_file, index });
        QCOMPARE(shown.exitCode, 1);
        QCOMPARE(shown.out, std::string());
        QVERIFY2(shown.err.find("No record " + index.toStdString()) != std::string::npos, shown.err.c_str());
        QVERIFY(shown.err.find("its records are 1 to 2") != std::string::npos);
    }

    void exportQuotesAsCsvDoes()
    {
        QCOMPARE(run({ "create", m_file }).exitCode, 0);
        QCOMPARE(run({ "add", m_file, "--name", "plain", "--login", "a,b", "--password", "say \"hi\"", "--notes",
                         "one\r\ntwo" })
                     .exitCode,
            0);
        QCOMPARE(
            run({ "add", m_file, "--name", "line\nbreak", "--login", "cr\ronly", "--notes", "\u00e9" }).exitCode, 0);
        const Result exported = run({ "export", m_file });
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.out,
            std::string("name,login,password,notes\r\n"
                        "plain,\"a,b\",\"say \"\"hi\"\"\",\"one\r\ntwo\"\r\n"
                        "\"line\nbreak\",\"cr\ronly\",,\u00e9\r\n"));
    }

    // A failed open reports on standard error, exits 1 and leaves the file exactly as it was.
    void failedOpenChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("message");
        const QByteArray vault = vaultBytes(2, "pw");
        const QByteArray otherKey = vaultBytes(2, "PW");
        const QString wrong = "Wrong access password";
        QTest::newRow("wrong password: list") << otherKey << QStringList { "list" } << wrong;
        QTest::newRow("wrong password: add") << otherKey << QStringList { "add", "--name", "x" } << wrong;
        QTest::newRow("wrong password: passwd") << otherKey << QStringList { "passwd" } << wrong;
        QTest::newRow("wrong password: export") << otherKey << QStringList { "export" } << wrong;
        QTest::newRow("short last record")
            << vault + QByteArray(10, 'x') << QStringList { "add", "--name", "x" } << "Read beyond end of file";
        QTest::newRow("empty file") << QByteArray() << QStringList { "add", "--name", "x" } << "is empty";
        QTest::newRow("more records than the table")
            << vaultBytes(301, "pw") << QStringList { "add", "--name", "x" } << "at most 300 records";
    }
    void failedOpenChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, command);
        QFETCH(QString, message);
        createVault(file);
        const Result result = run(QStringList { command.first(), m_file } + command.mid(1), "pw\nnew\n");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
        QCOMPARE(result.out, std::string());
        QCOMPARE(readBytes(m_file), file);
        QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
    }

    void missingFileIsToldBeforeAPasswordIsRead()
    {
        const Result result = run({ "list", m_file }, "");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.find("The file you are trying to open does not exist.") != std::string::npos,
            result.err.c_str());
        QVERIFY(filesInFolder().isEmpty());
    }

    void addStopsAtTheCapacity_data()
    {
        QTest::addColumn<int>("userRecords");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("299 records: one more fits") << 299 << 0;
        QTest::newRow("300 records: full") << 300 << 1;
    }
    void addStopsAtTheCapacity()
    {
        QFETCH(int, userRecords);
        QFETCH(int, exitCode);
        const QByteArray before = vaultBytes(userRecords, "pw");
        createVault(before);
        const Result result = run({ "add", m_file, "--name", "one more" });
        QCOMPARE(result.exitCode, exitCode);
        if (exitCode == 0) {
            QCOMPARE(readBytes(m_file).size(), 301 * RecordSize);
            QCOMPARE(readBytes(m_file).left(before.size()), before);
            return;
        }
        QVERIFY2(result.err.find("already holds 300 records") != std::string::npos, result.err.c_str());
        QCOMPARE(readBytes(m_file), before);
    }

    // A text that does not fit its field is refused whole before any password is read: the
    // input here is empty, so reaching the password would give another message.
    void addRefusesTextThatDoesNotFit_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("name of 701") << "--name" << QString(701, 'n') << "--name text is 701 characters long";
        QTest::newRow("login of 151") << "--login" << QString(151, 'l') << "--login text is 151 characters long";
        QTest::newRow("password of 101") << "--password" << QString(101, 'p')
                                         << "--password text is 101 characters long";
        QTest::newRow("notes of 1001") << "--notes" << QString(1001, 'o') << "--notes text is 1001 characters long";
        QTest::newRow("accented letters count once") << "--login" << QString(151, u'\u00e9') << "is 151 characters";
        QTest::newRow("outside Windows-1252") << "--notes"
                                              << "ok \u2713 and \U0001F600 and \u2713 again"
                                              << "\"\u2713\" (U+2713), \"\U0001F600\" (U+1F600).";
    }
    void addRefusesTextThatDoesNotFit()
    {
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(QString, message);
        createVault(vaultBytes(1, "pw"));
        const QStringList name = option == "--name" ? QStringList() : QStringList { "--name", "site" };
        const Result result = run(QStringList { "add", m_file } + name + QStringList { option, text }, "");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
        QCOMPARE(readBytes(m_file), vaultBytes(1, "pw"));
    }

    void addKeepsTextsOfFullLength()
    {
        createVault(vaultBytes(0, "pw"));
        const cardrel::RecordFields longest { std::string(700, 'n'), std::string(150, '\xe9'), std::string(100, 'p'),
            std::string(1000, 'o') };
        const Result result = run({ "add", m_file, "--name", QString(700, 'n'), "--login", QString(150, u'\u00e9'),
            "--password", QString(100, 'p'), "--notes", QString(1000, 'o') });
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(coreRecords(m_file, "pw").at(1), longest);
    }

    void passwdReKeys()
    {
        createVault(vaultBytes(3, "old"));
        const std::string before = run({ "list", m_file, "--json" }, "old\n").out;
        const Result changed = run({ "passwd", m_file }, "old\nnew\n");
        QCOMPARE(changed.exitCode, 0);
        QCOMPARE(readBytes(m_file).size(), 4 * RecordSize);
        QCOMPARE(run({ "list", m_file }, "old\n").exitCode, 1);
        const Result after = run({ "list", m_file, "--json" }, "new\n");
        QCOMPARE(after.exitCode, 0);
        QCOMPARE(parsedArray(after.out), parsedArray(before));
        QCOMPARE(parsedArray(after.out).size(), 3);
    }

    void passwordLines_data()
    {
        QTest::addColumn<QString>("createdWith");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("line ended by LF") << "pw"
                                          << "pw\n"
                                          << 0 << "";
        QTest::newRow("line ended by CR LF") << "pw"
                                             << "pw\r\n"
                                             << 0 << "";
        QTest::newRow("last line without break") << "pw"
                                                 << "pw" << 0 << "";
        QTest::newRow("only one CR is a line break") << "pw"
                                                     << "pw\r\r\n"
                                                     << 1 << "Wrong access password";
        QTest::newRow("spaces are kept") << "pw"
                                         << "pw \n"
                                         << 1 << "Wrong access password";
        QTest::newRow("spaces open their own file") << " pw "
                                                    << " pw \n"
                                                    << 0 << "";
        QTest::newRow("only the first line counts") << "pw"
                                                    << "x\npw\n"
                                                    << 1 << "Wrong access password";
        QTest::newRow("empty line") << "pw"
                                    << "\npw\n"
                                    << 1 << "must not be empty";
        QTest::newRow("no input") << "pw"
                                  << "" << 1 << "standard input ended";
        QTest::newRow("Windows-1252 key bytes") << "caf\u00e9"
                                                << "caf\u00e9\n"
                                                << 0 << "";
        QTest::newRow("outside Windows-1252") << "pw"
                                              << "\u2713\n"
                                              << 1 << "(U+2713)";
    }
    void passwordLines()
    {
        QFETCH(QString, createdWith);
        QFETCH(QString, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        createVault(vaultBytes(1, createdWith.toLatin1().toStdString()));
        const Result result = run({ "list", m_file }, input.toStdString());
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
    }

    void emptyNewPasswordIsRefused_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("input");
        QTest::newRow("create") << QStringList { "create", "--force" } << "\n";
        QTest::newRow("passwd") << QStringList { "passwd" } << "pw\n\n";
        QTest::newRow("passwd without a new line") << QStringList { "passwd" } << "pw\n";
    }
    void emptyNewPasswordIsRefused()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, input);
        const QByteArray before = vaultBytes(1, "pw");
        createVault(before);
        const Result result = run(QStringList { command.first(), m_file } + command.mid(1), input.toStdString());
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.find("new access password") != std::string::npos);
        QCOMPARE(readBytes(m_file), before);
    }

    void createKeepsAnExistingFileUnlessForced()
    {
        const QByteArray before = vaultBytes(2, "pw");
        createVault(before);
        const Result refused = run({ "create", m_file }, "other\n");
        QCOMPARE(refused.exitCode, 1);
        QVERIFY(refused.err.find("--force") != std::string::npos);
        QCOMPARE(readBytes(m_file), before);

        QCOMPARE(run({ "create", m_file, "--force" }, "other\n").exitCode, 0);
        QCOMPARE(readBytes(m_file).size(), RecordSize);
        QCOMPARE(run({ "list", m_file, "--json" }, "other\n").out, std::string("[\n]\n"));
    }

    void fileWrittenElsewhereListsIntact()
    {
        createVault(readBytes(fixturePath()));
        const Result listed = run({ "list", m_file, "--json" }, std::string(FixturePassword) + "\n");
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(parsedArray(listed.out), fixtureRecords());
    }

    // Every record is set back and saved the way the program saves: the records already there,
    // and the bytes after their texts, come out byte for byte.
    void addKeepsTheRecordsWrittenElsewhere()
    {
        const QByteArray original = readBytes(fixturePath());
        createVault(original);
        const Result added = run({ "add", m_file, "--name", "new" }, std::string(FixturePassword) + "\n");
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(added.out, "Added record 4 to " + m_file.toStdString() + ".\n");
        QCOMPARE(readBytes(m_file).left(original.size()), original);
        QCOMPARE(readBytes(m_file).size(), original.size() + RecordSize);
    }

    void commandLineErrorsExitWithUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList() << "No command given";
        QTest::newRow("unknown command") << QStringList { "remove", "f" } << "Unknown command \"remove\"";
        QTest::newRow("no file") << QStringList { "list" } << "Usage: cardrel-tool list FILE";
        QTest::newRow("one file too many") << QStringList { "export", "f", "g" } << "Usage: cardrel-tool export FILE";
        QTest::newRow("no index") << QStringList { "show", "f" } << "Usage: cardrel-tool show FILE INDEX";
        QTest::newRow("index not a number") << QStringList { "show", "f",
            "1x" } << "INDEX must be a record number, not \"1x\": records are numbered from 1 to 300.";
        QTest::newRow("index too large for any number")
            << QStringList { "show", "f", "99999999999999999999" }
            << "INDEX 99999999999999999999 is out of range: records are numbered from 1 to 300.";
        QTest::newRow("negative index reads as an option") << QStringList { "show", "f", "-1" }
                                                           << "records are numbered from 1 to 300; an argument that "
                                                              "begins with \"-\" and is no option goes after \"--\"";
        QTest::newRow("add without a name") << QStringList { "add", "f", "--login", "me" } << "--name TEXT";
        QTest::newRow("add with an empty name") << QStringList { "add", "f", "--name", "" } << "--name TEXT";
        QTest::newRow("option of another command")
            << QStringList { "list", "f", "--force" } << "--force does not belong to \"list\"";
        QTest::newRow("option twice") << QStringList { "add", "f", "--name", "a", "--name", "b" }
                                      << "--name is given more than once";
        QTest::newRow("unknown option") << QStringList { "list", "f", "--jsn" } << "Unknown option 'jsn'";
        QTest::newRow("option without its text") << QStringList { "add", "f", "--name" } << "Missing value after";
    }
    void commandLineErrorsExitWithUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Result result = run(arguments, "");
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
        QVERIFY(result.err.find("cardrel-tool --help") != std::string::npos);
        QCOMPARE(result.out, std::string());
        QVERIFY(filesInFolder().isEmpty());
    }

    void helpGoesToStandardOutput()
    {
        const Result result = run({ "--help" }, "");
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.starts_with("Usage: cardrel-tool COMMAND FILE"));
        QCOMPARE(result.err, std::string());
    }

    void optionValuesMayBeginWithADash()
    {
        createVault(vaultBytes(0, "pw"));
        QCOMPARE(run({ "add", m_file, "--name", "-site-", "--password", "--x" }).exitCode, 0);
        QCOMPARE(coreRecords(m_file, "pw").at(1), (cardrel::RecordFields { "-site-", "", "--x", "" }));
    }

    // Only nine characters of a key can be checked against the header record; the verifier that
    // create and passwd store checks the rest.
    void mistypedLongPasswordOpensNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("list") << QStringList { "list" } << QByteArray("abcdefghiZ\n");
        QTest::newRow("add") << QStringList { "add", "--name", "x" } << QByteArray("abcdefghiZ\n");
        QTest::newRow("passwd") << QStringList { "passwd" } << QByteArray("abcdefghiZ\nnew one\n");
        QTest::newRow("nine characters only") << QStringList { "list" } << QByteArray("abcdefghi\n");
    }
    void mistypedLongPasswordOpensNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QCOMPARE(run({ "create", m_file }, "abcdefghij\n").exitCode, 0);
        const QByteArray before = readBytes(m_file);
        arguments.insert(1, m_file);
        const Result result = run(arguments, input.toStdString());
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.find("Wrong access password") != std::string::npos, result.err.c_str());
        QCOMPARE(readBytes(m_file), before);
        QCOMPARE(run({ "list", m_file }, "abcdefghij\n").exitCode, 0);
    }

    void passwdStoresAVerifierOfTheNewPassword()
    {
        createVault(vaultBytes(1, "pw"));
        QCOMPARE(run({ "passwd", m_file }, "pw\nsecond password\n").exitCode, 0);
        QCOMPARE(run({ "list", m_file }, "second passwXrd\n").exitCode, 1);
        QCOMPARE(run({ "list", m_file }, "second password\n").exitCode, 0);
    }

    // A writer that knows nothing of the verifier changed the password and left the old verifier:
    // the right password is refused until the verifier is reset.
    void resetVerifierMendsAStaleOne()
    {
        QCOMPARE(run({ "create", m_file }, "first password\n").exitCode, 0);
        cardrel::Vault stale;
        stale.cipher.setKey("first password");
        QVERIFY(stale.table.loadDataFile(m_file.toStdString(), stale.cipher, {}));
        const std::string oldVerifier = stale.table.getRecord(0).notes;
        stale.cipher.setKey("other password");
        stale.table.setRecord(0, { "ClearText", "ClearText", "ClearText", oldVerifier });
        QVERIFY(stale.table.saveDataFile(m_file.toStdString(), 0, stale.cipher));
        QCOMPARE(run({ "list", m_file }, "other password\n").exitCode, 1);

        QCOMPARE(run({ "passwd", m_file, "--reset-verifier" }, "wrong\n").exitCode, 1);
        const Result reset = run({ "passwd", m_file, "--reset-verifier" }, "other password\n");
        QCOMPARE(reset.exitCode, 0);
        QCOMPARE(run({ "list", m_file }, "other password\n").exitCode, 0);
        QCOMPARE(run({ "list", m_file }, "other passwordX\n").exitCode, 1);
    }

    void writersWaitForTheLockAndGiveUp()
    {
        createVault(vaultBytes(1, "pw"));
        const QByteArray before = readBytes(m_file);
        {
            const cardrel::WriterLock running(m_file.toStdString());
            const Result refused = run({ "add", m_file, "--name", "late" });
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(refused.err.find("is in use by Cardrel") != std::string::npos, refused.err.c_str());
            QCOMPARE(readBytes(m_file), before);
            // Reading needs no lock: every save replaces the file whole.
            QCOMPARE(run({ "list", m_file }).exitCode, 0);
        }
        QCOMPARE(run({ "add", m_file, "--name", "in time" }).exitCode, 0);
    }

    void indexAfterDoubleDashIsChecked()
    {
        createVault(vaultBytes(2, "pw"));
        const Result result = run({ "show", m_file, "--", "-1" });
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.find("No record -1") != std::string::npos, result.err.c_str());
        QVERIFY(result.err.find("its records are 1 to 2") != std::string::npos);
    }

    // A file name that is no valid UTF-8 (here Latin-1) is used byte for byte, as the shell gave it.
    void fileNameBytesReachTheFileSystemUnchanged()
    {
        const std::string raw = m_dir.path().toStdString() + "/caf\xE9.dat";
        const QString name = cardrel::cli::RawArgument::decode(raw);
        QCOMPARE(cardrel::cli::RawArgument::encode(name), raw);
        QCOMPARE(run({ "create", name }, "pw\n").exitCode, 0);
        QVERIFY(::access(raw.c_str(), F_OK) == 0);
        QCOMPARE(run({ "add", name, "--name", "x" }).exitCode, 0);
        QCOMPARE(run({ "list", name }).exitCode, 0);
        ::unlink(raw.c_str());
        ::unlink((raw + ".lock").c_str());
    }

    // Once the record is saved, a failed report must not read as a failed add: a retrying script
    // would add it twice.
    void addReportsItsRecordEvenWhenOutputFails()
    {
        createVault(vaultBytes(1, "pw"));
        std::istringstream in("pw\n");
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        std::ostringstream err;
        cardrel::cli::Console console(in, out, err);
        const int status = cardrel::cli::Tool(console).run({ "cardrel-tool", "add", m_file, "--name", "kept" });
        QCOMPARE(status, 0);
        QVERIFY2(err.str().find("warning: the record was added") != std::string::npos, err.str().c_str());
        QCOMPARE(coreRecords(m_file, "pw").size(), std::size_t(3));
    }
};

QTEST_GUILESS_MAIN(TestCardrelTool)
#include "tst_cardreltool.moc"
