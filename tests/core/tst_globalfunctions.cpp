/*
 * Runs table-driven checks of free helpers: appending a path separator, 1-based substring search,
 * link recognition by prefix, and the list of record names shown before a password change. Each
 * row pairs an input with the exact expected output.
 */
#include "core/WorkingList.h"
#include "core/globalFunctions.h"

#include <QByteArray>

#include <QtTest>

class TestGlobalFunctions : public QObject {
    Q_OBJECT
private slots:
    void trailingSeparator_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder") << "/opt/cardrel"
                                << "/opt/cardrel/";
        QTest::newRow("already ends with one") << "/opt/cardrel/"
                                               << "/opt/cardrel/";
        // The root already ends in a separator, so nothing is added.
        QTest::newRow("root") << "/"
                              << "/";
    }
    void trailingSeparator()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(cardrel::trailingSeparator(path.toStdString())), expected);
    }

    void substringPos_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<int>("position");
        // Positions are 1-based, with 0 meaning no match.
        QTest::newRow("at the start") << QByteArray("www.example.com") << QByteArray("www.") << 1;
        QTest::newRow("first of two") << QByteArray("abcabc") << QByteArray("bc") << 2;
        QTest::newRow("absent") << QByteArray("abc") << QByteArray("abd") << 0;
        QTest::newRow("case matters") << QByteArray("ABC") << QByteArray("abc") << 0;
        // An empty pattern counts as absent and gives 0, not 1.
        QTest::newRow("empty pattern never occurs") << QByteArray("abc") << QByteArray() << 0;
        // The needle starts after 300 x's, at position 301, so positions past 255 are not cut
        // short.
        QTest::newRow("past 255 characters") << QByteArray(300, 'x') + "needle" << QByteArray("needle") << 301;
    }
    void substringPos()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, pattern);
        QFETCH(int, position);
        QCOMPARE(cardrel::SubstringPos(text.toStdString(), pattern.toStdString()), position);
    }

    void isURL_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("link");
        QTest::newRow("http") << QByteArray("http://example.com") << true;
        // Scheme prefixes match in any letter case.
        QTest::newRow("HTTPS mixed case") << QByteArray("hTtPs://example.com") << true;
        QTest::newRow("ftp") << QByteArray("FTP://files.example.com") << true;
        QTest::newRow("www and its full stop") << QByteArray("Www.") << true;
        QTest::newRow("three w without the full stop") << QByteArray("www") << false;
        QTest::newRow("bare host name") << QByteArray("example.com") << false;
        // The prefix must start the name, so a leading blank defeats it.
        QTest::newRow("leading blank") << QByteArray(" http://example.com") << false;
        QTest::newRow("one slash") << QByteArray("http:/example.com") << false;
        QTest::newRow("mail address with its scheme") << QByteArray("mailto:me@example.com") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Only a to z are upper-cased: a Windows-1252 letter does not turn into an ASCII one.
        QTest::newRow("accented letter") << QByteArray("\xFDww.example.com") << false;
    }
    void isURL()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, link);
        QCOMPARE(cardrel::IsURL(name.toStdString()), link);
    }

    // What the user sees before the password of a file without a verifier is changed.
    void namesToConfirm_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("shown");
        // Names longer than nine characters come first in their given order, then the rest; empty
        // names are dropped. "ninechars" has exactly nine characters and so stays in the second
        // group.
        QTest::newRow("names past nine characters first, then the others")
            << QStringList { "bank", "", "mail.example.com", "ninechars", "tenchars!!" }
            << QStringList { "mail.example.com", "tenchars!!", "bank", "ninechars" };
        // Six long names yield only the first five.
        QTest::newRow("five at most") << QStringList {
            "a long name 1", "a long name 2", "a long name 3", "a long name 4", "a long name 5", "a long name 6"
        } << QStringList { "a long name 1", "a long name 2", "a long name 3", "a long name 4", "a long name 5" };
        // Carriage return and line feed each become a space. A name over 40 characters keeps 40
        // and gets byte 0x85 appended, while a name of exactly 40 stays whole.
        QTest::newRow("one line each, cut after 40 characters")
            << QStringList { "two\r\nlines read garbled", QString(41, u'x'), QString(40, u'y') }
            << QStringList { "two  lines read garbled", QString(40, u'x') + QChar(0x85), QString(40, u'y') };
        // A list holding only empty names yields no names at all.
        QTest::newRow("no names") << QStringList { "", "" } << QStringList();
    }
    void namesToConfirm()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, shown);
        cardrel::WorkingList list;
        // A leading entry whose four fields all read ClearText comes before the test's names and
        // appears in none of the expected lists.
        list.append({ "ClearText", "ClearText", "ClearText", "ClearText" });
        for (const QString &name : names)
            list.append({ name.toLatin1().toStdString(), "login", "", "" });
        QStringList got;
        for (const std::string &name : cardrel::NamesToConfirm(list))
            got.append(QString::fromLatin1(name));
        QCOMPARE(got, shown);
    }
};

QTEST_GUILESS_MAIN(TestGlobalFunctions)
#include "tst_globalfunctions.moc"
