/*
 * Tests the import command and the CSV parser beneath it. csvRows calls CsvReader::parse directly.
 * The other tests build a data file with vaultBytes, write a CSV, run the tool through runTool,
 * and then compare its standard output and error, the listing from list --json, and the data
 * file's bytes. Every refusal must also leave the data file byte for byte as it was. init empties
 * the temporary directory before each test, and the run helpers supply "pw\n" as the password
 * unless a test passes other input.
 */
#include "ToolTestSupport.h"

#include "cli/Console.h"
#include "cli/Tool.h"
#include "core/RecordTable.h"
#include "core/WriterLock.h"
#include "format/CsvReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

using namespace clitest;

namespace {

QString importFixture(const char *name)
{
    // CARDREL_TEST_DATA must expand to a string literal, because it is joined with "/import/" at
    // compile time.
    return QStringLiteral(CARDREL_TEST_DATA "/import/") + name;
}

// The records list --json gives for records numbered from `first` on.
QJsonArray numbered(const QList<QStringList> &records, int first)
{
    // Each inner list holds name, login, password and notes in that order, so it needs at least
    // four entries. For example, two records with first = 3 become entries numbered 3 and 4.
    QJsonArray array;
    for (const QStringList &record : records)
        array.append(jsonRecord(first++, record[0], record[1], record[2], record[3]));
    return array;
}

// Each row as "line: field|field|...", so that a difference shows where it is.
QStringList described(const std::vector<cardrel::format::CsvRow> &rows)
{
    // row.line is the line where the row starts, so a row after a quoted field with line breaks
    // shows the later line number.
    QStringList lines;
    for (const cardrel::format::CsvRow &row : rows) {
        QStringList fields;
        for (const std::string &field : row.fields)
            fields << QString::fromStdString(field);
        lines << QString::number(row.line) + ": " + fields.join('|');
    }
    return lines;
}

} // namespace

