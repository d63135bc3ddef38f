#include "platform/CopiedPassword.h"
#include "support/FakeClipboard.h"
#include "support/FakeTickers.h"

#include <QtTest>

#include <memory>

using namespace cardrel;

// A password copied by the program stays on the clipboard only for a while, and never takes away
// what the user copied after it.
class TestCopiedPassword : public QObject {
    Q_OBJECT

private slots:
    void copyIsASecretWithADeadline();
    void forgetting_data();
    void forgetting();
};

void TestCopiedPassword::copyIsASecretWithADeadline()
{
    FakeClipboard clipboard;
    FakeTickers tickers;
    CopiedPassword copied;
    copied.copy(QStringLiteral("pa55"));
    QCOMPARE(clipboard.text(), QStringLiteral("pa55"));
    QVERIFY(clipboard.holdsSecret());
    QVERIFY(tickers.last()->isActive());
    QCOMPARE(tickers.last()->interval(), std::chrono::milliseconds(10000));
    tickers.last()->fire();
    // Once: the ticker repeats, the forgetting does not.
    QVERIFY(!tickers.last()->isActive());
}

void TestCopiedPassword::forgetting_data()
{
    // Steps: "copy TEXT" by the program, "user TEXT" copied by the user, "tick" at the end of the
    // delay, "end" of the program.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("left");
    QTest::newRow("gone after the delay") << QStringList { "copy pa55", "tick" } << QString();
    QTest::newRow("gone at the end") << QStringList { "copy pa55", "end" } << QString();
    QTest::newRow("user's copy stays after the delay") << QStringList { "copy pa55", "user mine", "tick" } << "mine";
    QTest::newRow("user's copy stays at the end") << QStringList { "copy pa55", "user mine", "end" } << "mine";
    QTest::newRow("the later copy is forgotten") << QStringList { "copy one", "copy two", "tick" } << QString();
    QTest::newRow("forgotten once: the user's same text stays")
        << QStringList { "copy pa55", "tick", "user pa55", "tick", "end" } << "pa55";
    QTest::newRow("nothing copied: the user's text stays") << QStringList { "user mine", "end" } << "mine";
}

void TestCopiedPassword::forgetting()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, left);
    FakeClipboard clipboard;
    FakeTickers tickers;
    auto copied = std::make_unique<CopiedPassword>();
    for (const QString &step : steps) {
        const QString verb = step.section(u' ', 0, 0);
        const QString text = step.section(u' ', 1);
        if (verb == u"copy")
            copied->copy(text);
        else if (verb == u"user")
            clipboard.setText(text);
        else if (verb == u"tick")
            tickers.last()->fire();
        else
            copied.reset();
    }
    QCOMPARE(clipboard.text(), left);
}

QTEST_GUILESS_MAIN(TestCopiedPassword)
#include "tst_copiedpassword.moc"
