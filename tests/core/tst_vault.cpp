#include "core/Vault.h"
#include "core/WorkingList.h"

#include <QStringList>

#include <QtTest>

class TestVault : public QObject {
    Q_OBJECT
private slots:
    // What the user sees before the password of a file without a verifier is changed.
    void namesToConfirm_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("names past nine characters first, then the others")
            << QStringList { "bank", "", "mail.example.com", "ninechars", "tenchars!!" }
            << QStringList { "mail.example.com", "tenchars!!", "bank", "ninechars" };
        QTest::newRow("five at most") << QStringList {
            "a long name 1", "a long name 2", "a long name 3", "a long name 4", "a long name 5", "a long name 6"
        } << QStringList { "a long name 1", "a long name 2", "a long name 3", "a long name 4", "a long name 5" };
        QTest::newRow("one line each, cut after 40 characters")
            << QStringList { "two\r\nlines read garbled", QString(41, u'x'), QString(40, u'y') }
            << QStringList { "two  lines read garbled", QString(40, u'x') + QChar(0x85), QString(40, u'y') };
        QTest::newRow("no names") << QStringList { "", "" } << QStringList();
    }
    void namesToConfirm()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, shown);
        cardrel::WorkingList list;
        list.append({ "ClearText", "ClearText", "ClearText", "ClearText" });
        for (const QString &name : names)
            list.append({ name.toLatin1().toStdString(), "login", "", "" });
        QStringList got;
        for (const std::string &name : cardrel::NamesToConfirm(list))
            got.append(QString::fromLatin1(name));
        QCOMPARE(got, shown);
    }
};

QTEST_GUILESS_MAIN(TestVault)
#include "tst_vault.moc"
