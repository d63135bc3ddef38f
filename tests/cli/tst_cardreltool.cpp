/*
 * Tests the command-line tool in-process through runTool, which feeds it a string as standard
 * input and captures both output streams. Before each case, init clears whatever a case left at
 * the data file's path in a shared temporary folder. Each case then writes a vault built by
 * vaultBytes, or by running create, runs one or more commands, and checks the exit status, the
 * exact output text and either the file's raw bytes or the records fileRecords decrypts. The
 * status is 0 on success, 1 when a command is refused at run time and 2 for a usage error. Most
 * cases are data-driven: a _data function adds rows and the test reads them with QFETCH.
 * filesInFolder lets a case confirm that a refused command left no file behind.
 */
#include "ToolTestSupport.h"

#include "cli/Console.h"
#include "cli/PasswordGenerator.h"
#include "cli/RawArgument.h"
#include "cli/Tool.h"
#include "core/Vault.h"
#include "core/Version.h"
#include "core/WriterLock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace clitest;

// Registering RecordFields lets it be a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(cardrel::RecordFields)

class TestCardrelTool : public QObject {
    Q_OBJECT
private:
    // One folder serves all cases; init empties the data file's place in it before each case.
    QTemporaryDir m_dir;
    // Set by init to Cardrel.dat inside m_dir; every case works on this path unless it builds its
    // own.
    QString m_file;

    // The default input answers the access-password prompt of the vaults built here with "pw"; any
    // later lines feed prompts such as -p.
    Result run(const QStringList &arguments, const std::string &input = "pw\n") { return runTool(arguments, input); }
    // As run, with the tool taking its input for a terminal that a user answers on.
    static Result runOnTerminal(const QStringList &arguments, const std::string &input)
    {
        // Not a real terminal: the echo stays as it is.
        const int notATerminal = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // The /dev/null descriptor is only passed as terminalFd, which turns on the terminal
        // behaviour (typing a password twice, asking questions); the answers still come from
        // input, and the descriptor is closed once the tool returns.
        const Result result = runTool(arguments, input, notATerminal);
        ::close(notATerminal);
        return result;
    }
    // Replaces whatever is at the data file's path with the given bytes.
    void createVault(const QByteArray &bytes) { QVERIFY(writeBytes(m_file, bytes)); }
    // Nothing but the data file itself, and the writers' lock file beside it: no temporary file of a
    // refused save stays behind.
    QStringList filesInFolder() const
    {
        // Hidden files are listed too, so dot-named temporary files of a save, such as
        // ".Cardrel.dat.cardrel-Zz09aB", would show up.
        QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        // The lock file is dropped from the list because writers may leave it beside the data
        // file.
        files.removeAll(QStringLiteral("Cardrel.dat.lock"));
        return files;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Every case gets the same path, so anything the previous case left there has to go first.
        m_file = m_dir.filePath("Cardrel.dat");
        // Whatever a case left in the data file's place: a file, a link, a pipe or a folder.
        QDir(m_file).removeRecursively();
        // A plain file or a link is removed by QFile::remove; a folder was already removed
        // recursively just above.
        QFile::remove(m_file);
        QFile::remove(m_file + ".lock");
        // The pipe that the link-to-a-pipe case makes beside the data file.
        QFile::remove(m_dir.filePath("pipe"));
    }

