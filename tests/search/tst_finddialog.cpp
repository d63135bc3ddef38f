/*
 * Tests the find dialog, which searches a WorkingList of records by name and login and lists the
 * passwords that match. Each case builds a fresh list, fake clipboard, fake tickers and
 * CopiedPassword before the dialog, and cleanup destroys the dialog before the objects it was
 * given. The tests work the dialog only through child widgets found by object name, so those names
 * are part of what is tested. Results are read back from the first column of the result tree.
 */
#include "core/WorkingList.h"
#include "platform/CopiedPassword.h"
#include "search/FindDialog.h"
#include "support/ClickButton.h"
#include "support/FakeClipboard.h"
#include "support/FakeTickers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace cardrel;

namespace {

// Windows-1252: 0xE9 is "é", 0xC9 is "É".
WorkingList records()
{
    // The first record holds "ClearText" in every field and acts as a header; the search rows
    // expect it never to appear among the results.
    WorkingList list;
    // The third field is the password listed in the results; "Hotmail", "MAILBOX" and "hotmail.de"
    // are the names that contain "mail".
    const RecordFields items[]
        = { { "ClearText", "ClearText", "ClearText", "ClearText" }, { "Hotmail", "joe", "zeta", "" },
              { "MAILBOX", "ann", "Alpha", "" }, { "hotmail.de", "JOE.B", "beta", "" }, { "", "joe", "gamma", "" },
              { "caf\xE9", "x", "delta", "" }, { "CAF\xC9", "", "epsilon", "" }, { "empty login", "", "eta", "" } };
    for (const RecordFields &item : items)
        list.append(item);
    return list;
}

} // namespace

class TestFindDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void upperCasedCriteriaStayForTheNextSearch();
    void editsMadeSinceTheLastShowingAreFound();
    void copyTakesTheSelectedPassword();
    void aListWithoutRecordsLeavesTheCriteria();

private:
    QStringList resultPasswords() const;
    QLineEdit *edit(const char *name) const { return m_find->findChild<QLineEdit *>(name); }
    void searchFor(const QString &name, const QString &login, bool partial, bool caseSensitive);

    WorkingList m_list;
    std::unique_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<FakeTickers> m_tickers;
    std::unique_ptr<CopiedPassword> m_copied;
    std::unique_ptr<FindDialog> m_find;
};

void TestFindDialog::initTestCase()
{
    // Fixes the default locale to US English so the results do not depend on the test machine's
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestFindDialog::init()
{
    // Rebuilt from the same records for every case, so edits made in one case never reach another.
    m_list = records();
    m_clipboard = std::make_unique<FakeClipboard>();
    m_tickers = std::make_unique<FakeTickers>();
    m_copied = std::make_unique<CopiedPassword>();
    // The dialog is given m_list and *m_copied, so cleanup destroys it before them.
    m_find = std::make_unique<FindDialog>(m_list, *m_copied);
}

void TestFindDialog::cleanup()
{
    m_find.reset();
    m_copied.reset();
    m_tickers.reset();
    m_clipboard.reset();
}

QStringList TestFindDialog::resultPasswords() const
{
    QStringList passwords;
    // Column 0 of each result row holds the password.
    const QTreeWidget *results = m_find->findChild<QTreeWidget *>("resultList");
    for (int i = 0; i < results->topLevelItemCount(); ++i)
        passwords.append(results->topLevelItem(i)->text(0));
    return passwords;
}

void TestFindDialog::searchFor(const QString &name, const QString &login, bool partial, bool caseSensitive)
{
    edit("nameCriterion")->setText(name);
    edit("loginCriterion")->setText(login);
    m_find->findChild<QCheckBox *>("partialBox")->setChecked(partial);
    m_find->findChild<QCheckBox *>("caseSensitiveBox")->setChecked(caseSensitive);
    // The search runs on the button click, not while the fields are edited.
    clickButton(*m_find, "searchButton");
}

void TestFindDialog::search_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<QString>("nameShown");

    // The three "mail" names match in any case and are listed by ascending password; after a
    // search that ignores case, the name field shows the criterion upper-cased as "MAIL".
    QTest::newRow("defaults: part of a name in any case, ordered by password")
        << "mail"
        << "" << true << false << QStringList { "Alpha", "beta", "zeta" } << "MAIL";
    QTest::newRow("partial, both criteria empty: nothing") << ""
                                                           << "" << true << false << QStringList() << "";
    // With whole matching and both criteria empty, only records with an empty login and a
    // non-empty name match: epsilon and eta, while gamma is left out because its name is empty.
    QTest::newRow("whole, both criteria empty: every record with an empty login")
        << ""
        << "" << false << false << QStringList { "epsilon", "eta" } << "";
    QTest::newRow("case-sensitive partial misses") << "Mail"
                                                   << "" << true << true << QStringList() << "Mail";
    // Only a to z are upper-cased, so the field shows "CAF" followed by the unchanged é, and the
    // record named with É (epsilon) is not found.
    QTest::newRow("only a to z change case: \u00e9 is not \u00c9")
        << "caf\u00e9"
        << "" << true << false << QStringList { "delta" } << "CAF\u00e9";
    // "joe" matches "joe" and "JOE.B" in any case, but gamma, which has an empty name, is left
    // out.
    QTest::newRow("the login alone; an empty name is never listed")
        << ""
        << "joe" << true << false << QStringList { "beta", "zeta" } << "";
    // With whole matching and case on, "JOE.B" no longer matches, and gamma is still left out for
    // its empty name, so only zeta remains.
    QTest::newRow("whole, case-sensitive login") << ""
                                                 << "joe" << false << true << QStringList { "zeta" } << "";
    QTest::newRow("the header record is never found") << "ClearText"
                                                      << "ClearText" << true << true << QStringList() << "ClearText";
}

