/*
 * Tests how records from another copy of the data file are merged in. MergeHeading builds the
 * heading line from the copy's file name and the day. PlanMerge takes the held records, the
 * incoming ones and that heading, and returns a MergePlan. Each addition gives the record's number
 * in the copy (the first counts as 1), the fields to add, and whether it was headed as a conflict.
 * alreadyHeld counts incoming records that add nothing. tooLong lists additions whose headed notes
 * pass the notes limit.
 */
#include "core/RecordMerge.h"

#include <QtTest>

using cardrel::MergedRecord;
using cardrel::MergePlan;
using cardrel::PasswordRecord;
using cardrel::RecordFields;
using Records = std::vector<RecordFields>;
using Additions = std::vector<MergedRecord>;

// These declarations let the vectors serve as QTest data columns.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(Additions)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The heading every planMerge row passes in; headingNamesTheCopyAndTheDay checks that MergeHeading
// builds exactly this text.
const std::string Heading = "Merged from Cardrel (conflict copy).dat on 2026-12-13";

// Notes that fill the field exactly once headed.
std::string notesThatJustFit()
{
    // The 2 is the CR LF between the heading and the notes, so the heading, the separator and
    // these notes together fill MaxNotes exactly.
    return std::string(PasswordRecord::MaxNotes - Heading.size() - 2, 'n');
}

} // namespace

// Which records of another copy of the data file a merge adds, and how.
class TestRecordMerge : public QObject {
    Q_OBJECT
private slots:
    void headingNamesTheCopyAndTheDay()
    {
        QCOMPARE(cardrel::MergeHeading("Cardrel (conflict copy).dat", "2026-12-13"), Heading);
    }