class TestCardrelToolImport : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_file;
    QString m_csv;

    Result run(const QStringList &arguments, const std::string &input = "pw\n") { return runTool(arguments, input); }
    Result import(const QString &csv, const std::string &input = "pw\n")
    {
        return run({ "import", m_file, csv }, input);
    }
    QJsonArray listed() { return parsedArray(run({ "list", m_file, "--json" }).out); }
    // A failed QVERIFY here returns from this helper only; the test is marked failed but the
    // calling function goes on.
    void writeCsv(const QByteArray &text) { QVERIFY(writeBytes(m_csv, text)); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("Cardrel.dat");
        m_csv = m_dir.filePath("records.csv");
        // Hidden files are removed too, so no lock file is left from an earlier test. A file that
        // cannot be removed fails the test.
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(m_dir.filePath(name)));
    }

    void csvRows_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("CR LF line ends") << QByteArray("a,b\r\nc,d\r\n") << QStringList { "1: a|b", "2: c|d" };
        QTest::newRow("LF line ends") << QByteArray("a,b\nc,d\n") << QStringList { "1: a|b", "2: c|d" };
        QTest::newRow("no break after the last row") << QByteArray("a,b\nc,d") << QStringList { "1: a|b", "2: c|d" };
        QTest::newRow("byte order mark dropped")
            << QByteArray("\xEF\xBB\xBFname\nx\n") << QStringList { "1: name", "2: x" };
        QTest::newRow("quoted comma, quotes and line break") << QByteArray(
            "\"a,b\",\"say \"\"hi\"\"\",\"one\r\ntwo\"\n") << QStringList { "1: a,b|say \"hi\"|one\r\ntwo" };
        QTest::newRow("empty fields, quoted or not") << QByteArray("a,,\"\",\n") << QStringList { "1: a|||" };
        QTest::newRow("blank lines are no rows but count")
            << QByteArray("a\n\r\n\nb\n") << QStringList { "1: a", "4: b" };
        QTest::newRow("rows after a line break inside quotes")
            << QByteArray("h\n\"x\ny\nz\"\nnext\n") << QStringList { "1: h", "2: x\ny\nz", "5: next" };
        QTest::newRow("lone CR inside a row is text") << QByteArray("a\rb,c\n") << QStringList { "1: a\rb|c" };
        // A CR with no LF after it ends the row at end of input, but inside a row it is kept as
        // text.
        QTest::newRow("lone CR at the end ends the row") << QByteArray("a,b\r") << QStringList { "1: a|b" };
        QTest::newRow("quote inside an unquoted field")
            << QByteArray("5\" disk,x\n") << QStringList { "1: 5\" disk|x" };
    }
    void csvRows()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, rows);
        // Parses the bytes directly, without a data file or the tool.
        QCOMPARE(described(cardrel::format::CsvReader::parse(text.toStdString())), rows);
    }

    // Each export lands after the record already in the file, texts from UTF-8 to the file's
    // Windows-1252 and back, line breaks in notes as CR LF, the title beside a link in the notes.
    void importsEachExport_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<QString>("summary");
        QTest::newRow("KeePassXC") << "keepassxc.csv"
                                   << QList<QStringList> {
                                          { "https://bank.example", "jdoe", "s3cr\u20act",
                                              "Bank, savings\r\nBranch: Caf\u00e9 \"Central\"\r\nOpens at 9" },
                                          { "Mail", "me@example.org", "", "" },
                                          { "https://wiki.example", "wiki", "pw", "" },
                                      }
                                   << "Imported 3 records into %1. Skipped 1 row with no name, login, password or "
                                      "notes (line 5).";
        QTest::newRow("Bitwarden") << "bitwarden.csv"
                                   << QList<QStringList> {
                                          { "https://shop.example/login", "client@example.fr",
                                              "P\u00e4ssw\u00f6rd",
                                              "Boutique\r\nSize: 42, colour \"blue\"\r\nPaid in \u20ac" },
                                          { "Wi-Fi at home", "", "", "Network: Caf\u00e9\r\nKey: \"x,y\"" },
                                          { "Forum", "forum_user", "", "" },
                                      }
                                   << "Imported 3 records into %1.";
        QTest::newRow("Chrome") << "chrome.csv"
                                << QList<QStringList> {
                                       { "https://example.com/", "alice", "pa,ss\"word", "example.com" },
                                       { "https://shop.example/signin", "ren\u00e9", "\u20acuro",
                                           "shop.example\r\nfirst line\r\nsecond line" },
                                       { "http://localhost:8080/", "", "", "localhost" },
                                   }
                                << "Imported 3 records into %1.";
        QTest::newRow("Firefox") << "firefox.csv"
                                 << QList<QStringList> {
                                        { "https://accounts.example.net", "h\u00e9l\u00e8ne", "x,y\"z\u20ac", "" },
                                        { "https://intranet.example.net", "admin", "", "" },
                                        { "https://mail.example.net", "postmaster", "MailPass", "" },
                                    }
                                 << "Imported 3 records into %1.";
        QTest::newRow("our own export") << "cardrel.csv"
                                        << QList<QStringList> {
                                               { "Shop, online", "me", "say \"hi\"", "one\r\ntwo" },
                                               { "Caf\u00e9 \u20ac", "", "", "plain" },
                                           }
                                        << "Imported 2 records into %1.";
    }
    void importsEachExport()
    {
        QFETCH(QString, csv);
        QFETCH(QList<QStringList>, records);
        QFETCH(QString, summary);
        // The existing record is site 1, user 1, secret 1, notes 1, so imported records are listed
        // from 2 on.
        const QByteArray before = vaultBytes(1, "pw");
        QVERIFY(writeBytes(m_file, before));
        const Result result = import(importFixture(csv.toLatin1()));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromStdString(result.out), summary.arg(m_file) + '\n');
        QCOMPARE(result.err, std::string());
        // The file's first bytes must stay unchanged, so import only appends after the existing
        // contents.
        QCOMPARE(readBytes(m_file).left(before.size()), before);
        QCOMPARE(listed(), numbered(QList<QStringList> { { "site 1", "user 1", "secret 1", "notes 1" } } + records, 1));
    }

    void mapsTitleLinkAndNotes_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("record");
        QTest::newRow("a link names the record, a different title heads the notes")
            << QByteArray("title,url,notes\nBank,https://b.example,PIN\n")
            << QStringList { "https://b.example", "", "", "Bank\r\nPIN" };
        QTest::newRow("a title equal to the link is not repeated")
            << QByteArray("title,url,notes\nhttps://b.example,https://b.example,PIN\n")
            << QStringList { "https://b.example", "", "", "PIN" };
        QTest::newRow("without notes the title is the notes")
            << QByteArray("title,url\nBank,https://b.example\n") << QStringList { "https://b.example", "", "", "Bank" };
        QTest::newRow("without a link the title names the record")
            << QByteArray("title,url,notes\nBank,,PIN\n") << QStringList { "Bank", "", "", "PIN" };
        QTest::newRow("a link without a title")
            << QByteArray("title,url\n,https://b.example\n") << QStringList { "https://b.example", "", "", "" };
        QTest::newRow("line breaks of notes and title become CR LF")
            << QByteArray("name,url,note\n\"two\nlines\",https://b.example,\"a\nb\rc\r\nd\"\n")
            << QStringList { "https://b.example", "", "", "two\r\nlines\r\na\r\nb\r\nc\r\nd" };
        QTest::newRow("header names in any case, spaces around them")
            << QByteArray(" LOGIN_URI ,Login_Username,LOGIN_PASSWORD\nhttps://b.example,me,pw\n")
            << QStringList { "https://b.example", "me", "pw", "" };
        QTest::newRow("a short row leaves the missing columns empty")
            << QByteArray("name,login,password,notes\nBank,me\n") << QStringList { "Bank", "me", "", "" };
        QTest::newRow("spaces in texts are kept")
            << QByteArray("name,login,password\n Bank , me ,  \n") << QStringList { " Bank ", " me ", "  ", "" };
    }
    void mapsTitleLinkAndNotes()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, record);
        // The data file starts empty, so the one imported record is number 1.
        QVERIFY(writeBytes(m_file, vaultBytes(0, "pw")));
        writeCsv(csv);
        const Result result = import(m_csv);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(listed(), numbered({ record }, 1));
    }

    // What export writes, import reads back the same: texts of full length, quotes, line breaks and
    // every Windows-1252 character of the fixture file.
    void exportThenImportKeepsEveryRecord()
    {
        QVERIFY(writeBytes(m_file, readBytes(fixturePath())));
        // The export goes to standard output, and it is saved unchanged as the CSV to import.
        const Result exported = run({ "export", m_file }, std::string(FixturePassword) + "\n");
        QCOMPARE(exported.exitCode, 0);
        writeCsv(QByteArray::fromStdString(exported.out));
        // The file is replaced by an empty one with password "pw", so the listing holds only what
        // import brought back.
        QVERIFY(writeBytes(m_file, vaultBytes(0, "pw")));
        const Result imported = import(m_csv);
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(listed(), fixtureRecords());
    }

    // A preview needs no writer lock, so it works while Cardrel holds the file; the import itself
    // waits for the lock and then refuses.
    void dryRunWritesNothing()
    {
        const QByteArray before = vaultBytes(2, "pw");
        QVERIFY(writeBytes(m_file, before));
        // Holds the writer lock in this process for the whole test, as a running instance of the
        // program would.
        const cardrel::WriterLock running(m_file.toStdString());
        const Result preview = run({ "import", m_file, importFixture("chrome.csv"), "--dry-run" });
        QCOMPARE(preview.exitCode, 0);
        // The file already holds 2 records, so the preview numbers the new ones 3 to 5. An empty
        // login leaves nothing after the padded name.
        QCOMPARE(QString::fromStdString(preview.out),
            QStringLiteral("Index  Name                         Login\n"
                           "    3  https://example.com/         alice\n"
                           "    4  https://shop.example/signin  ren\u00e9\n"
                           "    5  http://localhost:8080/       \n"
                           "Would import 3 records into %1. Nothing was written.\n")
                .arg(m_file));
        QCOMPARE(readBytes(m_file), before);

        const Result refused = import(importFixture("chrome.csv"));
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.find("is in use by Cardrel") != std::string::npos, refused.err.c_str());
        QCOMPARE(readBytes(m_file), before);
    }

    void capacityCountsTheRecordsInTheFile_data()
    {
        QTest::addColumn<int>("inFile");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("message");
        // An empty message means success. 299 records in the file plus 1 row makes 300, which
        // fills the file.
        QTest::newRow("299 and 1: the file is full") << 299 << 1 << QByteArray() << "";
        QTest::newRow("299 and 2") << 299 << 2 << QByteArray()
                                   << "holds 299 records and a data file keeps at most 300: the row on "
                                      "line 3 of %1 would be record 301. Nothing was imported.";
        QTest::newRow("an empty file and 301")
            << 0 << 301 << QByteArray() << "the row on line 302 of %1 would be record 301. Nothing was imported.";
        // The rest of the file is never read: no data file could take it.
        QTest::newRow("301, then a row that is no CSV")
            << 0 << 301 << QByteArray("\"never closed\n")
            << "the row on line 302 of %1 would be record 301. Nothing was imported.";
    }
    void capacityCountsTheRecordsInTheFile()
    {
        QFETCH(int, inFile);
        QFETCH(int, rows);
        QFETCH(QByteArray, after);
        QFETCH(QString, message);
        const QByteArray before = vaultBytes(inFile, "pw");
        QVERIFY(writeBytes(m_file, before));
        QByteArray csv = "name\n";
        // The header "name" is followed by one row per record, named "imported 1" and onward.
        for (int i = 1; i <= rows; ++i)
            csv += "imported " + QByteArray::number(i) + '\n';
        writeCsv(csv + after);
        const Result result = import(m_csv);
        if (message.isEmpty()) {
            QCOMPARE(result.exitCode, 0);
            // A full file has the size of Capacity records of RecordSize bytes each.
            QCOMPARE(readBytes(m_file).size(), cardrel::RecordTable::Capacity * RecordSize);
            return;
        }
        QCOMPARE(result.exitCode, 1);
        // %1 is replaced by the CSV path, and the file must be unchanged because nothing is
        // imported on a refusal.
        QVERIFY2(QString::fromStdString(result.err).contains(message.arg(m_csv)), result.err.c_str());
        QCOMPARE(readBytes(m_file), before);
    }

    // A CSV larger than any that fits a data file is refused from its size, before it is read whole.
    void sizeAloneRefusesAHugeCsv_data()
    {
        QTest::addColumn<bool>("huge");
        // Each row has 1950 characters of three bytes each, which is 5850 bytes, plus 8 quote
        // marks, 3 commas and ",group\r\n". That makes 5869 bytes a row, and with the 33-byte
        // header the file is 1,760,733 bytes. It is still accepted.
        QTest::newRow("300 rows of the longest texts, three bytes a character") << false;
        QTest::newRow("far larger") << true;
    }
    void sizeAloneRefusesAHugeCsv()
    {
        QFETCH(bool, huge);
        QVERIFY(writeBytes(m_file, vaultBytes(0, "pw")));
        const auto euros = [](int count) { return '"' + QByteArray("\xE2\x82\xAC").repeated(count) + '"'; };
        const QByteArray row = euros(700) + ',' + euros(150) + ',' + euros(100) + ',' + euros(1000) + ",group\r\n";
        // The group column is not among the mapped columns. It only makes each row larger.
        writeCsv("name,login,password,notes,group\r\n" + row.repeated(300));
        if (huge) {
            QFile csv(m_csv);
            // Grows the file with zero bytes to 256 << 20 = 268,435,456 bytes, far more than 300
            // rows of the longest texts can need.
            QVERIFY(csv.resize(256 << 20));
        }
        // --dry-run shows that the refusal comes from the file size alone, before any writing is
        // attempted.
        const Result result = run({ "import", m_file, m_csv, "--dry-run" });
        QCOMPARE(result.exitCode, huge ? 1 : 0);
        if (huge)
            QVERIFY2(
                result.err.find(m_csv.toStdString() + " is larger than ") != std::string::npos, result.err.c_str());
        else
            QVERIFY2(result.out.find("Would import 300 records") != std::string::npos, result.err.c_str());
    }

    // Lengths count the file's Windows-1252 bytes: a euro sign is one, a line break of the notes two,
    // and the title that heads the notes counts with them.
    void limitsCountTheFilesCharacters_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("refusal");
        // 150 euro signs take 450 UTF-8 bytes in the CSV but count as 150 characters, which is the
        // login limit.
        const QByteArray euros150 = QString(150, u'\u20ac').toUtf8();
        QTest::newRow("login of 150 euro signs") << "login\n" + euros150 + '\n' << "";
        QTest::newRow("login of 151 euro signs")
            << "login\n" + euros150 + "\xE2\x82\xAC\n"
            << "The login field on line 2 of %1 (column \"login\") is 151 characters long; a data file keeps at "
               "most 150. Nothing was imported.";
        // 997 letters, a line break counted as two, and one more letter make 1000, the notes
        // limit. With 998 letters the total is 1001.
        QTest::newRow("notes of 1000 with a line break") << "name,notes\nx,\"" + QByteArray(997, 'a') + "\nb\"\n"
                                                         << "";
        QTest::newRow("notes of 1001 with a line break")
            << "name,notes\nx,\"" + QByteArray(998, 'a') + "\nb\"\n"
            << "The notes field on line 2 of %1 (column \"notes\") is 1001 characters long";
        // The one-character title T plus its CR LF makes 3 characters, so 997 more letters of
        // notes reach exactly 1000.
        QTest::newRow("title and notes of 1000") << "title,url,notes\nT,https://x," + QByteArray(997, 'a') + '\n' << "";
        QTest::newRow("title and notes of 1001") << "title,url,notes\nT,https://x," + QByteArray(998, 'a')
                + '\n' << "The notes field on line 2 of %1 (columns \"title\" and \"notes\") is 1001 characters long";
        QTest::newRow("name of 701") << "url\n" + QByteArray(701, 'u') + '\n'
                                     << "The name field on line 2 of %1 (column \"url\") is 701 characters long";
        // The message names the column as the header spells it, with a capital P.
        QTest::newRow("password of 101") << "Password\n" + QByteArray(101, 'p')
                + '\n' << "The password field on line 2 of %1 (column \"Password\") is 101 characters long";
    }
    void limitsCountTheFilesCharacters()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, refusal);
        const QByteArray before = vaultBytes(0, "pw");
        QVERIFY(writeBytes(m_file, before));
        writeCsv(csv);
        const Result result = import(m_csv);
        if (refusal.isEmpty()) {
            QCOMPARE(result.exitCode, 0);
            // One imported row in an empty file gives exactly one listed record.
            QCOMPARE(listed().size(), 1);
            return;
        }
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromStdString(result.err).contains(refusal.arg(m_csv)), result.err.c_str());
        QCOMPARE(readBytes(m_file), before);
    }

    // A CSV that cannot be taken whole is refused before a password is asked for (the input here is
    // empty, so reaching the password would give another message), and the file stays as it was.
    void refusalsNameTheLineAndField_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        QTest::newRow("character outside Windows-1252")
            << QByteArray("name,notes\nok,fine\nbad,\"tick \xE2\x9C\x93\"\n")
            << "The notes field on line 3 of %1 (column \"notes\") holds characters that a Cardrel data file "
               "cannot keep: \"\u2713\" (U+2713). Nothing was imported.";
        QTest::newRow("unterminated quote")
            << QByteArray("name,notes\nok,fine\nbad,\"open\nto the end\n")
            << "Line 3 of %1, column \"notes\": the quoted field is never closed: the file ends inside it. Nothing "
               "was imported.";
        QTest::newRow("line counted past line breaks inside quotes")
            << QByteArray("name,notes\nok,\"one\ntwo\nthree\"\nbad,\"x\"y\n")
            << "Line 5 of %1, column \"notes\": text follows the closing double quote";
        QTest::newRow("more fields than the header")
            << QByteArray("name,login\nok,me\nbad,me,extra\n")
            << "Line 3 of %1, field 3: the row has 3 fields, but the header names only 2 columns. Nothing was "
               "imported.";
        // None of the three header names matches a column the import knows.
        QTest::newRow("no known column") << QByteArray("Site,User,Secret\nexample.com,me,pw\n")
                                         << "Line 1 of %1, the header, names no column that can be imported";
        QTest::newRow("unterminated quote in the header")
            << QByteArray("name,\"login\n") << "Line 1 of %1, field 2: the quoted field is never closed";
        QTest::newRow("not UTF-8") << QByteArray("name\ncaf\xE9\n")
                                   << "The name field on line 2 of %1 (column \"name\") is no UTF-8 text";
        // The length 19 is given so the array keeps the embedded NUL byte and everything after it.
        QTest::newRow("NUL character") << QByteArray("name,notes\nx,\"a\0b\"\n", 19)
                                       << "The notes field on line 2 of %1 (column \"notes\") holds a NUL character";
        QTest::newRow("empty file") << QByteArray() << "%1 holds no header row naming its columns.";
        QTest::newRow("only a byte order mark") << QByteArray("\xEF\xBB\xBF\r\n") << "%1 holds no header row";
    }
    void refusalsNameTheLineAndField()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        const QByteArray before = vaultBytes(1, "pw");
        QVERIFY(writeBytes(m_file, before));
        writeCsv(csv);
        // Empty input means no password is available, so each message here must come from checking
        // the CSV.
        const Result result = import(m_csv, "");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromStdString(result.err).contains(message.arg(m_csv)), result.err.c_str());
        QCOMPARE(result.out, std::string());
        QCOMPARE(readBytes(m_file), before);
    }

    void missingCsvIsToldBeforeAPasswordIsRead()
    {
        const QByteArray before = vaultBytes(1, "pw");
        QVERIFY(writeBytes(m_file, before));
        // The CSV does not exist, and the empty input shows the check happens before any password
        // is read.
        const Result result = import(m_dir.filePath("absent.csv"), "");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.find("absent.csv: No such file or directory. Nothing was imported.") != std::string::npos,
            result.err.c_str());
        QCOMPARE(readBytes(m_file), before);
    }

    // Nothing to add leaves the file untouched, yet the password is still checked.
    void headerOnlyAddsNothing()
    {
        const QByteArray before = vaultBytes(1, "pw");
        QVERIFY(writeBytes(m_file, before));
        // The only row has two empty fields, so it is skipped and nothing is added.
        writeCsv("name,login\r\n,\r\n");
        const Result result = import(m_csv);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out,
            "Imported 0 records into " + m_file.toStdString()
                + ". Skipped 1 row with no name, login, password or notes (line 2).\n");
        QCOMPARE(readBytes(m_file), before);
        // The file stays unchanged, yet a wrong password still fails with exit code 1.
        QCOMPARE(import(m_csv, "wrong\n").exitCode, 1);
    }

    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // FILE is optional for import, but the CSV path is required.
        QTest::newRow("no CSV") << QStringList { "import" } << "Usage: cardrel-tool import [FILE] CSV";
        // Three paths after import is one too many, so the usage text is shown.
        QTest::newRow("a CSV too many") << QStringList { "import", "f", "a.csv", "b.csv" }
                                        << "Usage: cardrel-tool import [FILE] CSV";
        QTest::newRow("--dry-run elsewhere")
            << QStringList { "list", "f", "--dry-run" } << "--dry-run does not belong to \"list\"";
    }
    void commandLineErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Result result = run(arguments, "");
        // Every command-line mistake here is a usage error, so the exit code is 2.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(QString::fromStdString(result.err).contains(message), result.err.c_str());
    }
};

QTEST_GUILESS_MAIN(TestCardrelToolImport)
#include "tst_cardreltoolimport.moc"
