/*
 * Runs cardrel-tool's merge command on data files in a temporary folder and checks what it prints,
 * its exit code and the bytes it leaves behind. Each test writes a data file and a conflict copy,
 * passes passwords on standard input through merge(), and then reads the file back with
 * fileRecords or readBytes. A record of the copy that equals one the file holds is counted as
 * already there. One that shares only name and login with a held record is added, with heading()
 * at the top of its notes. init empties the shared temporary folder before each test function and
 * data row, so nothing carries over between them.
 */
#include "ToolTestSupport.h"

#include "core/RecordTable.h"
#include "core/WriterLock.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

using namespace clitest;
using cardrel::RecordFields;
using Records = std::vector<RecordFields>;

// Registers the record vector with Qt's meta-type system, so data-driven tests can carry it in
// QTest columns and QFETCH it.
Q_DECLARE_METATYPE(Records)

namespace {

// Fields are given as name, login, password, notes, the order the printed listing and the expected
// merged records depend on. Bank and NewPin share name and login but differ in password, so
// merging NewPin into a file holding Bank is a conflict. Shop's notes hold a CRLF line break.
const RecordFields Mail { "mail", "me", "secret", "old notes" };
const RecordFields Bank { "bank", "me", "pin", "" };
const RecordFields NewPin { "bank", "me", "new pin", "" };
const RecordFields Shop { "shop", "you", "shh", "line 1\r\nline 2" };

// Today's date as yyyy-MM-dd, the form the tool's heading carries. It is read at each call, so a
// heading built here matches one the tool writes on the same day.
std::string today()
{
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

} // namespace

// cardrel-tool merge: the records of a conflict copy added to the data file.
class TestCardrelToolMerge : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_file;
    QString m_copy;