void TestFindDialog::search()
{
    QFETCH(QString, name);
    QFETCH(QString, login);
    QFETCH(bool, partial);
    QFETCH(bool, caseSensitive);
    QFETCH(QStringList, passwords);
    QFETCH(QString, nameShown);
    searchFor(name, login, partial, caseSensitive);
    QCOMPARE(resultPasswords(), passwords);
    QCOMPARE(edit("nameCriterion")->text(), nameShown);
    // The search button stays enabled after a search.
    QVERIFY(m_find->findChild<QPushButton *>("searchButton")->isEnabled());
}

void TestFindDialog::upperCasedCriteriaStayForTheNextSearch()
{
    searchFor("hotmail", "", true, false);
    QCOMPARE(resultPasswords(), (QStringList { "beta", "zeta" }));
    // Showing and hiding the dialog neither clears the results nor runs the search again.
    m_find->show();
    m_find->hide();
    // Case-sensitive now, with the capitals the last search left: "HOTMAIL" is in no name as it stands.
    m_find->findChild<QCheckBox *>("caseSensitiveBox")->setChecked(true);
    // Ticking the box alone does not search again; the old results stay until the button is
    // clicked.
    QCOMPARE(resultPasswords(), (QStringList { "beta", "zeta" }));
    clickButton(*m_find, "searchButton");
    QCOMPARE(edit("nameCriterion")->text(), QStringLiteral("HOTMAIL"));
    QVERIFY(resultPasswords().isEmpty());
}

void TestFindDialog::editsMadeSinceTheLastShowingAreFound()
{
    // The dialog reads the list when it searches, so the rename of record 2 and the appended
    // record are both found.
    m_list.setCurrent(2);
    m_list.current().name = "new mail service";
    m_list.append({ "another mail", "", "Aardvark", "" });
    searchFor("mail", "", true, false);
    QCOMPARE(resultPasswords(), (QStringList { "Aardvark", "Alpha", "beta", "zeta" }));
}

void TestFindDialog::copyTakesTheSelectedPassword()
{
    searchFor("mail", "", true, false);
    QAction *copy = m_find->resultMenu()->defaultAction();
    QCOMPARE(copy->text(), QStringLiteral("&Copy Password to Clipboard"));
    // With no row selected, triggering copy puts nothing on the clipboard.
    copy->trigger();
    QVERIFY(m_clipboard->history().isEmpty());
    auto *results = m_find->findChild<QTreeWidget *>("resultList");
    // Row 1 is "beta" in the ascending order of the "mail" results.
    results->setCurrentItem(results->topLevelItem(1));
    copy->trigger();
    QCOMPARE(m_clipboard->history(), QStringList { "beta" });
    // Copied as a password: hidden from clipboard managers and forgotten after a while.
    QVERIFY(m_clipboard->holdsSecret());
    // Firing the ticker started with ForgetAfter makes the clipboard empty.
    m_tickers->startedWith(CopiedPassword::ForgetAfter)->fire();
    QCOMPARE(m_clipboard->text(), QString());
}

void TestFindDialog::aListWithoutRecordsLeavesTheCriteria()
{
    // A list holding only the header has no records to search; the criterion is then left as
    // typed, not upper-cased as in a normal search.
    WorkingList headerOnly;
    headerOnly.append(m_list.item(0));
    FindDialog find(headerOnly, *m_copied);
    find.findChild<QLineEdit *>("nameCriterion")->setText("mail");
    clickButton(find, "searchButton");
    QCOMPARE(find.findChild<QLineEdit *>("nameCriterion")->text(), QStringLiteral("mail"));
    QCOMPARE(find.findChild<QTreeWidget *>("resultList")->topLevelItemCount(), 0);
}

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