    void planMerge_data()
    {
        QTest::addColumn<Records>("held");
        QTest::addColumn<Records>("incoming");
        QTest::addColumn<Additions>("additions");
        QTest::addColumn<int>("alreadyHeld");
        QTest::addColumn<std::vector<int>>("tooLong");

        const RecordFields mail { "mail", "me", "secret", "old notes" };
        const RecordFields bank { "bank", "me", "pin", "" };
        // A headed record's notes are the heading, CR LF, then the incoming notes.
        const std::string headed = Heading + "\r\nold notes";
        QTest::newRow("into an empty file, in the copy's order")
            << Records {} << Records { mail, bank } << Additions { { 1, mail, false }, { 2, bank, false } } << 0
            << std::vector<int> {};
        // A record equal in all four fields to one held counts toward alreadyHeld and is not
        // added.
        QTest::newRow("equal in all four fields is one")
            << Records { bank, mail } << Records { mail } << Additions {} << 1 << std::vector<int> {};
        // Equal name and login with any other difference is a conflict. The incoming record is
        // added with headed notes and flagged true.
        QTest::newRow("another password: both kept, the incoming one headed")
            << Records { mail } << Records { { "mail", "me", "changed", "old notes" } }
            << Additions { { 1, { "mail", "me", "changed", headed }, true } } << 0 << std::vector<int> {};
        QTest::newRow("other notes: both kept, the incoming one headed")
            << Records { mail } << Records { { "mail", "me", "secret", "new notes" } }
            << Additions { { 1, { "mail", "me", "secret", Heading + "\r\nnew notes" }, true } } << 0
            << std::vector<int> {};
        // With empty notes the heading stands alone, with no CR LF after it.
        QTest::newRow("no notes: the heading alone")
            << Records { bank } << Records { { "bank", "me", "new pin", "" } }
            << Additions { { 1, { "bank", "me", "new pin", Heading }, true } } << 0 << std::vector<int> {};
        // Only name and login together make a conflict. Another login makes an ordinary, unheaded
        // addition.
        QTest::newRow("same name, another login: a record of its own")
            << Records { mail } << Records { { "mail", "you", "secret", "old notes" } }
            << Additions { { 1, { "mail", "you", "secret", "old notes" }, false } } << 0 << std::vector<int> {};
        // Names are compared case-sensitively.
        QTest::newRow("name in other capitals: a record of its own")
            << Records { mail } << Records { { "Mail", "me", "other", "" } }
            << Additions { { 1, { "Mail", "me", "other", "" }, false } } << 0 << std::vector<int> {};
        // The second copy of a record within the copy counts as already held.
        QTest::newRow("twice in the copy: added once")
            << Records {} << Records { mail, mail } << Additions { { 1, mail, false } } << 1 << std::vector<int> {};
        QTest::newRow("a conflict twice in the copy: added once")
            << Records { bank } << Records { { "bank", "me", "new pin", "" }, { "bank", "me", "new pin", "" } }
            << Additions { { 1, { "bank", "me", "new pin", Heading }, true } } << 1 << std::vector<int> {};
        // The same name and login twice, with neither held, gives two plain additions. The copy
        // does not conflict with itself.
        QTest::newRow("two of one name and login new to the file: both, unheaded")
            << Records {} << Records { bank, { "bank", "me", "new pin", "" } }
            << Additions { { 1, bank, false }, { 2, { "bank", "me", "new pin", "" }, false } } << 0
            << std::vector<int> {};
        // The held record already carries a heading from an earlier merge, with another file name
        // and day. Once that heading line is set aside it equals the incoming record, so nothing
        // is added.
        QTest::newRow("merged before, from another copy on another day")
            << Records { mail, { "mail", "me", "changed", "Merged from x.dat on 2026-01-02\r\nold notes" } }
            << Records { { "mail", "me", "changed", "old notes" } } << Additions {} << 1 << std::vector<int> {};
        QTest::newRow("merged before, without notes")
            << Records { bank, { "bank", "me", "new pin", "Merged from x.dat on 2026-01-02" } }
            << Records { { "bank", "me", "new pin", "" } } << Additions {} << 1 << std::vector<int> {};
        // Under the old heading the held notes differ from the incoming ones, so this is a new
        // conflict.
        QTest::newRow("merged before with other notes: a new conflict")
            << Records { mail, { "mail", "me", "changed", "Merged from x.dat on 2026-01-02\r\nolder notes" } }
            << Records { { "mail", "me", "changed", "old notes" } }
            << Additions { { 1, { "mail", "me", "changed", headed }, true } } << 0 << std::vector<int> {};
        // An empty record is skipped, but the numbers keep the copy's positions: bank is 2.
        QTest::newRow("blank records add nothing and keep the copy's numbers")
            << Records {} << Records { {}, bank } << Additions { { 2, bank, false } } << 0 << std::vector<int> {};

        const RecordFields full { "long", "me", "a", notesThatJustFit() };
        const RecordFields over { "long", "me", "b", notesThatJustFit() + 'n' };
        // Heading, CR LF and notes together reach exactly MaxNotes, so tooLong stays empty.
        QTest::newRow("headed notes that fill the field")
            << Records { { "long", "me", "old", "" } } << Records { full }
            << Additions { { 1, { "long", "me", "a", Heading + "\r\n" + full.notes }, true } } << 0
            << std::vector<int> {};
        // One character more still adds the record with its whole headed notes, and lists its
        // number, 2, in tooLong. mail matches a held record and counts toward alreadyHeld.
        QTest::newRow("headed notes one past the field")
            << Records { mail, { "long", "me", "old", "" } } << Records { mail, over }
            << Additions { { 2, { "long", "me", "b", Heading + "\r\n" + over.notes }, true } } << 1
            << std::vector<int> { 2 };
        const RecordFields fullUnheaded { "new", "me", "a", std::string(PasswordRecord::MaxNotes, 'n') };
        // tooLong only covers headed notes. Notes at the full limit with no conflict are not
        // listed.
        QTest::newRow("no conflict: full notes are no heading's concern")
            << Records { mail } << Records { fullUnheaded } << Additions { { 1, fullUnheaded, false } } << 0
            << std::vector<int> {};
    }
    void planMerge()
    {
        QFETCH(Records, held);
        QFETCH(Records, incoming);
        QFETCH(Additions, additions);
        QFETCH(int, alreadyHeld);
        QFETCH(std::vector<int>, tooLong);
        const MergePlan plan = cardrel::PlanMerge(held, incoming, Heading);
        QVERIFY(plan.additions == additions);
        QCOMPARE(plan.alreadyHeld, alreadyHeld);
        QVERIFY(plan.tooLong == tooLong);
    }
};

QTEST_GUILESS_MAIN(TestRecordMerge)
#include "tst_recordmerge.moc"