    // Runs the tool as merge FILE COPY followed by any options, with input as standard input. An
    // empty copy argument falls back to the conflict copy that init set up.
    Result merge(const std::string &input, const QStringList &options = {}, const QString &copy = {})
    {
        return runTool(QStringList { "merge", m_file, copy.isEmpty() ? m_copy : copy } + options, input);
    }
    // The line the tool puts at the head of a conflicting record's notes. The default name is the
    // file name of m_copy, so tests on that copy can call it with no arguments.
    std::string heading(const std::string &copy = "Cardrel (conflict copy).dat") const
    {
        return "Merged from " + copy + " on " + today();
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("Cardrel.dat");
        m_copy = m_dir.filePath("Cardrel (conflict copy).dat");
        // QTemporaryDir lives as long as the test object, so without this each data row would see
        // the files, hidden ones included, that the row before it left.
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(m_dir.filePath(name)));
    }

    // The copy opens under the file's password, or else under its own from the next line; either
    // may be sealed, and the file keeps its own form.
    void addsWhatTheFileLacks_data()
    {
        QTest::addColumn<QString>("copyPassword");
        QTest::addColumn<bool>("fileSealed");
        QTest::addColumn<bool>("copySealed");
        QTest::addColumn<QString>("input");
        // Rows differ in whether the copy needs a second password line and in which of the two
        // files is sealed. The file's own password is always pw.
        QTest::newRow("one password") << "pw" << false << false << "pw\n";
        QTest::newRow("the copy's own password on the next line") << "other" << false << false << "pw\nother\n";
        QTest::newRow("a sealed copy under its own password") << "other" << false << true << "pw\nother\n";
        QTest::newRow("a sealed file stays sealed") << "pw" << true << false << "pw\n";
    }
    void addsWhatTheFileLacks()
    {
        QFETCH(QString, copyPassword);
        QFETCH(bool, fileSealed);
        QFETCH(bool, copySealed);
        QFETCH(QString, input);
        // The file holds indexes 1 and 2. From the copy, Mail equals a held record and is skipped.
        // NewPin clashes with Bank on name and login, so it becomes record 3 with the heading as
        // its only notes. Shop becomes record 4. That makes two added and one already there.
        const QByteArray file = vaultBytes({ Mail, Bank }, "pw");
        const QByteArray copy = vaultBytes({ Mail, NewPin, Shop }, copyPassword.toStdString());
        // Sealing wraps the same plain bytes under a password, so every row starts from the same
        // records whatever the form of the files.
        QVERIFY(writeBytes(m_file, fileSealed ? sealedBytes(file, "pw") : file));
        QVERIFY(writeBytes(m_copy, copySealed ? sealedBytes(copy, copyPassword.toStdString()) : copy));
        // Kept so the test can prove below that merging leaves the copy byte for byte as it was.
        const QByteArray copyBefore = readBytes(m_copy);

        const Result merged = merge(input.toStdString());
        QCOMPARE(merged.err, "");
        QCOMPARE(merged.exitCode, 0);
        QCOMPARE(merged.out,
            "Index  Name  Login\n    3  bank  me\n    4  shop  you\nAdded 2 records of " + m_copy.toStdString() + " to "
                + m_file.toStdString()
                + ". Record 3 shares name and login with a record already there; its notes begin with \"" + heading()
                + "\". 1 record was there already.\n");
        const Records expected { Mail, Bank, { "bank", "me", "new pin", heading() }, Shop };
        QVERIFY(fileRecords(m_file, "pw") == expected);
        // The file keeps its form: after the merge it begins with the CRDLSEAL marker exactly when
        // it did before.
        QCOMPARE(readBytes(m_file).startsWith("CRDLSEAL"), fileSealed);
        QCOMPARE(readBytes(m_copy), copyBefore);
    }

    // A preview writes nothing; a second merge of the same copy adds nothing.
    void previewThenMergeTwice()
    {
        QVERIFY(writeBytes(m_file, vaultBytes({ Mail }, "pw")));
        // The copy holds Mail with other notes, which clashes on name and login and so becomes
        // record 2 with the heading. It also holds Bank twice: the first is added, and the second
        // is counted as already there, giving two added and one there.
        QVERIFY(writeBytes(m_copy, vaultBytes({ { "mail", "me", "secret", "new notes" }, Bank, Bank }, "pw")));
        const QByteArray before = readBytes(m_file);
        // The same middle of the summary must follow both Would add and Added, which shows that
        // the preview reports exactly what the real merge then does.
        const std::string summary = " 2 records of " + m_copy.toStdString() + " to " + m_file.toStdString()
            + ". Record 2 shares name and login with a record already there; its notes begin with \"" + heading()
            + "\". 1 record was there already.";

        const Result preview = merge("pw\n", { "--dry-run" });
        QCOMPARE(preview.exitCode, 0);
        QVERIFY2(preview.out.ends_with("Would add" + summary + " Nothing was written.\n"), preview.out.c_str());
        QCOMPARE(readBytes(m_file), before);

        const Result merged = merge("pw\n");
        QCOMPARE(merged.exitCode, 0);
        QVERIFY2(merged.out.ends_with("Added" + summary + '\n'), merged.out.c_str());
        const QByteArray after = readBytes(m_file);
        // Four RecordSize blocks: the three records plus the one block that a file with no records
        // already takes, as the created empty file in the sealed tests shows.
        QCOMPARE(after.size(), 4 * RecordSize);

        // The second run finds every record of the copy already in the file, reports that nothing
        // was added, and leaves the bytes as the first merge wrote them.
        const Result again = merge("pw\n");
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out,
            m_file.toStdString() + " already holds every record of " + m_copy.toStdString() + "; nothing was added.\n");
        QCOMPARE(readBytes(m_file), after);
    }

    // Whatever stops a merge stops it before anything is written, and says why.
    void refusesBeforeWriting_data()
    {
        QTest::addColumn<Records>("held");
        QTest::addColumn<Records>("incoming");
        QTest::addColumn<QString>("copyName");
        QTest::addColumn<QString>("copyPassword");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("error");

        Records full;
        // i runs from 1 to MaxUserRecords - 1, so the file is one record short of full, shown in
        // the message as 299 of 300. The copy's third record equals full.front() and is already
        // held, so only Mail and Bank count: 299 + 2 = 301 passes the limit.
        for (int i = 1; i < cardrel::RecordTable::MaxUserRecords; ++i)
            full.push_back({ "site " + std::to_string(i), "", "", "" });
        QTest::newRow("more records than the file can keep")
            << full << Records { Mail, Bank, full.front() } << "copy.dat"
            << "pw"
            << "pw\n"
            << "FILE holds 299 records and COPY would add 2, more than the 300 a data file can keep; nothing "
               "was written.";
        // The heading for copy.dat is Merged from copy.dat on plus a ten-character date, 34
        // characters in all. That is more than the 30 left free here, so putting it in front of
        // these notes would pass MaxNotes.
        const std::string notes(cardrel::PasswordRecord::MaxNotes - 30, 'n');
        QTest::newRow("notes with no room for the heading")
            << Records { Mail, Bank } << Records { Bank, { "mail", "me", "other", notes } } << "copy.dat"
            << "pw"
            << "pw\n"
            << "Record 2 (\"mail\") of COPY shares name and login with a record of FILE, so the line \"HEADING\" "
               "would head its notes, and these would then pass the 1000 characters a data file keeps. Shorten "
               "them in COPY and merge again; nothing was written.";
        // The copy's name goes into the heading, and this name holds a character a data file
        // cannot store. The tool therefore refuses rather than write a heading the file could not
        // keep.
        QTest::newRow("a copy's name the file cannot keep, in a heading")
            << Records { Bank } << Records { NewPin } << QStringLiteral("\u674e.dat") << "pw"
            << "pw\n"
            << "The line that would head the notes of records in conflict holds characters that a Cardrel data "
               "file cannot keep: \"\u674e\" (U+674E). Rename COPY and merge again; nothing was written.";
        // The copy is written under other, so the file's password pw does not open it and the tool
        // reads the next input line. Here that line is wrong.
        QTest::newRow("the copy's own password wrong")
            << Records { Bank } << Records { Shop } << "copy.dat"
            << "other"
            << "pw\nwrong\n"
            << "Wrong access password for COPY (or it is no Cardrel data file).";
        // Input ends after the file's password, so no line is left for the copy's own password.
        QTest::newRow("no line for the copy's own password")
            << Records { Bank } << Records { Shop } << "copy.dat"
            << "other"
            << "pw\n"
            << "No access password of COPY was given: standard input ended.";
    }
    void refusesBeforeWriting()
    {
        QFETCH(Records, held);
        QFETCH(Records, incoming);
        QFETCH(QString, copyName);
        QFETCH(QString, copyPassword);
        QFETCH(QString, input);
        QFETCH(QString, error);
        // Each row names its own copy in the shared folder. The heading("copy.dat") used below
        // matches the rows whose copy has that name.
        const QString copy = m_dir.filePath(copyName);
        QVERIFY(writeBytes(m_file, vaultBytes(held, "pw")));
        QVERIFY(writeBytes(copy, vaultBytes(incoming, copyPassword.toStdString())));
        const QByteArray before = readBytes(m_file);

        // The refusal must be identical with and without --dry-run: exit code 1, the message on
        // standard error with the cardrel-tool: prefix, nothing on standard output, and the file
        // unchanged.
        for (const QStringList &options : { QStringList {}, QStringList { "--dry-run" } }) {
            const Result refused = merge(input.toStdString(), options, copy);
            QCOMPARE(refused.exitCode, 1);
            // FILE, COPY and HEADING in a row's text are placeholders, replaced here by the paths
            // and the heading of this run.
            const QString expected = QString(error)
                                         .replace("FILE", m_file)
                                         .replace("COPY", copy)
                                         .replace("HEADING", QString::fromStdString(heading("copy.dat")));
            QCOMPARE(QString::fromStdString(refused.err), "cardrel-tool: " + expected + '\n');
            QCOMPARE(refused.out, "");
            QCOMPARE(readBytes(m_file), before);
        }
    }

    // The copy is only read, without its lock; a preview reads the file without its lock too.
    void readsWithoutTheirLocks()
    {
        QVERIFY(writeBytes(m_file, vaultBytes({ Bank }, "pw")));
        QVERIFY(writeBytes(m_copy, vaultBytes({ Shop }, "pw")));
        // The copy's writer lock is held for the whole test, so both merges below must read the
        // copy while its lock is held elsewhere.
        const cardrel::WriterLock copyInUse(m_copy.toStdString());
        {
            // The file's lock is held only during the preview. The real merge runs after this
            // scope ends, with only the copy still locked.
            const cardrel::WriterLock fileInUse(m_file.toStdString());
            QCOMPARE(merge("pw\n", { "--dry-run" }).exitCode, 0);
        }
        QCOMPARE(merge("pw\n").exitCode, 0);
        QVERIFY(fileRecords(m_file, "pw") == (Records { Bank, Shop }));
    }
};

QTEST_GUILESS_MAIN(TestCardrelToolMerge)
#include "tst_cardreltoolmerge.moc"
