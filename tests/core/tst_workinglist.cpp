/*
 * Tests WorkingList and how Vault moves records between it and the data file. Each test writes a
 * fresh data file under the key "access" with the support helpers and loads it into a Vault's
 * table. It then fills a list from that table, saves a list over the file, or reads the file back
 * with a second Vault. The cases cover which records a fill keeps, which items a save drops, and
 * that a failed write leaves both file and list as they were. They also cover the list's capacity
 * and how the current item behaves when it is removed.
 */
#include "core/Vault.h"
#include "core/WorkingList.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace cardrel;

Q_DECLARE_METATYPE(std::vector<cardrel::RecordFields>)

namespace {

// The record expected at index 0 of every filled list and of every saved file.
const RecordFields Header { "ClearText", "ClearText", "ClearText", "ClearText" };

// A record with only a name; the other three fields stay empty.
RecordFields named(const std::string &name)
{
    return { name, "", "", "" };
}

} // namespace

// The working list, how a load fills it and how it is saved.
class TestWorkingList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fillKeepsEveryRecordThatHoldsText();
    void saveWritesTheListAndOnlyTheList();
    void saveLeavesWhollyBlankItemsOut_data();
    void saveLeavesWhollyBlankItemsOut();
    void failedSaveLeavesFileAndList();
    void listStopsAtTheTableCapacity();
    void currentItemFollowsRemoval();

private:
    Vault loaded(const std::vector<RecordFields> &records);

    // Made once with the test object; init only picks the same file path inside it, and each test
    // writes that file anew.
    QTemporaryDir m_dir;
    std::string m_path;
};

void TestWorkingList::init()
{
    QVERIFY(m_dir.isValid());
    m_path = testfiles::local(m_dir.filePath(QStringLiteral("Cardrel.dat")));
}

// The file and the cipher both use the key "access". A failure calls qFatal and ends the whole
// run, since QVERIFY cannot return from a function that returns a Vault.
Vault TestWorkingList::loaded(const std::vector<RecordFields> &records)
{
    Vault vault;
    vault.dataFilePath = m_path;
    vault.cipher.setKey("access");
    if (!testfiles::writeBytes(QString::fromStdString(m_path), testfiles::vaultBytes(records, "access"))
        || !vault.table.loadDataFile(m_path, vault.cipher))
        qFatal("the data file could not be made");
    return vault;
}

void TestWorkingList::fillKeepsEveryRecordThatHoldsText()
{
    // Worked example: the two wholly empty records are dropped, while one with only notes and one
    // with only a login are kept. With the header that gives 4 items, and the left over item
    // appended first is gone, so fill replaces the list.
    const std::vector<RecordFields> records { { "a", "", "", "" }, {}, { "", "", "", "only notes" },
        { "", "login only", "", "" }, {} };
    Vault vault = loaded(records);
    WorkingList list;
    list.append({ "left over", "", "", "" });
    vault.fill(list);
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.item(0), Header);
    QCOMPARE(list.item(1), records[0]);
    QCOMPARE(list.item(2), records[2]);
    QCOMPARE(list.item(3), records[3]);
    QVERIFY(!list.hasCurrent());
}

void TestWorkingList::saveWritesTheListAndOnlyTheList()
{
    Vault vault = loaded({ named("a"), named("b"), named("c") });
    WorkingList list;
    vault.fill(list);
    // Index 2 holds b, since index 0 holds the header; removing it leaves a and c.
    list.setCurrent(2);
    list.removeCurrent();
    QVERIFY(vault.save(list));
    // A second save of the same list must leave the same records in the file.
    QVERIFY(vault.save(list));

    // The expected records start after the header.
    QCOMPARE(testfiles::fileRecords(QString::fromStdString(m_path), "access"),
        (std::vector<RecordFields> { named("a"), named("c") }));
}