    // A new file holds only its header record, and listing it prints nothing on standard output
    // but a note on standard error, in both table and JSON form.
    void createThenListShowsNothing()
    {
        const Result created = run({ "create", m_file });
        QCOMPARE(created.exitCode, 0);
        // One record long: just the header.
        QCOMPARE(readBytes(m_file).size(), RecordSize);
        const auto records = fileRecords(m_file, "pw");
        // fileRecords returns no value when the file cannot be read under the password, so this
        // checks both that it opens and that it is empty.
        QVERIFY(records && records->empty());

        const Result listed = run({ "list", m_file });
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.out, std::string());
        QCOMPARE(listed.err, m_file.toStdString() + " holds no records.\n");
        const Result listedAsJson = run({ "list", m_file, "--json" });
        QCOMPARE(listedAsJson.exitCode, 0);
        // JSON output still parses as an empty array, so a script reading it needs no special
        // case.
        QCOMPARE(parsedArray(listedAsJson.out), QJsonArray());
        // The JSON form gives the same note on standard error as the table.
        QCOMPARE(listedAsJson.err, listed.err);
    }

    void addAppendsRecordsInOrder()
    {
        QCOMPARE(run({ "create", m_file }).exitCode, 0);
        // The input holds the access password "pw", then the record password p"w that -p reads
        // from the next line.
        const Result added
            = run({ "add", m_file, "--name", "Caf\u00e9 \u20ac", "--login", "me", "-p", "--notes", "one\r\ntwo" },
                "pw\np\"w\n");
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(added.err, std::string());
        // Header plus one record: each add appends exactly one record.
        QCOMPARE(readBytes(m_file).size(), 2 * RecordSize);
        // Added all the same, with a word that it has no password.
        const Result second = run({ "add", m_file, "--name", "second" });
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.err,
            std::string("cardrel-tool: warning: record 2 has no password; give it one with edit -p or edit -g.\n"));
        QCOMPARE(readBytes(m_file).size(), 3 * RecordSize);

        // JSON numbers records from 1, leaving out the header, and holds UTF-8 text.
        const QJsonArray expected { jsonRecord(1, "Caf\u00e9 \u20ac", "me", "p\"w", "one\r\ntwo"),
            jsonRecord(2, "second", "", "", "") };
        QCOMPARE(parsedArray(run({ "list", m_file, "--json" }).out), expected);
        // The file holds Windows-1252, as the program's windows read it.
        QCOMPARE(fileRecords(m_file, "pw").value().at(0),
            (cardrel::RecordFields { "Caf\xe9 \x80", "me", "p\"w", "one\r\ntwo" }));
    }

    void listPrintsATableWithoutPasswords()
    {
        // vaultBytes(n, ...) writes records named "site N" with logins "user N", as the expected
        // table shows.
        createVault(vaultBytes(2, "pw"));
        const Result listed = run({ "list", m_file });
        QCOMPARE(listed.exitCode, 0);
        // The columns are padded to their widest entry, and the index is right-aligned beneath
        // "Index".
        QCOMPARE(listed.out,
            std::string("Index  Name    Login\n"
                        "    1  site 1  user 1\n"
                        "    2  site 2  user 2\n"));
        QCOMPARE(listed.err, std::string());
    }

    // The row's arguments follow "show FILE"; out is the whole expected standard output.
    void showKeepsThePasswordBackUnlessAsked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        // Continuation lines of the notes are indented to the value column, so "a\r\nb" prints as
        // "a" and then "b" under it.
        const QString withNotes = QStringLiteral("Name:     bank\n"
                                                 "Login:\n"
                                                 "Password: %1\n"
                                                 "Notes:    a\n"
                                                 "          b\n");
        // Without -s the password is printed as PROTECTED.
        QTest::newRow("kept back") << QStringList { "1" } << withNotes.arg("PROTECTED");
        QTest::newRow("-s") << QStringList { "1", "-s" } << withNotes.arg("s3cret");
        QTest::newRow("--show-password") << QStringList { "1", "--show-password" } << withNotes.arg("s3cret");
        // Record 2 has an empty password, so nothing is printed after "Password:" rather than
        // PROTECTED.
        QTest::newRow("no password to keep back") << QStringList { "2" }
                                                  << QStringLiteral("Name:     open\n"
                                                                    "Login:    me\n"
                                                                    "Password:\n"
                                                                    "Notes:\n");
        // The expected JSON is built with QJsonDocument's default indented form; the notes keep
        // their CR LF.
        const auto json = [](const QString &password) {
            return QString::fromUtf8(QJsonDocument(
                QJsonObject { { "index", 1 }, { "name", "bank" }, { "login", "" }, { "password", password },
                    { "notes",
                        "a\r\nb" } }).toJson());
        };
        QTest::newRow("--json, kept back") << QStringList { "1", "--json" } << json("PROTECTED");
        // Options may come before the index: "--json 1 -s" reads the same as "1 --json -s".
        QTest::newRow("--json -s") << QStringList { "--json", "1", "-s" } << json("s3cret");
    }
    void showKeepsThePasswordBackUnlessAsked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        // Two records: "bank" with a password and two-line notes, and "open" with none.
        createVault(vaultBytes({ { "bank", "", "s3cret", "a\r\nb" }, { "open", "me", "", "" } }, "pw"));
        const Result shown = run(QStringList { "show", m_file } + arguments);
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(QString::fromStdString(shown.out), out);
        QCOMPARE(shown.err, std::string());
    }

    // Each row names an index that has no record in a two-record file.
    void indexWithoutRecordIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("index");
        const QStringList none;
        const QStringList login { "--login", "x" };
        // Index 0 is the header record, which no command may reach.
        QTest::newRow("show: the header record") << "show" << none << "0";
        QTest::newRow("show: past the last record") << "show" << none << "3";
        // 301 lies beyond the 300-record table, yet it is refused with the file's own range, not
        // as a usage error.
        QTest::newRow("show: past the table") << "show" << none << "301";
        QTest::newRow("edit: the header record") << "edit" << login << "0";
        QTest::newRow("edit: past the last record") << "edit" << login << "3";
        QTest::newRow("rm: the header record") << "rm" << none << "0";
        QTest::newRow("rm: past the last record") << "rm" << none << "3";
        QTest::newRow("rm: past the table") << "rm" << none << "301";
    }
    void indexWithoutRecordIsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        QFETCH(QString, index);
        const QByteArray before = vaultBytes(2, "pw");
        createVault(before);
        // Exit 1 rather than 2: the index parses as a number and is refused only after the file is
        // read.
        const Result result = run(QStringList { command, m_file, index } + options);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, std::string());
        QCOMPARE(result.err,
            "cardrel-tool: No record " + index.toStdString() + " in " + m_file.toStdString()
                + ": its records are 1 to 2.\n");
        // The file's bytes are unchanged, so a refused edit or rm wrote nothing.
        QCOMPARE(readBytes(m_file), before);
    }

    // FILE, else --file FILE, else CARDREL_FILE: the number of arguments tells whether FILE is given.
    void fileIsGivenOrFound_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("environment");
        QTest::addColumn<bool>("usesOther");
        QTest::newRow("FILE") << QStringList { "list", "FILE" } << false << false;
        QTest::newRow("--file") << QStringList { "list", "--file", "FILE" } << false << false;
        // With no file argument, CARDREL_FILE is used, and "site 2" appears because only that
        // other file holds a second record.
        QTest::newRow("CARDREL_FILE") << QStringList { "list" } << true << true;
        QTest::newRow("FILE before CARDREL_FILE") << QStringList { "list", "FILE" } << true << false;
        QTest::newRow("--file before CARDREL_FILE") << QStringList { "list", "--file", "FILE" } << true << false;
        // "show 2" with one argument reads it as INDEX, so the file comes from CARDREL_FILE.
        QTest::newRow("INDEX alone") << QStringList { "show", "2" } << true << true;
        QTest::newRow("FILE and INDEX") << QStringList { "show", "FILE", "1" } << true << false;
        // --file may come after INDEX and still beats CARDREL_FILE.
        QTest::newRow("--file after INDEX") << QStringList { "show", "1", "--file", "FILE" } << true << false;
        QTest::newRow("TEXT alone") << QStringList { "search", "site" } << true << true;
        QTest::newRow("FILE and TEXT") << QStringList { "search", "FILE", "site" } << true << false;
    }
    void fileIsGivenOrFound()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, environment);
        QFETCH(bool, usesOther);
        // m_file holds one record and other holds two, so "site 2" in the output shows which file
        // was read.
        createVault(vaultBytes(1, "pw"));
        const QTemporaryDir elsewhere;
        const QString other = elsewhere.filePath("Cardrel.dat");
        QVERIFY(writeBytes(other, vaultBytes(2, "pw")));
        // The variable is process-wide, so it is set only for rows that need it and unset right
        // after the run, before any check can return early.
        if (environment)
            qputenv("CARDREL_FILE", QFile::encodeName(other));
        // The anchored pattern replaces only an argument that is exactly "FILE"; replaceInStrings
        // changes the list in place.
        const Result result = run(arguments.replaceInStrings(QRegularExpression("^FILE$"), m_file));
        qunsetenv("CARDREL_FILE");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, std::string());
        // Compares a bool with a bool: whether "site 2" is in the output must equal whether the
        // other file should have been used.
        QCOMPARE(result.out.find("site 2") != std::string::npos, usesOther);
    }

    // The message names the file, and says how it was found where the command line named none.
    void errorsTellWhichFileWasUsed()
    {
        const QString missing = m_dir.filePath("missing.dat");
        qputenv("CARDREL_FILE", QFile::encodeName(missing));
        // rm with only "1" reads it as INDEX and takes the file from CARDREL_FILE.
        const Result found = run({ "rm", "1" });
        qunsetenv("CARDREL_FILE");
        QCOMPARE(found.exitCode, 1);
        QCOMPARE(found.err,
            "cardrel-tool: " + missing.toStdString() + ": The file you are trying to open does not exist.\n"
                + "cardrel-tool: No FILE was given, so the file that CARDREL_FILE names was used.\n");
        // Given on the command line, the same missing file yields only the first line.
        const Result given = run({ "rm", missing, "1" });
        QCOMPARE(given.err,
            "cardrel-tool: " + missing.toStdString() + ": The file you are trying to open does not exist.\n");
    }

    void editChangesOnlyTheGivenFields_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<cardrel::RecordFields>("changed");
        // What -p reads after the access password.
        QTest::addColumn<QByteArray>("typed");
        // The name is given in UTF-8 and stored in Windows-1252, so é becomes the single byte
        // 0xE9.
        QTest::newRow("name") << QStringList { "--name", "Caf\u00e9" }
                              << cardrel::RecordFields { "Caf\xe9", "user 2", "secret 2", "notes 2" } << QByteArray();
        QTest::newRow("login") << QStringList { "--login", "me" }
                               << cardrel::RecordFields { "site 2", "me", "secret 2", "notes 2" } << QByteArray();
        // The typed UTF-8 euro sign and quote are stored as 0x80 and '"'.
        QTest::newRow("password") << QStringList { "-p" }
                                  << cardrel::RecordFields { "site 2", "user 2", "\x80\"", "notes 2" }
                                  << QByteArray("\xE2\x82\xAC\"\n");
        QTest::newRow("notes") << QStringList { "--notes", "a\r\nb" }
                               << cardrel::RecordFields { "site 2", "user 2", "secret 2", "a\r\nb" } << QByteArray();
        // An empty --login or --notes clears the field, while an empty --name is refused
        // elsewhere.
        QTest::newRow("an empty text empties its field")
            << QStringList { "--login", "", "--notes", "" } << cardrel::RecordFields { "site 2", "", "secret 2", "" }
            << QByteArray();
        // "p\r\n" is a line ended by CR LF, so the stored password is just "p".
        QTest::newRow("all four") << QStringList { "--notes", "n", "-p", "--login", "l", "--name", "s" }
                                  << cardrel::RecordFields { "s", "l", "p", "n" } << QByteArray("p\r\n");
        // The largest lengths that fit: 700, 150, 100 and 1000 characters; the 150 é count as 150
        // characters and are stored as 150 bytes of 0xE9.
        QTest::newRow("texts of full length")
            << QStringList { "--name", QString(700, 'n'), "--login", QString(150, u'\u00e9'), "--password-prompt",
                   "--notes", QString(1000, 'o') }
            << cardrel::RecordFields { std::string(700, 'n'), std::string(150, '\xe9'), std::string(100, 'p'),
                   std::string(1000, 'o') }
            << QByteArray(100, 'p') + '\n';
    }
    void editChangesOnlyTheGivenFields()
    {
        QFETCH(QStringList, options);
        QFETCH(cardrel::RecordFields, changed);
        QFETCH(QByteArray, typed);
        createVault(vaultBytes(3, "pw"));
        // The expected records start as those in the file; only the second record, at vector index
        // 1, is swapped for the changed one.
        std::vector<cardrel::RecordFields> expected = fileRecords(m_file, "pw").value();
        expected.at(1) = changed;
        // The input is the access password line followed by what -p reads, if anything.
        const Result result = run(QStringList { "edit", m_file, "2" } + options, "pw\n" + typed.toStdString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, "Changed record 2 of " + m_file.toStdString() + ".\n");
        // Comparing all records checks both that the given fields changed and that the others, and
        // the other records, did not.
        QCOMPARE(fileRecords(m_file, "pw"), expected);
    }

    void removeMovesTheLaterRecordsUp_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("movedUp");
        // The output mentions "moved up" whenever records follow the removed one; removing the
        // last record moves nothing.
        QTest::newRow("first") << 1 << QStringList { "site 2", "site 3" } << true;
        QTest::newRow("middle") << 2 << QStringList { "site 1", "site 3" } << true;
        QTest::newRow("last") << 3 << QStringList { "site 1", "site 2" } << false;
    }
    void removeMovesTheLaterRecordsUp()
    {
        QFETCH(int, index);
        QFETCH(QStringList, names);
        QFETCH(bool, movedUp);
        createVault(vaultBytes(3, "pw"));
        const Result removed = run({ "rm", m_file, QString::number(index) });
        QCOMPARE(removed.exitCode, 0);
        QCOMPARE(QString::fromStdString(removed.out).contains("moved up"), movedUp);
        // Three records from a file of header plus three: rm shortens the file by one record.
        QCOMPARE(readBytes(m_file).size(), 3 * RecordSize);
        QStringList left;
        // The names that remain, in file order, show which record was removed and that the later
        // ones shifted forward.
        for (const QJsonValue record : parsedArray(run({ "list", m_file, "--json" }).out))
            left.append(record[QStringLiteral("name")].toString());
        QCOMPARE(left, names);
        // The file still opens under the same password after the shift.
        QVERIFY(fileRecords(m_file, "pw").has_value());
    }

    void removeTheOnlyRecordLeavesTheHeader()
    {
        createVault(vaultBytes(1, "pw"));
        QCOMPARE(run({ "rm", m_file, "1" }).exitCode, 0);
        // With its only record gone, the file matches a freshly built empty vault byte for byte.
        QCOMPARE(readBytes(m_file), vaultBytes(0, "pw"));
        const Result again = run({ "rm", m_file, "1" });
        QCOMPARE(again.exitCode, 1);
        // A second rm fails because the file now holds no records.
        QVERIFY2(again.err.find("it holds no records") != std::string::npos, again.err.c_str());
    }

    // Windows-1252: 0xE9 is "\u00e9", 0xC9 is "\u00c9", 0x9C is "\u0153", 0x8C is "\u0152".
    void searchMatchesNameLoginOrNotes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<int>>("indexes");
        // Without --case-sensitive, "mail" matches Hotmail, MAILBOX and hotmail.de, records 1 to
        // 3.
        QTest::newRow("part of a name, any case") << QStringList { "mail" } << QList<int> { 1, 2, 3 };
        QTest::newRow("part of a name, case-sensitive")
            << QStringList { "mail", "--case-sensitive" } << QList<int> { 1, 3 };
        // --whole compares with the entire field, so "HOTMAIL" matches only record 1 and not
        // "hotmail.de".
        QTest::newRow("whole name, any case") << QStringList { "HOTMAIL", "--whole" } << QList<int> { 1 };
        QTest::newRow("whole name, case-sensitive")
            << QStringList { "hotmail", "--whole", "--case-sensitive" } << QList<int>();
        QTest::newRow("\u00e9 finds \u00c9 too") << QStringList { "caf\u00e9" } << QList<int> { 5, 6 };
        QTest::newRow("\u00c9 finds \u00e9 too") << QStringList { "CAF\u00c9", "--whole" } << QList<int> { 5, 6 };
        QTest::newRow("case-sensitive tells \u00e9 from \u00c9")
            << QStringList { "caf\u00e9", "--case-sensitive" } << QList<int> { 5 };
        // Record 4's login "joe" matches, but it has no name, so only 1 ("joe") and 3 ("JOE.B")
        // are listed.
        QTest::newRow("part of a login; a record without a name is never listed")
            << QStringList { "joe" } << QList<int> { 1, 3 };
        QTest::newRow("whole login") << QStringList { "joe", "--whole" } << QList<int> { 1 };
        // "ann" hits MAILBOX through its login and Joanne through its name.
        QTest::newRow("name or login") << QStringList { "ann" } << QList<int> { 2, 7 };
        // Folding works in Windows-1252 as well: "RENÉ Œ" finds "PIN: René œuvre" in the notes of
        // record 8.
        QTest::newRow("notes, \u00e9 and \u0153 folded") << QStringList { "REN\u00c9 \u0152" } << QList<int> { 8 };
        QTest::newRow("whole notes") << QStringList { "pin: ren\u00e9 \u0153uvre", "--whole" } << QList<int> { 8 };
        QTest::newRow("--name-only leaves the notes out") << QStringList { "ren\u00e9", "--name-only" } << QList<int>();
        // --name-only drops the notes but still searches logins, as "ANN" finding records 2 and 7
        // shows.
        QTest::newRow("--name-only still finds logins") << QStringList { "ANN", "--name-only" } << QList<int> { 2, 7 };
        QTest::newRow("nothing") << QStringList { "nowhere" } << QList<int>();
    }
    void searchMatchesNameLoginOrNotes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<int>, indexes);
        // Names, logins and notes are written here as Windows-1252 bytes, while the search text
        // arrives as UTF-8.
        createVault(vaultBytes({ { "Hotmail", "joe", "zeta", "" }, { "MAILBOX", "ann", "alpha", "" },
                                   { "hotmail.de", "JOE.B", "beta", "" }, { "", "joe", "gamma", "ren\xE9" },
                                   { "caf\xE9", "x", "delta", "" }, { "CAF\xC9", "", "epsilon", "" },
                                   { "Joanne", "", "eta", "" }, { "bank", "", "theta", "PIN: Ren\xE9 \x9Cuvre" } },
            "pw"));
        // --json output makes the indexes of the hits easy to read back.
        const Result result = run(QStringList { "search", m_file } + arguments + QStringList { "--json" });
        // Like grep, search exits 1 when nothing matches and 0 otherwise.
        QCOMPARE(result.exitCode, indexes.isEmpty() ? 1 : 0);
        QList<int> found;
        for (const QJsonValue record : parsedArray(result.out))
            found.append(record[QStringLiteral("index")].toInt());
        QCOMPARE(found, indexes);
    }

    void searchPrintsTheFileIndexesAsListDoes()
    {
        createVault(vaultBytes(3, "pw"));
        // "SITE 2" matches case-insensitively, and the hit is shown under its file index 2.
        const Result result = run({ "search", m_file, "SITE 2" });
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out,
            std::string("Index  Name    Login\n"
                        "    2  site 2  user 2\n"));
        // Search JSON carries the password, as list --json does.
        QCOMPARE(parsedArray(run({ "search", m_file, "3", "--json" }).out),
            (QJsonArray { jsonRecord(3, "site 3", "user 3", "secret 3", "notes 3") }));
    }

    // As grep: nothing found is told on standard error and by the status, and standard output holds
    // what a script expects for no records.
    void searchWithoutAHitExitsWithOne_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<std::string>("out");
        QTest::newRow("table") << QStringList() << std::string();
        // With --json, no hits still gives a parseable empty array, "[\n]\n".
        QTest::newRow("--json") << QStringList { "--json" } << std::string("[\n]\n");
    }
    void searchWithoutAHitExitsWithOne()
    {
        QFETCH(QStringList, options);
        QFETCH(std::string, out);
        createVault(vaultBytes(3, "pw"));
        const Result result = run(QStringList { "search", m_file, "nowhere" } + options);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, out);
        QCOMPARE(result.err, std::string("No records match.\n"));
    }

    // Classes by letters: l lower, U upper, n digits, s symbols (printable ASCII but the blank).
    void generatedPasswordsHoldEveryChosenClass_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("classes");
        // With no options, a password is 20 characters long and uses all four classes.
        QTest::newRow("default: 20, all four") << QStringList() << 20 << "lUns";
        // A length of 4 leaves room for exactly one character of each of the four classes.
        QTest::newRow("all four in four characters") << QStringList { "-L", "4" } << 4 << "lUns";
        QTest::newRow("as long as a password field") << QStringList { "--length", "100" } << 100 << "lUns";
        QTest::newRow("lower only") << QStringList { "--lower" } << 20 << "l";
        QTest::newRow("upper and digits in two") << QStringList { "-U", "-n", "-L", "2" } << 2 << "Un";
        QTest::newRow("digits, shortest") << QStringList { "--numeric", "--length", "1" } << 1 << "n";
        QTest::newRow("symbols and lower, long options")
            << QStringList { "--special", "--lower", "--length", "3" } << 3 << "ls";
        QTest::newRow("symbols, short option") << QStringList { "-s", "-l" } << 20 << "ls";
        // --exclude-similar still gives every class at least one character at length 4.
        QTest::newRow("all four without look-alikes") << QStringList { "--exclude-similar", "-L", "4" } << 4 << "lUns";
    }
    void generatedPasswordsHoldEveryChosenClass()
    {
        QFETCH(QStringList, options);
        QFETCH(int, length);
        QFETCH(QString, classes);
        // The class tests are captureless lambdas held as plain function pointers; 's' covers '!'
        // to '~' except letters and digits.
        const std::map<char, bool (*)(char)> members { { 'l', [](char c) { return c >= 'a' && c <= 'z'; } },
            { 'U', [](char c) { return c >= 'A' && c <= 'Z'; } }, { 'n', [](char c) { return c >= '0' && c <= '9'; } },
            { 's', [](char c) { return c > ' ' && c <= '~' && !std::isalnum(static_cast<unsigned char>(c)); } } };
        std::set<std::string> seen;
        // Short passwords of every class come out rarely by chance: many draws show a generator
        // that does not see to it.
        for (int draw = 0; draw < 200; ++draw) {
            // generate reads no input, so the input is empty.
            const Result result = run(QStringList { "generate" } + options, "");
            QCOMPARE(result.exitCode, 0);
            QVERIFY(result.out.ends_with('\n'));
            // The password is the output minus its final newline.
            const std::string password = result.out.substr(0, result.out.size() - 1);
            QCOMPARE(password.size(), std::size_t(length));
            for (const char c : password) {
                // Every character belongs to one of the chosen classes.
                QVERIFY2(std::any_of(classes.begin(), classes.end(),
                             [&](QChar name) { return members.at(name.toLatin1())(c); }),
                    password.c_str());
            }
            // Each chosen class appears at least once in the password.
            for (const QChar name : classes)
                QVERIFY2(std::any_of(password.begin(), password.end(), members.at(name.toLatin1())), password.c_str());
            seen.insert(password);
        }
        // Only at 20 or more characters must all 200 draws differ; a one-digit password has just
        // 10 possible values and is bound to repeat.
        if (length >= 20)
            QCOMPARE(seen.size(), std::size_t(200));
    }

    // Thousands of characters drawn: every printable character but the blank comes out; on request
    // the look-alikes are left out (at least these, while most characters stay).
    void generatorOffersEveryCharacterButLookAlikesLeftOut_data()
    {
        QTest::addColumn<bool>("excludeSimilar");
        QTest::newRow("all") << false;
        QTest::newRow("--exclude-similar") << true;
    }
    void generatorOffersEveryCharacterButLookAlikesLeftOut()
    {
        QFETCH(bool, excludeSimilar);
        // Characters that --exclude-similar must leave out; other look-alikes may be left out too.
        const std::string lookAlikes = "0Oo1lI|";
        std::set<char> drawn;
        for (int draw = 0; draw < 100; ++draw) {
            // The generator is called directly, without the tool, with 100 characters per draw,
            // giving 10,000 characters per row.
            const std::string password
                = cardrel::cli::PasswordGenerator::generate({ .length = 100, .excludeSimilar = excludeSimilar });
            drawn.insert(password.begin(), password.end());
        }
        // '!' to '~' covers the 94 printable ASCII characters other than the blank.
        for (char c = '!'; c <= '~'; ++c) {
            // With exclusion on, only the look-alikes are checked, and must be absent; the
            // characters left are counted below.
            if (excludeSimilar && lookAlikes.find(c) != std::string::npos)
                QVERIFY2(!drawn.contains(c), std::string(1, c).c_str());
            else if (!excludeSimilar)
                QVERIFY2(drawn.contains(c), std::string(1, c).c_str());
        }
        QVERIFY(!drawn.contains(' '));
        // All 94 must come out without exclusion; with it, at least 60 distinct characters must
        // remain.
        QVERIFY(drawn.size() >= (excludeSimilar ? 60 : 94));
    }

    void exportQuotesAsCsvDoes()
    {
        QCOMPARE(run({ "create", m_file }).exitCode, 0);
        // The input is the access password, then `say "hi"` for -p.
        QCOMPARE(run({ "add", m_file, "--name", "plain", "--login", "a,b", "-p", "--notes", "one\r\ntwo" },
                     "pw\nsay \"hi\"\n")
                     .exitCode,
            0);
        // A name with a bare LF and a login with a bare CR, and no password.
        QCOMPARE(
            run({ "add", m_file, "--name", "line\nbreak", "--login", "cr\ronly", "--notes", "\u00e9" }).exitCode, 0);
        const Result exported = run({ "export", m_file });
        QCOMPARE(exported.exitCode, 0);
        // Fields holding a comma, quote, CR or LF are quoted with inner quotes doubled, rows end
        // in CR LF, an empty field is left empty, and é comes out as UTF-8.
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
        // The same two records under the key "PW", so "pw" is the wrong password for them.
        const QByteArray otherKey = vaultBytes(2, "PW");
        const QString wrong = "Wrong access password";
        QTest::newRow("wrong password: list") << otherKey << QStringList { "list" } << wrong;
        QTest::newRow("wrong password: add") << otherKey << QStringList { "add", "--name", "x" } << wrong;
        QTest::newRow("wrong password: passwd") << otherKey << QStringList { "passwd" } << wrong;
        QTest::newRow("wrong password: export") << otherKey << QStringList { "export" } << wrong;
        QTest::newRow("wrong password: edit") << otherKey << QStringList { "edit", "1", "--name", "x" } << wrong;
        QTest::newRow("wrong password: rm") << otherKey << QStringList { "rm", "1" } << wrong;
        QTest::newRow("wrong password: search") << otherKey << QStringList { "search", "site" } << wrong;
        // The message begins with "/Cardrel.dat" because it follows the full path; only the part
        // after the path is matched.
        const QString notData = QStringLiteral("/Cardrel.dat is not a Cardrel data file: ");
        const QString badSize = notData + "its size is not a whole number of records of 1954 bytes.";
        const QString noHeader = notData + "its first record is no Cardrel header record.";
        // Ten extra bytes leave a short last record, so the size is no whole number of records.
        QTest::newRow("short last record: add")
            << vault + QByteArray(10, 'x') << QStringList { "add", "--name", "x" } << badSize;
        QTest::newRow("text file: list") << QByteArray("name,login\nbank,me\n") << QStringList { "list" } << badSize;
        // Exactly one record's worth of bytes has the right size but no valid header.
        QTest::newRow("text file of a record's size: list")
            << QByteArray(RecordSize, 'x') << QStringList { "list" } << noHeader;
        QTest::newRow("text file of a record's size: add")
            << QByteArray(RecordSize, 'x') << QStringList { "add", "--name", "x" } << noHeader;
        QTest::newRow("large text file: list")
            << QByteArray(400 * RecordSize + 1, 'x') << QStringList { "list" } << badSize;
        QTest::newRow("empty file: add") << QByteArray() << QStringList { "add", "--name", "x" }
                                         << notData + "it is empty.";
        // A file with 301 records exceeds the 300-record table, so it is refused on opening, even
        // by add.
        QTest::newRow("more records than the table")
            << vaultBytes(301, "pw") << QStringList { "add", "--name", "x" } << "at most 300 records";
    }
    void failedOpenChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, command);
        QFETCH(QString, message);
        createVault(file);
        // The second line gives passwd a new password in case it gets that far.
        const Result result = run(QStringList { command.first(), m_file } + command.mid(1), "pw\nnew\n");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
        QCOMPARE(result.out, std::string());
        QCOMPARE(readBytes(m_file), file);
        // Only the data file remains in the folder: a refused command leaves no temporary file.
        QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
    }

    void missingFileIsToldBeforeAPasswordIsRead()
    {
        // The input is empty: had the tool read a password first, the error would be that input
        // ended, not that the file is missing.
        const Result result = run({ "list", m_file }, "");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.find("The file you are trying to open does not exist.") != std::string::npos,
            result.err.c_str());
        // The refused list created neither the data file nor a lock file.
        QVERIFY(filesInFolder().isEmpty());
    }

    void addStopsAtTheCapacity_data()
    {
        QTest::addColumn<int>("userRecords");
        QTest::addColumn<int>("exitCode");
        // With 299 records, one more makes 300, and the file grows to header plus 300: 301
        // records.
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
            // The new record is appended after the existing bytes, which stay as they were.
            QCOMPARE(readBytes(m_file).left(before.size()), before);
            return;
        }
        // At 300 the add is refused and the file remains byte for byte as before.
        QVERIFY2(result.err.find("already holds 300 records") != std::string::npos, result.err.c_str());
        QCOMPARE(readBytes(m_file), before);
    }

    // A text that does not fit its field is refused whole before any password is read: the
    // input here is empty, so reaching the password would give another message.
    void textThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each limit is exceeded by one: a name of 701, a login of 151, notes of 1001.
        QTest::newRow("name of 701") << "add"
                                     << "--name" << QString(701, 'n') << "--name text is 701 characters long";
        QTest::newRow("login of 151") << "add"
                                      << "--login" << QString(151, 'l') << "--login text is 151 characters long";
        QTest::newRow("notes of 1001") << "add"
                                       << "--notes" << QString(1001, 'o') << "--notes text is 1001 characters long";
        // Length is counted in characters, not UTF-8 bytes: 151 é, 302 bytes of UTF-8, are refused
        // for being 151 characters long.
        QTest::newRow("accented letters count once") << "add"
                                                     << "--login" << QString(151, u'\u00e9') << "is 151 characters";
        // The message names each character that Windows-1252 cannot hold, along with its code
        // point.
        QTest::newRow("outside Windows-1252") << "add"
                                              << "--notes"
                                              << "ok \u2713 and \U0001F600 and \u2713 again"
                                              << "\"\u2713\" (U+2713), \"\U0001F600\" (U+1F600).";
        QTest::newRow("edit: name of 701") << "edit"
                                           << "--name" << QString(701, 'n') << "--name text is 701 characters long";
        QTest::newRow("edit: outside Windows-1252") << "edit"
                                                    << "--login"
                                                    << "\u2713"
                                                    << "(U+2713)";
    }
    // edit is given a fitting name beside the refused text: nothing of the command is written.
    void textThatDoesNotFitIsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(QString, message);
        createVault(vaultBytes(1, "pw"));
        // edit targets record 1 of the one-record file.
        const QStringList target
            = command == "add" ? QStringList { "add", m_file } : QStringList { "edit", m_file, "1" };
        // For options other than --name, a name of "site" is added, so add has the name it
        // requires and edit has one change that would fit.
        const QStringList name = option == "--name" ? QStringList() : QStringList { "--name", "site" };
        // Empty input: the refusal must come before any password is read.
        const Result result = run(target + name + QStringList { option, text }, "");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
        // Nothing of the command was written, not even the fitting name.
        QCOMPARE(readBytes(m_file), vaultBytes(1, "pw"));
    }

    void addKeepsTextsOfFullLength()
    {
        // An empty vault, so the new record is the first.
        createVault(vaultBytes(0, "pw"));
        const cardrel::RecordFields longest { std::string(700, 'n'), std::string(150, '\xe9'), std::string(100, 'p'),
            std::string(1000, 'o') };
        const Result result = run({ "add", m_file, "--name", QString(700, 'n'), "--login", QString(150, u'\u00e9'),
                                      "-p", "--notes", QString(1000, 'o') },
            "pw\n" + std::string(100, 'p') + '\n');
        QCOMPARE(result.exitCode, 0);
        // Each field keeps its full length, and the é of the login are stored as 0xE9 bytes.
        QCOMPARE(fileRecords(m_file, "pw").value().at(0), longest);
    }

    // -p reads the record's password after the access password: typed twice on a terminal, else the
    // next line of standard input.
    void recordPasswordIsRead_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("message");
        // Without a terminal, -p takes the next line, and any later lines are ignored.
        QTest::newRow("next line") << false << QByteArray("pw\nsecret\nnot this\n") << QByteArray("secret") << "";
        QTest::newRow("line ended by CR LF") << false << QByteArray("pw\nsecret\r\n") << QByteArray("secret") << "";
        QTest::newRow("last line without break") << false << QByteArray("pw\nsecret") << QByteArray("secret") << "";
        // The UTF-8 euro sign is stored as the single Windows-1252 byte 0x80.
        QTest::newRow("Windows-1252") << false << QByteArray("pw\n\xE2\x82\xAC\n") << QByteArray("\x80") << "";
        // On a terminal the record password is read twice, and both entries must match.
        QTest::newRow("terminal, the same twice")
            << true << QByteArray("pw\nsecret\nsecret\n") << QByteArray("secret") << "";
        QTest::newRow("terminal, two different")
            << true << QByteArray("pw\nsecret\nsecreT\n") << QByteArray() << "The two record passwords differ";
        // The input ends after the access password, leaving -p with nothing to read.
        QTest::newRow("input ended") << false << QByteArray("pw\n") << QByteArray()
                                     << "No record password was given: standard input ended.";
        QTest::newRow("empty line") << false << QByteArray("pw\n\n") << QByteArray()
                                    << "The record password must not be empty.";
        // 101 characters is one more than the password field holds.
        QTest::newRow("101 characters") << false << QByteArray("pw\n") + QByteArray(101, 'p') + '\n'
                                        << QByteArray() << "record password is 101 characters long";
    }
    void recordPasswordIsRead()
    {
        QFETCH(bool, terminal);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, stored);
        QFETCH(QString, message);
        createVault(vaultBytes(1, "pw"));
        const QByteArray before = readBytes(m_file);
        const QStringList add { "add", m_file, "--name", "n", "-p" };
        const Result result = terminal ? runOnTerminal(add, input.toStdString()) : run(add, input.toStdString());
        // A row with nothing stored expects a failure with status 1, and the file unchanged.
        QCOMPARE(result.exitCode, stored.isEmpty() ? 1 : 0);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
        if (stored.isEmpty()) {
            QCOMPARE(readBytes(m_file), before);
            return;
        }
        // The new record comes after the existing one, at vector index 1.
        QCOMPARE(fileRecords(m_file, "pw").value().at(1).password, stored.toStdString());
        // The stored password never appears on standard output.
        QVERIFY(result.out.find(stored.toStdString()) == std::string::npos);
    }

    // -g makes the record's password as generate does: never shown, only stored.
    void recordPasswordIsGenerated_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("digitsOnly");
        QTest::newRow("add") << QStringList { "add", "--name", "n", "-g" } << 20 << false;
        // -L sets the length of a password made with -g, as with generate.
        QTest::newRow("add, length") << QStringList { "add", "--name", "n", "-g", "-L", "8" } << 8 << false;
        // Long options may come before --name.
        QTest::newRow("add, longest") << QStringList { "add", "--generate", "--length", "100", "--name", "n" } << 100
                                      << false;
        QTest::newRow("add, digits") << QStringList { "add", "--name", "n", "-g", "-n", "-L", "12" } << 12 << true;
        // edit -g replaces the password of record 1, the only record.
        QTest::newRow("edit") << QStringList { "edit", "1", "-g" } << 20 << false;
    }
    void recordPasswordIsGenerated()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, length);
        QFETCH(bool, digitsOnly);
        createVault(vaultBytes(1, "pw"));
        const std::vector<cardrel::RecordFields> before = fileRecords(m_file, "pw").value();
        // The file is inserted after the command word, where FILE goes.
        arguments.insert(1, m_file);
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, std::string());
        const std::vector<cardrel::RecordFields> after = fileRecords(m_file, "pw").value();
        // The last record is the one added, or for edit the one record in the file.
        const cardrel::RecordFields &record = after.back();
        QCOMPARE(record.password.size(), std::size_t(length));
        // Digits only with -n; otherwise every character is printable ASCII other than the blank.
        QVERIFY(std::all_of(record.password.begin(), record.password.end(),
            [&](char c) { return digitsOnly ? c >= '0' && c <= '9' : c > ' ' && c <= '~'; }));
        // A generated password is stored, never printed.
        QVERIFY(result.out.find(record.password) == std::string::npos);
        // add leaves the login and notes empty; edit keeps the record's other fields, so only the
        // password may differ.
        cardrel::RecordFields expected
            = arguments[0] == "add" ? cardrel::RecordFields { "n", "", "", "" } : before.back();
        expected.password = record.password;
        QCOMPARE(after.size(), before.size() + (arguments[0] == "add" ? 1 : 0));
        QCOMPARE(record, expected);
    }

    // A password on the command line is refused before anything is read or written, and not repeated.
    void passwordOnTheCommandLineIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("add") << QStringList { "add", "--name", "n", "--password", "hunter2" };
        QTest::newRow("add, with =") << QStringList { "add", "--name", "n", "--password=hunter2" };
        // A "-" value is refused as well, as it does not let a password be read from standard
        // input.
        QTest::newRow("a dash is no way round") << QStringList { "add", "--name", "n", "--password", "-" };
        QTest::newRow("edit") << QStringList { "edit", "1", "--password", "hunter2" };
        QTest::newRow("edit beside -p") << QStringList { "edit", "1", "-p", "--password", "hunter2" };
    }
    void passwordOnTheCommandLineIsRefused()
    {
        QFETCH(QStringList, arguments);
        createVault(vaultBytes(1, "pw"));
        const QByteArray before = readBytes(m_file);
        arguments.insert(1, m_file);
        const Result result = run(arguments);
        // Status 2: a usage error, given before the file is opened.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.find("Give -p to type the password") != std::string::npos, result.err.c_str());
        QVERIFY2(result.err.find("or -g to generate one") != std::string::npos, result.err.c_str());
        // The error does not repeat the password that was given.
        QVERIFY(result.err.find("hunter") == std::string::npos);
        QCOMPARE(readBytes(m_file), before);
    }

    void passwdReKeys()
    {
        createVault(vaultBytes(3, "old"));
        const std::string before = run({ "list", m_file, "--json" }, "old\n").out;
        // --yes lets passwd run from a script; the input holds the old password, then the new one.
        const Result changed = run({ "passwd", m_file, "--yes" }, "old\nnew\n");
        QCOMPARE(changed.exitCode, 0);
        // Header plus three records, as before: re-keying changes the contents but not the size.
        QCOMPARE(readBytes(m_file).size(), 4 * RecordSize);
        QCOMPARE(run({ "list", m_file }, "old\n").exitCode, 1);
        const Result after = run({ "list", m_file, "--json" }, "new\n");
        QCOMPARE(after.exitCode, 0);
        // The records read the same under the new password as they did under the old.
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
        // Only one CR before the LF is dropped: "pw\r\r\n" reads as "pw\r", which is wrong.
        QTest::newRow("only one CR is a line break") << "pw"
                                                     << "pw\r\r\n"
                                                     << 1 << "Wrong access password";
        // A trailing blank is part of the password.
        QTest::newRow("spaces are kept") << "pw"
                                         << "pw \n"
                                         << 1 << "Wrong access password";
        // A file made with " pw " opens with " pw " and its blanks.
        QTest::newRow("spaces open their own file") << " pw "
                                                    << " pw \n"
                                                    << 0 << "";
        // Only the first line is the password; the "pw" that comes second is never read as one.
        QTest::newRow("only the first line counts") << "pw"
                                                    << "x\npw\n"
                                                    << 1 << "Wrong access password";
        // An empty first line is refused, not taken as an empty password.
        QTest::newRow("empty line") << "pw"
                                    << "\npw\n"
                                    << 1 << "must not be empty";
        QTest::newRow("no input") << "pw"
                                  << "" << 1 << "standard input ended";
        // The file is keyed with the byte 0xE9 for é, and the typed UTF-8 é is converted to that
        // byte.
        QTest::newRow("Windows-1252 key bytes") << "caf\u00e9"
                                                << "caf\u00e9\n"
                                                << 0 << "";
        QTest::newRow("outside Windows-1252") << "pw"
                                              << "\u2713\n"
                                              << 1 << "access password holds characters that a Cardrel data file";
    }
    void passwordLines()
    {
        QFETCH(QString, createdWith);
        QFETCH(QString, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // toLatin1 makes the single-byte key vaultBytes takes; "café" becomes "caf" followed by
        // 0xE9, which is the same in Windows-1252.
        createVault(vaultBytes(1, createdWith.toLatin1().toStdString()));
        const Result result = run({ "list", m_file }, input.toStdString());
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
    }

    void emptyNewPasswordIsRefused_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("input");
        // create --force with an empty first line, for an existing file.
        QTest::newRow("create") << QStringList { "create", "--force" } << "\n";
        QTest::newRow("passwd") << QStringList { "passwd", "--yes" } << "pw\n\n";
        // The input ends before passwd gets a new password; that counts as an empty new password
        // too.
        QTest::newRow("passwd without a new line") << QStringList { "passwd", "--yes" } << "pw\n";
    }
    void emptyNewPasswordIsRefused()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, input);
        const QByteArray before = vaultBytes(1, "pw");
        createVault(before);
        const Result result = run(QStringList { command.first(), m_file } + command.mid(1), input.toStdString());
        QCOMPARE(result.exitCode, 1);
        // Each message names the new access password, not the current one.
        QVERIFY(result.err.find("new access password") != std::string::npos);
        QCOMPARE(readBytes(m_file), before);
    }

    void createKeepsAnExistingFileUnlessForced()
    {
        const QByteArray before = vaultBytes(2, "pw");
        createVault(before);
        // Without --force, create refuses an existing file, even before the given password is
        // used.
        const Result refused = run({ "create", m_file }, "other\n");
        QCOMPARE(refused.exitCode, 1);
        QVERIFY(refused.err.find("--force") != std::string::npos);
        QCOMPARE(readBytes(m_file), before);

        QCOMPARE(run({ "create", m_file, "--force" }, "other\n").exitCode, 0);
        // Forced, the file becomes a header record alone, keyed by "other".
        QCOMPARE(readBytes(m_file).size(), RecordSize);
        QCOMPARE(run({ "list", m_file, "--json" }, "other\n").out, std::string("[\n]\n"));
    }

    void fileWrittenElsewhereListsIntact()
    {
        // The fixture file's records are known from fixtureRecords: quotes, CR LF, accents and
        // fields of full length.
        createVault(readBytes(fixturePath()));
        const Result listed = run({ "list", m_file, "--json" }, std::string(FixturePassword) + "\n");
        QCOMPARE(listed.exitCode, 0);
        // Every field of the fixture records reads back as expected in JSON.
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
        // The fixture holds three records, so the new one is number 4.
        QCOMPARE(added.out, "Added record 4 to " + m_file.toStdString() + ".\n");
        // The fixture's bytes, including those after each text, come through unchanged ahead of
        // the new record.
        QCOMPARE(readBytes(m_file).left(original.size()), original);
        QCOMPARE(readBytes(m_file).size(), original.size() + RecordSize);
    }

    void commandLineErrorsExitWithUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList() << "No command given";
        QTest::newRow("unknown command") << QStringList { "remove", "f" } << "Unknown command \"remove\"";
        // export takes at most one file, so a second is one too many.
        QTest::newRow("one file too many")
            << QStringList { "export", "f", "g" } << "Usage: cardrel-tool export [FILE] [OPTIONS]";
        QTest::newRow("no index") << QStringList { "show" } << "Usage: cardrel-tool show [FILE] INDEX [OPTIONS]";
        QTest::newRow("one argument too many")
            << QStringList { "show", "f", "1", "2" } << "Usage: cardrel-tool show [FILE] INDEX [OPTIONS]";
        // A file given both as FILE and as --file is refused.
        QTest::newRow("file given twice") << QStringList { "list", "f", "--file", "g" } << "FILE is given twice";
        QTest::newRow("empty --file") << QStringList { "list", "--file", "" } << "--file needs the name";
        QTest::newRow("index not a number") << QStringList { "show", "f",
            "1x" } << "INDEX must be a record number, not \"1x\": records are numbered from 1 to 300.";
        // A number too large for any integer type gets an out-of-range message, not the
        // not-a-number one.
        QTest::newRow("index too large for any number")
            << QStringList { "show", "f", "99999999999999999999" }
            << "INDEX 99999999999999999999 is out of range: records are numbered from 1 to 300.";
        // "-1" after the file reads as an unknown option, and the message adds the remark about
        // "--".
        QTest::newRow("negative index reads as an option") << QStringList { "show", "f", "-1" }
                                                           << "records are numbered from 1 to 300; an argument that "
                                                              "begins with \"-\" and is no option goes after \"--\"";
        QTest::newRow("negative index without the file")
            << QStringList { "rm", "-12" } << "is no option goes after \"--\"";
        // After "--", "-1" is no option; the error here is the unknown --jsn, and the remark about
        // "--" must not appear.
        QTest::newRow("a number after -- is no option")
            << QStringList { "rm", "--jsn", "--", "-1" } << "Unknown option 'jsn'.";
        QTest::newRow("add without a name") << QStringList { "add", "f", "--login", "me" } << "--name TEXT";
        QTest::newRow("add with an empty name") << QStringList { "add", "f", "--name", "" } << "--name TEXT";
        QTest::newRow("option of another command")
            << QStringList { "list", "f", "--force" } << "--force does not belong to \"list\"";
        QTest::newRow("option twice") << QStringList { "add", "f", "--name", "a", "--name", "b" }
                                      << "--name is given more than once";
        QTest::newRow("unknown option") << QStringList { "list", "f", "--jsn" } << "Unknown option 'jsn'";
        QTest::newRow("option without its text") << QStringList { "add", "f", "--name" } << "Missing value after";
        QTest::newRow("edit without a field") << QStringList { "edit", "f", "1" } << "Nothing to change";
        QTest::newRow("edit to an empty name")
            << QStringList { "edit", "f", "1", "--name", "" } << "--name must not be empty";
        QTest::newRow("edit without an index")
            << QStringList { "edit", "--login", "x" } << "Usage: cardrel-tool edit [FILE] INDEX";
        // Since FILE is optional, edit f reads "f" as INDEX.
        QTest::newRow("edit of a file without an index")
            << QStringList { "edit", "f", "--login", "x" } << "INDEX must be a record number, not \"f\"";
        QTest::newRow("-p and -g") << QStringList { "add", "f", "--name", "n", "-p", "-g" } << "-p or -g";
        QTest::newRow("generator options without -g")
            << QStringList { "add", "f", "--name", "n", "-p", "-L", "12" } << "go with -g";
        // -s belongs to show and generate, not list.
        QTest::newRow("a letter of another command's option")
            << QStringList { "list", "f", "-s" } << "-s does not belong to \"list\"";
        QTest::newRow("an option before the command") << QStringList { "--json", "list" } << "Unknown option 'json'";
        QTest::newRow("help of no command") << QStringList { "help", "nope" } << "Unknown command \"nope\"";
        QTest::newRow("rm of no number") << QStringList { "rm", "f", "two" } << "INDEX must be a record number";
        QTest::newRow("search without a text") << QStringList { "search" } << "Usage: cardrel-tool search [FILE] TEXT";
        QTest::newRow("search for an empty text") << QStringList { "search", "f", "" } << "needs a TEXT";
        QTest::newRow("option of another command: search")
            << QStringList { "search", "f", "x", "--force" } << "--force does not belong to \"search\"";
        // generate takes no positional arguments, so "f" is refused with its usage line.
        QTest::newRow("generate takes no file")
            << QStringList { "generate", "f" } << "Usage: cardrel-tool generate [OPTIONS]\n";
        QTest::newRow("generate takes no --file")
            << QStringList { "generate", "--file", "f" } << "--file does not belong to \"generate\"";
        QTest::newRow("length 0") << QStringList { "generate", "--length", "0" }
                                  << "--length must be a whole number from 1 to 100, not \"0\"";
        QTest::newRow("length 101") << QStringList { "generate", "--length", "101" } << "from 1 to 100, not \"101\"";
        QTest::newRow("length not a number") << QStringList { "generate", "--length", "ten" } << "not \"ten\"";
        // Four classes cannot fit into three characters; the message gives the smallest length
        // that works.
        QTest::newRow("too short for all four classes")
            << QStringList { "generate", "--length", "3" }
            << "A password of 3 characters cannot hold one of each of the 4 character classes chosen; give --length 4 "
               "or more.";
        QTest::newRow("too short for two classes")
            << QStringList { "generate", "-l", "--numeric", "-L", "1" } << "one of each of the 2 character classes";
        QTest::newRow("length of another command")
            << QStringList { "clip", "f", "1", "--length", "5" } << "--length does not belong to \"clip\"";
        QTest::newRow("timeout 0") << QStringList { "clip", "f", "1", "--timeout", "0" }
                                   << "--timeout must be a whole number from 1 to 3600";
        QTest::newRow("--sealed of another command")
            << QStringList { "seal", "f", "--sealed" } << "--sealed does not belong to \"seal\"";
        QTest::newRow("--yes of another command")
            << QStringList { "seal", "f", "--yes" } << "--yes does not belong to \"seal\"";
        QTest::newRow("info of two files") << QStringList { "info", "f", "g" } << "Usage: cardrel-tool info [FILE]";
    }
    void commandLineErrorsExitWithUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Empty input, so any error here must come before a password is read.
        const Result result = run(arguments, "");
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
        // Every usage error ends with a hint of where to find help.
        QVERIFY(result.err.find("Try \"cardrel-tool ") != std::string::npos);
        // The remark about record numbers only where an argument reads as a negative number.
        const QString remark = "is no option goes after";
        // The remark about "--" is present exactly when the expected message includes it.
        QCOMPARE(result.err.find(remark.toStdString()) != std::string::npos, message.contains(remark));
        QCOMPARE(result.out, std::string());
        // A usage error touches no file: neither "f" nor the data file is created.
        QVERIFY(filesInFolder().isEmpty());
    }

    void usageErrorsPointToTheCommandsHelp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("hint");
        const QString general = "Try \"cardrel-tool --help\" for more information.\n";
        // With a known command the hint names that command's help; otherwise it gives the general
        // --help.
        QTest::newRow("unknown option of show")
            << QStringList { "show", "f", "-x" } << "Try \"cardrel-tool help show\" for its usage and options.\n";
        QTest::newRow("a file for generate")
            << QStringList { "generate", "f" } << "Try \"cardrel-tool help generate\" for its usage and options.\n";
        QTest::newRow("unknown command") << QStringList { "remove", "f" } << general;
        QTest::newRow("an option before the command") << QStringList { "--json", "list" } << general;
        QTest::newRow("help of no command") << QStringList { "help", "nope" } << general;
    }
    void usageErrorsPointToTheCommandsHelp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, hint);
        const Result result = run(arguments, "");
        QCOMPARE(result.exitCode, 2);
        // endsWith makes the hint the last thing on standard error.
        QVERIFY2(QString::fromStdString(result.err).endsWith(hint), result.err.c_str());
    }

    void helpGoesToStandardOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QStringList>("lines");
        const QString general = "Usage: cardrel-tool COMMAND [ARGUMENTS] [OPTIONS]";
        const QStringList commands { "  generate              Print a random password.",
            "Run \"cardrel-tool help COMMAND\" (or COMMAND --help) for a command's options." };
        QTest::newRow("--help") << QStringList { "--help" } << general << commands;
        QTest::newRow("-h") << QStringList { "-h" } << general << commands;
        QTest::newRow("help") << QStringList { "help" } << general << commands;
        const QStringList show { "  -s, --show-password  Print the password itself instead of PROTECTED.",
            "      --file FILE      The data file, when FILE is not given." };
        const QString showUsage = "Usage: cardrel-tool show [FILE] INDEX [OPTIONS]";
        QTest::newRow("help show") << QStringList { "help", "show" } << showUsage << show;
        QTest::newRow("show --help") << QStringList { "show", "--help" } << showUsage << show;
        // -h among other arguments still prints help and ignores the rest.
        QTest::newRow("show -h among other arguments")
            << QStringList { "show", "f", "-h", "--json" } << showUsage << show;
        // Each command's own letters: -s of generate is not -s of show.
        QTest::newRow("generate --help") << QStringList { "generate", "--help" }
                                         << "Usage: cardrel-tool generate [OPTIONS]"
                                         << QStringList {
                                                "  -s, --special          Use other signs, such as ! % and ~.",
                                                "  -L, --length N         The number of characters (20; 1 to 100)."
                                            };
        QTest::newRow("help add") << QStringList { "help", "add" } << "Usage: cardrel-tool add [FILE] [OPTIONS]"
                                  << QStringList { "  -p, --password-prompt  Read the record's password: typed twice "
                                                   "without echo",
                                         "  -g, --generate         Generate the record's password, as generate "
                                         "does, with" };
    }
    void helpGoesToStandardOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        QFETCH(QStringList, lines);
        const Result result = run(arguments, "");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, std::string());
        // Splitting on '\n' leaves an empty last element, which still passes the width check.
        const QStringList shown = QString::fromStdString(result.out).split('\n');
        // The first line is the usage line that names the command.
        QCOMPARE(shown.first(), firstLine);
        for (const QString &line : lines)
            QVERIFY2(shown.contains(line), qPrintable(line + " is not in:\n" + result.out.c_str()));
        // No line of help runs past a terminal of 80 columns.
        for (const QString &line : shown)
            QVERIFY2(line.size() < 80, qPrintable(line));
    }

    // Every command answers help COMMAND and COMMAND --help alike, under its own usage line.
    void everyCommandHasItsHelp()
    {
        // Each of these 16 commands is checked for a usage line starting with its own name.
        for (const char *command : { "create", "list", "show", "add", "edit", "rm", "search", "passwd", "export",
                 "import", "merge", "generate", "clip", "seal", "unseal", "info" }) {
            const Result asked = run({ "help", command }, "");
            QCOMPARE(asked.exitCode, 0);
            QVERIFY2(asked.out.starts_with(std::string("Usage: cardrel-tool ") + command + ' '), asked.out.c_str());
            // "COMMAND --help" prints exactly the same text as "help COMMAND".
            QCOMPARE(run({ command, "--help" }, "").out, asked.out);
            QVERIFY(asked.out.find("  -h, --help ") != std::string::npos);
        }
    }

    void versionIsTheBuildsVersion()
    {
        const Result result = run({ "--version" }, "");
        QCOMPARE(result.exitCode, 0);
        // The printed version is the one compiled in through Version.
        QCOMPARE(result.out, "cardrel-tool " + std::string(cardrel::Version) + '\n');
        QCOMPARE(result.err, std::string());
    }

    void optionValuesMayBeginWithADash()
    {
        createVault(vaultBytes(0, "pw"));
        // A value taken by an option is read as that value even if it begins with dashes: "--x"
        // becomes the login.
        QCOMPARE(run({ "add", m_file, "--name", "-site-", "--login", "--x" }).exitCode, 0);
        QCOMPARE(fileRecords(m_file, "pw").value().at(0), (cardrel::RecordFields { "-site-", "--x", "", "" }));
    }

    // Only nine characters of a key can be checked against the header record; the verifier that
    // create and passwd store checks the rest.
    void mistypedLongPasswordOpensNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        // The file is made with "abcdefghij"; "abcdefghiZ" agrees in the first nine characters, so
        // only the verifier can refuse it.
        QTest::newRow("list") << QStringList { "list" } << QByteArray("abcdefghiZ\n");
        QTest::newRow("add") << QStringList { "add", "--name", "x" } << QByteArray("abcdefghiZ\n");
        QTest::newRow("passwd") << QStringList { "passwd" } << QByteArray("abcdefghiZ\nnew one\n");
        // The first nine characters alone, without the tenth, are wrong as well.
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
        // A refused password leaves the file unchanged.
        QCOMPARE(readBytes(m_file), before);
        // The right password still opens the file afterwards.
        QCOMPARE(run({ "list", m_file }, "abcdefghij\n").exitCode, 0);
    }

    void passwdStoresAVerifierOfTheNewPassword()
    {
        createVault(vaultBytes(1, "pw"));
        QCOMPARE(run({ "passwd", m_file, "--yes" }, "pw\nsecond password\n").exitCode, 0);
        // "second passwXrd" first differs at its 13th character, past the ninth, so only the new
        // verifier can refuse it.
        QCOMPARE(run({ "list", m_file }, "second passwXrd\n").exitCode, 1);
        QCOMPARE(run({ "list", m_file }, "second password\n").exitCode, 0);
    }

    // A writer that knows nothing of the verifier changed the password and left the old verifier:
    // the right password is refused until the verifier is reset.
    void resetVerifierMendsAStaleOne()
    {
        QCOMPARE(run({ "create", m_file }, "first password\n").exitCode, 0);
        // A Vault used directly, as another writer would use it: the header record's notes hold
        // the verifier, as read here.
        cardrel::Vault stale;
        stale.cipher.setKey("first password");
        QVERIFY(stale.table.loadDataFile(m_file.toStdString(), stale.cipher));
        const std::string oldVerifier = stale.table.getRecord(0).notes;
        stale.cipher.setKey("other password");
        // Re-keyed with "other password", the header is rewritten under the new key but keeps the
        // verifier of the first password.
        stale.table.setRecord(0, { "ClearText", "ClearText", "ClearText", oldVerifier });
        QVERIFY(stale.table.saveDataFile(m_file.toStdString(), 0, stale.cipher));
        // The header check passes, but the old verifier refuses the right password.
        QCOMPARE(run({ "list", m_file }, "other password\n").exitCode, 1);

        // --reset-verifier still requires the password that passes the header check.
        QCOMPARE(run({ "passwd", m_file, "--reset-verifier" }, "wrong\n").exitCode, 1);
        const Result reset = run({ "passwd", m_file, "--reset-verifier" }, "other password\n");
        QCOMPARE(reset.exitCode, 0);
        QCOMPARE(run({ "list", m_file }, "other password\n").exitCode, 0);
        // After the reset a long password mistyped at its end is refused again, as the new
        // verifier covers it.
        QCOMPARE(run({ "list", m_file }, "other passwordX\n").exitCode, 1);
    }

    void writersWaitForTheLockAndGiveUp_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("add") << QStringList { "add", "--name", "late" };
        QTest::newRow("edit") << QStringList { "edit", "1", "--name", "late" };
        QTest::newRow("rm") << QStringList { "rm", "1" };
        QTest::newRow("seal") << QStringList { "seal" };
    }
    void writersWaitForTheLockAndGiveUp()
    {
        QFETCH(QStringList, command);
        command.insert(1, m_file);
        createVault(vaultBytes(1, "pw"));
        const QByteArray before = readBytes(m_file);
        {
            // The lock is held for this block only; leaving the block releases it.
            const cardrel::WriterLock running(m_file.toStdString());
            // Each writer gives up with status 1 while the lock is held, and writes nothing.
            const Result refused = run(command);
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(refused.err.find("is in use by Cardrel") != std::string::npos, refused.err.c_str());
            QCOMPARE(readBytes(m_file), before);
            // Reading needs no lock: every save replaces the file whole.
            QCOMPARE(run({ "list", m_file }).exitCode, 0);
        }
        // With the lock released, the same command succeeds.
        QCOMPARE(run(command).exitCode, 0);
    }

    // A link to the data file and the file itself are one file: one lock keeps their writers apart,
    // and a save through the link leaves the link in place.
    void linkAndRealPathAreOneFile()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("real"));
        const QString real = m_dir.filePath("real/v.dat");
        const QString link = m_dir.filePath("link.dat");
        QVERIFY(QFile::link(real, link));
        // create through a link that leads nowhere makes the file where the link points, inside
        // real/.
        QCOMPARE(run({ "create", link }).exitCode, 0); // the link led nowhere yet
        QCOMPARE(run({ "add", link, "--name", "through the link" }).exitCode, 0);
        // The save replaced the file the link points to, not the link itself.
        QVERIFY(QFileInfo(link).isSymLink());
        {
            // The lock is taken on the real path, yet a writer going through the link is kept out
            // by it.
            const cardrel::WriterLock running(real.toStdString());
            const Result refused = run({ "add", link, "--name", "late" });
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(refused.err.find("is in use by Cardrel") != std::string::npos, refused.err.c_str());
        }
        QCOMPARE(run({ "add", real, "--name", "through the file" }).exitCode, 0);
        QCOMPARE(parsedArray(run({ "list", link, "--json" }).out),
            (QJsonArray {
                jsonRecord(1, "through the link", "", "", ""), jsonRecord(2, "through the file", "", "", "") }));
        QVERIFY(QFileInfo(link).isSymLink());
        // Only the link is in the outer folder: no lock or temporary file is made beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "link.dat" });
        // The lock file lies beside the real file.
        QCOMPARE(QDir(m_dir.filePath("real")).entryList(QDir::Files | QDir::Hidden),
            (QStringList { "v.dat", "v.dat.lock" }));
        // init clears only the data file's own path, so this case removes its folder and link
        // itself.
        QVERIFY(QDir(m_dir.filePath("real")).removeRecursively());
        QVERIFY(QFile::remove(link));
    }

    // Only a regular file is read or written: never a device node, a pipe or a folder, nor what a
    // link there leads to; create --force replaces none of them, and reading one never waits on it.
    void whatIsNoRegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("device node") << "device";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a pipe") << "link";
    }
    void whatIsNoRegularFileIsRefused()
    {
        QFETCH(QString, kind);
        const std::string path = m_file.toStdString();
        const std::string pipe = m_dir.filePath("pipe").toStdString();
        // The path is made into the kind of non-regular file the row names.
        if (kind == "pipe")
            QCOMPARE(::mkfifo(path.c_str(), 0666), 0);
        else if (kind == "device" && ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("device nodes cannot be made here");
        else if (kind == "folder")
            QVERIFY(QDir(m_dir.path()).mkdir("Cardrel.dat"));
        else if (kind == "link")
            QVERIFY(::mkfifo(pipe.c_str(), 0666) == 0 && ::symlink(pipe.c_str(), path.c_str()) == 0);
        // lstat describes the path itself, so with a link it is the link, not the pipe, whose type
        // and inode are compared.
        struct stat before { };
        QCOMPARE(::lstat(path.c_str(), &before), 0);
        const std::string notWritten = "cardrel-tool: " + path + " is not a regular file; nothing was written.\n";
        // Writers say nothing was written; list says the path is not a data file. All three run
        // with "pw".
        const std::map<QStringList, std::string> refusals {
            { { "create", m_file, "--force" }, notWritten }, { { "add", m_file, "--name", "x" }, notWritten },
            { { "list", m_file }, "cardrel-tool: " + path + " is not a Cardrel data file: it is not a regular file.\n" }
        };
        for (const auto &[command, message] : refusals) {
            // Reading a pipe would block; a return at all shows it was never opened to read.
            const Result refused = run(command, "pw\n");
            QCOMPARE(refused.exitCode, 1);
            QCOMPARE(refused.err, message);
        }
        struct stat after { };
        QCOMPARE(::lstat(path.c_str(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        // Same type and same inode: nothing was replaced, not even by create --force.
        QCOMPARE(after.st_ino, before.st_ino);
        // A refused write leaves no lock file.
        QVERIFY(!QFileInfo::exists(m_file + ".lock"));
    }

    // A created data file is the owner's alone, whatever file it replaces.
    void createdFileIsTheOwnersAlone()
    {
        // The file being replaced holds text and is left writable by everyone.
        createVault("a shared text");
        QCOMPARE(::chmod(m_file.toStdString().c_str(), 0666), 0);
        QCOMPARE(run({ "create", m_file, "--force" }).exitCode, 0);
        // ReadUser and WriteUser also appear because the owner is the user running the test; no
        // group or other bits remain.
        QCOMPARE(
            QFileInfo(m_file).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // A link that leads into a folder that is not there makes nothing and stays as it was.
    void createThroughALinkThatLeadsNowhere()
    {
        const std::string path = m_file.toStdString();
        // A relative target inside a folder that does not exist.
        QCOMPARE(::symlink("missing/v.dat", path.c_str()), 0);
        const Result refused = run({ "create", m_file });
        QCOMPARE(refused.exitCode, 1);
        // The error carries the system's text for a missing path.
        QVERIFY2(refused.err.find(std::strerror(ENOENT)) != std::string::npos, refused.err.c_str());
        // symLinkTarget resolves the relative target against the link's folder; the link is still
        // there and unchanged.
        QCOMPARE(QFileInfo(m_file).symLinkTarget(), m_dir.filePath("missing/v.dat"));
    }

    // Writers refuse while the lock cannot be taken, and say which file is in the way and why;
    // readers need no lock.
    void lockInTheWayRefusesWriters_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("add") << QStringList { "add", "--name", "x" };
        QTest::newRow("edit") << QStringList { "edit", "1", "--name", "x" };
        QTest::newRow("rm") << QStringList { "rm", "1" };
        QTest::newRow("passwd") << QStringList { "passwd" };
        QTest::newRow("create --force") << QStringList { "create", "--force" };
    }
    void lockInTheWayRefusesWriters()
    {
        QFETCH(QStringList, command);
        command.insert(1, m_file);
        createVault(vaultBytes(1, "pw"));
        const QByteArray before = readBytes(m_file);
        // A folder in the lock file's place makes the lock impossible to take.
        QVERIFY(QDir(m_dir.path()).mkdir("Cardrel.dat.lock"));
        // The lines feed the access password and a new password twice, for passwd and create
        // --force.
        const Result refused = run(command, "pw\nnew\nnew\n");
        // The folder is removed before any check can fail, because init would not remove a folder
        // at the lock's path.
        QVERIFY(QDir(m_dir.filePath("Cardrel.dat.lock")).removeRecursively());
        QCOMPARE(refused.exitCode, 1);
        const std::string lock = m_file.toStdString() + ".lock";
        QCOMPARE(refused.err,
            "cardrel-tool: The lock that keeps other writers away from " + m_file.toStdString()
                + " cannot be taken, so nothing was written: " + lock + ": it is a folder.\n");
        QCOMPARE(readBytes(m_file), before);
        // Besides the data file, nothing is in the folder: no temporary file or lock was left.
        QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
    }

    // A writer clears the temporary files that killed writers of its data file left; a reader,
    // holding no lock, leaves them, as it may be another writer's save under way.
    void writersClearTheirLeftovers()
    {
        createVault(vaultBytes(1, "pw"));
        // A leftover has the form ".<data file name>.cardrel-<suffix>"; "another" belongs to a
        // different data file.
        const QString leftover = m_dir.filePath(".Cardrel.dat.cardrel-Zz09aB");
        const QString another = m_dir.filePath(".Other.dat.cardrel-Zz09aB");
        QVERIFY(writeBytes(leftover, vaultBytes(1, "old")) && writeBytes(another, "x"));
        QCOMPARE(run({ "list", m_file }).exitCode, 0);
        // list holds no lock and so leaves the leftover in place.
        QVERIFY(QFileInfo::exists(leftover));
        QCOMPARE(run({ "add", m_file, "--name", "x" }).exitCode, 0);
        // The add, as a writer, removed its own file's leftover.
        QVERIFY(!QFileInfo::exists(leftover));
        // The other data file's leftover must still exist for this removal to succeed.
        QVERIFY(QFile::remove(another));
    }

    void indexAfterDoubleDashIsChecked()
    {
        createVault(vaultBytes(2, "pw"));
        // After "--", "-1" is taken as INDEX and then refused as a record number.
        const Result result = run({ "show", m_file, "--", "-1" });
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.find("No record -1") != std::string::npos, result.err.c_str());
        QVERIFY(result.err.find("its records are 1 to 2") != std::string::npos);
    }

    // A file name that is no valid UTF-8 (here Latin-1) is used byte for byte, as the shell gave it.
    void fileNameBytesReachTheFileSystemUnchanged()
    {
        const std::string raw = m_dir.path().toStdString() + "/caf\xE9.dat";
        // decode maps the raw bytes to a QString that encode turns back into the same bytes.
        const QString name = cardrel::cli::RawArgument::decode(raw);
        QCOMPARE(cardrel::cli::RawArgument::encode(name), raw);
        QCOMPARE(run({ "create", name }, "pw\n").exitCode, 0);
        // The file was created under the raw name, with the byte 0xE9.
        QVERIFY(::access(raw.c_str(), F_OK) == 0);
        QCOMPARE(run({ "add", name, "--name", "x" }).exitCode, 0);
        QCOMPARE(run({ "list", name }).exitCode, 0);
        ::unlink(raw.c_str());
        ::unlink((raw + ".lock").c_str());
    }

    // On a file without a check of the whole password (tests/data/written-elsewhere.dat), a password
    // mistyped after its ninth character opens it; re-keyed, its records would stay garbled for good.
    void passwordChangeOnAnUncheckedFileAsksFirst_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("told");
        const QString right = QString(FixturePassword) + '\n';
        const QString mistyped = QStringLiteral("Tr0ub4dor &4\n");
        const QStringList passwd { "passwd" };
        const QStringList reset { "passwd", "--reset-verifier" };
        // In a script, passwd on such a file is refused unless --yes is given.
        QTest::newRow("script without --yes") << passwd << false << right + "new\n" << false << "give --yes";
        QTest::newRow("script with --yes") << QStringList { "passwd", "--yes" } << false << right + "new\n"
                                           << true << "";
        // On a terminal the answer "n" comes after the password, and then the new password typed
        // twice.
        QTest::newRow("terminal, mistyped password, no") << passwd << true << mistyped + "n\nnew\nnew\n"
                                                         << false << "did not look right";
        // Input ends after the password: no answer counts as no.
        QTest::newRow("terminal, no answer") << passwd << true << right << false << "did not look right";
        QTest::newRow("terminal, yes") << passwd << true << right + "yes\nnew\nnew\n" << true << "";
        QTest::newRow("reset, script without --yes") << reset << false << right << false << "give --yes";
        // On a terminal, --reset-verifier reads the password twice before asking.
        QTest::newRow("reset, terminal, no") << reset << true << mistyped + mistyped + "N\n"
                                             << false << "did not look right";
        QTest::newRow("reset, terminal, yes") << reset << true << right + right + "Y\n" << true << "";
    }
    void passwordChangeOnAnUncheckedFileAsksFirst()
    {
        QFETCH(QStringList, command);
        QFETCH(bool, terminal);
        QFETCH(QString, input);
        QFETCH(bool, changed);
        QFETCH(QString, told);
        const QByteArray before = readBytes(fixturePath());
        createVault(before);
        command.insert(1, m_file);
        const Result result
            = terminal ? runOnTerminal(command, input.toStdString()) : run(command, input.toStdString());
        // Status 0 only when the change went through; every refusal here exits 1.
        QCOMPARE(result.exitCode, changed ? 0 : 1);
        QVERIFY2(result.err.find(told.toStdString()) != std::string::npos, result.err.c_str());
        // Whether the bytes changed must match the row's changed flag.
        QCOMPARE(readBytes(m_file) != before, changed);
        if (!terminal)
            return;
        // The names as the typed password reads them: the long one first, as the short ones read
        // right under any password that passes the header check.
        const std::string name = fixtureRecords()[0].toObject()["name"].toString().left(40).toStdString();
        // The long first name, cut to 40 characters and followed by an ellipsis, appears only when
        // the input begins with the right password.
        QCOMPARE(result.err.find("  " + name + "\u2026\n") != std::string::npos, input.startsWith(FixturePassword));
        QVERIFY2(result.err.find("Do these names look right? [y/N] ") != std::string::npos, result.err.c_str());
    }

    // Where a check of the whole password vouches for it, or there is nothing to garble, nothing is asked.
    void passwordChangeAsksOnlyWhereRecordsMayBeGarbled_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The empty column marks the file made by the tool's own create and add, which stores a
        // verifier.
        QTest::newRow("a file with a check") << QByteArray();
        // With no records there is nothing to garble, so no question is asked even without a
        // verifier.
        QTest::newRow("a file without records") << vaultBytes(0, "pw");
    }
    void passwordChangeAsksOnlyWhereRecordsMayBeGarbled()
    {
        QFETCH(QByteArray, file);
        if (file.isEmpty()) {
            QCOMPARE(run({ "create", m_file }, "pw\n").exitCode, 0);
            QCOMPARE(run({ "add", m_file, "--name", "a long enough name" }).exitCode, 0);
        } else {
            createVault(file);
        }
        // passwd without --yes and without a terminal: it must go through, asking nothing.
        const Result result = run({ "passwd", m_file }, "pw\nnew\n");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, std::string());
        QCOMPARE(run({ "list", m_file }, "new\n").exitCode, 0);
    }

    // Texts the shell gave in another encoding (here Latin-1) would be stored with stand-ins.
    void textsThatAreNotUtf8AreRefused_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("named");
        // decode keeps the Latin-1 byte of é, so this text is not valid UTF-8.
        const QString latin1 = cardrel::cli::RawArgument::decode("caf\xE9");
        QTest::newRow("add --name") << QStringList { "add", "--name", latin1 } << "--name text";
        QTest::newRow("add --login") << QStringList { "add", "--name", "n", "--login", latin1 } << "--login text";
        QTest::newRow("edit --notes") << QStringList { "edit", "1", "--notes", latin1 } << "--notes text";
        // The lone 0xE9 byte is refused as well.
        QTest::newRow("edit --login, the byte alone")
            << QStringList { "edit", "1", "--login", cardrel::cli::RawArgument::decode("\xE9") } << "--login text";
        QTest::newRow("search TEXT") << QStringList { "search", latin1 } << "search TEXT";
    }
    void textsThatAreNotUtf8AreRefused()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, named);
        command.insert(1, m_file);
        createVault(vaultBytes(1, "pw"));
        const QByteArray before = readBytes(m_file);
        const Result result = run(command);
        // Status 2: a usage error, given before the file is touched.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.find(named.toStdString() + " is not valid UTF-8") != std::string::npos, result.err.c_str());
        // The refused text, even its valid part "caf", is not repeated in the message.
        QVERIFY2(result.err.find("caf") == std::string::npos, result.err.c_str());
        QCOMPARE(readBytes(m_file), before);
    }

    // A message may be seen over a shoulder, logged or pasted into a report.
    void messagesNeverTellAPassword_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("told");
        // The ✓ lies outside Windows-1252, within a password built around "cret".
        QTest::newRow("access password outside Windows-1252") << QStringList { "list" }
                                                              << QByteArray("s\xE2\x9C\x93"
                                                                            "cret\n")
                                                              << "access password holds characters";
        QTest::newRow("access password not UTF-8") << QStringList { "list" }
                                                   << QByteArray("s\xE9"
                                                                 "cret\n")
                                                   << "access password is not valid UTF-8";
        QTest::newRow("new access password outside Windows-1252") << QStringList { "create", "--force" }
                                                                  << QByteArray("s\xE2\x9C\x93"
                                                                                "cret\n")
                                                                  << "new access password holds characters";
        QTest::newRow("record password of add") << QStringList { "add", "--name", "n", "-p" }
                                                << QByteArray("pw\ns\xE2\x9C\x93"
                                                              "cret\n")
                                                << "record password holds characters";
        QTest::newRow("record password of edit not UTF-8") << QStringList { "edit", "1", "-p" }
                                                           << QByteArray("pw\ns\xE9"
                                                                         "cret\n")
                                                           << "record password is not valid UTF-8";
    }
    void messagesNeverTellAPassword()
    {
        QFETCH(QStringList, command);
        QFETCH(QByteArray, input);
        QFETCH(QString, told);
        command.insert(1, m_file);
        createVault(vaultBytes(1, "pw"));
        const QByteArray before = readBytes(m_file);
        const Result result = run(command, input.toStdString());
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.find(told.toStdString()) != std::string::npos, result.err.c_str());
        // No piece of the password appears in the message: not the text, the code point, the raw
        // bytes, or the replacement character in UTF-8 or hex.
        for (const char *part : { "cret", "2713", "\xE9", "\xE2\x9C\x93", "\xEF\xBF\xBD", "FFFD" })
            QVERIFY2(result.err.find(part) == std::string::npos, result.err.c_str());
        QCOMPARE(readBytes(m_file), before);
    }

    // Blank records of a file written elsewhere are left out when the tool saves it, and the
    // number the tool tells is the one the file gives the record.
    void savesLeaveBlankRecordsOut()
    {
        // Blank records lie between and after "a" and "b".
        createVault(vaultBytes({ { "a", "", "", "" }, {}, { "b", "", "", "" }, {} }, "pw"));
        const Result added = run({ "add", m_file, "--name", "c" });
        QCOMPARE(added.exitCode, 0);
        // The blanks are left out, so "c" is record 3 after "a" and "b".
        QCOMPARE(added.out, "Added record 3 to " + m_file.toStdString() + ".\n");
        const std::vector<cardrel::RecordFields> saved = fileRecords(m_file, "pw").value();
        // The saved file holds only a, b and c.
        QCOMPARE(saved.size(), std::size_t(3));
        QCOMPARE(saved.at(2).name, std::string("c"));
    }

    // Once a change is saved, a failed report must not read as a failed change: a retrying script
    // would make it twice.
    void savedChangeReportsEvenWhenOutputFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("records");
        // records counts the header as well, which is why the check subtracts 1: add leaves 2,
        // import 2, edit 1 and rm 0.
        QTest::newRow("add") << QStringList { "add", "--name", "kept" } << "the record was added" << 3;
        QTest::newRow("import") << QStringList { "import", "rows.csv" } << "the records were imported" << 3;
        QTest::newRow("edit") << QStringList { "edit", "1", "--name", "kept" } << "the record was changed" << 2;
        QTest::newRow("rm") << QStringList { "rm", "1" } << "the record was removed" << 1;
    }
    void savedChangeReportsEvenWhenOutputFails()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, warning);
        QFETCH(int, records);
        createVault(vaultBytes(1, "pw"));
        QFile csv(m_dir.filePath("rows.csv"));
        // A CSV with a header line and one row, "kept", without a password.
        QVERIFY(csv.open(QIODevice::WriteOnly) && csv.write("name,password\r\nkept\r\n") > 0);
        csv.close();
        arguments.insert(1, m_file);
        // The relative name in the row becomes the full path of the file written here.
        arguments.replaceInStrings("rows.csv", csv.fileName());
        std::istringstream in("pw\n");
        std::ostringstream out;
        // badbit makes every write to standard output fail, the way a closed pipe would.
        out.setstate(std::ios::badbit);
        std::ostringstream err;
        cardrel::cli::Console console(in, out, err);
        const int status = cardrel::cli::Tool(console).run(QStringList { "cardrel-tool" } + arguments);
        // The change is saved, so the status stays 0 even though the report could not be written.
        QCOMPARE(status, 0);
        // A warning on standard error says the change was made anyway.
        QVERIFY2(err.str().find("warning: " + warning.toStdString()) != std::string::npos, err.str().c_str());
        QCOMPARE(fileRecords(m_file, "pw").value().size(), std::size_t(records - 1));
    }
};

// No widgets are used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestCardrelTool)
#include "tst_cardreltool.moc"