void TestWorkingList::saveLeavesWhollyBlankItemsOut_data()
{
    QTest::addColumn<std::vector<RecordFields>>("items");
    QTest::addColumn<std::vector<RecordFields>>("saved");
    const RecordFields blank;
    const RecordFields space { " ", "", "", "" };
    const RecordFields notesOnly { "", "", "", "n" };
    // A list holding only a blank record saves as the header alone.
    QTest::newRow("the blank record a new window starts with")
        << std::vector<RecordFields> { blank } << std::vector<RecordFields> {};
    QTest::newRow("blank ones between and after") << std::vector<RecordFields> { named("a"), blank, blank, named("b"),
        blank } << std::vector<RecordFields> { named("a"), named("b") };
    // A single blank or any one non-empty field keeps a record; only a record with all four fields
    // empty is left out.
    QTest::newRow("any text keeps a record")
        << std::vector<RecordFields> { blank, space, { "", "l", "", "" }, { "", "", "p", "" }, notesOnly }
        << std::vector<RecordFields> { space, { "", "l", "", "" }, { "", "", "p", "" }, notesOnly };
}

void TestWorkingList::saveLeavesWhollyBlankItemsOut()
{
    QFETCH(std::vector<RecordFields>, items);
    QFETCH(std::vector<RecordFields>, saved);
    // Five stale records are more than any row saves, so the record count shows that the save
    // replaced the file's records instead of adding to them.
    Vault vault = loaded({ named("stale 1"), named("stale 2"), named("stale 3"), named("stale 4"), named("stale 5") });
    WorkingList list;
    list.append(Header);
    for (const RecordFields &item : items)
        list.append(item);
    list.setCurrent(1);
    QVERIFY(vault.save(list));

    Vault reader;
    reader.cipher.setKey("access");
    QVERIFY(reader.table.loadDataFile(m_path, reader.cipher));
    QCOMPARE(reader.table.recordCount(), static_cast<int>(saved.size()) + 1);
    QCOMPARE(reader.table.getRecord(0), Header);
    for (std::size_t i = 0; i < saved.size(); ++i)
        QCOMPARE(reader.table.getRecord(static_cast<int>(i) + 1), saved[i]);
    // The window keeps its blank record to type into.
    QCOMPARE(list.count(), static_cast<int>(items.size()) + 1);
    // The current item stays at index 1 after the save, even in rows where that item was left out
    // of the file.
    QCOMPARE(list.currentIndex(), 1);
}

void TestWorkingList::failedSaveLeavesFileAndList()
{
    Vault vault = loaded({ named("a"), named("b") });
    const QByteArray before = testfiles::readBytes(QString::fromStdString(m_path));
    WorkingList list;
    vault.fill(list);
    list.append(named("new"));
    // Swaps in the write call from failingAfter with a limit of PasswordRecord::Size + 10 bytes,
    // so the save fails after the header has been written.
    vault.table.setWriteCall(testfiles::failingAfter(PasswordRecord::Size + 10));
    QVERIFY(!vault.save(list));
    // The file must be byte for byte as before the failed save.
    QCOMPARE(testfiles::readBytes(QString::fromStdString(m_path)), before);
    // Header, a, b and new: the list keeps the item that was not saved.
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.item(3).name, std::string("new"));
}

void TestWorkingList::listStopsAtTheTableCapacity()
{
    WorkingList list;
    // Exactly MaxItems appends succeed and the next one is refused, with a count equal to
    // RecordTable::Capacity, so the two limits must agree.
    for (int i = 0; i < WorkingList::MaxItems; ++i)
        QVERIFY(list.append(named(std::to_string(i))));
    QVERIFY(list.isFull());
    QVERIFY(!list.append(named("one too many")));
    QCOMPARE(list.count(), RecordTable::Capacity);
}

void TestWorkingList::currentItemFollowsRemoval()
{
    WorkingList list;
    for (const char *name : { "header", "a", "b" })
        list.append(named(name));
    list.setCurrent(1);
    // current() gives access to the item in the list itself, so the typed login shows in item 1.
    list.current().login = "typed";
    QCOMPARE(list.item(1).login, std::string("typed"));
    list.removeCurrent();
    // After removal no item is current; current() then throws logic_error, and setCurrent(2)
    // throws out_of_range because only two items remain.
    QVERIFY(!list.hasCurrent());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, list.current());
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.setCurrent(2));
    // b moved up into the place of the removed item.
    QCOMPARE(list.item(1).name, std::string("b"));
}

QTEST_GUILESS_MAIN(TestWorkingList)
#include "tst_workinglist.moc"
