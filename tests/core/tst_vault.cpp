/*
 * Tests how Vault opens a data file, how it takes the writer lock, and which record names
 * NamesToConfirm shows. makeFile first puts a kind of file on disk. It may leave nothing, write an
 * empty file or a header-sized run of 'x' bytes, or write a file through Vault::create, sealed or
 * not, with a sealed one optionally damaged in its last byte. The opening case then checks the
 * Opening result, whether the password opens the records, and which results come with a problem
 * text. The lock case reaches the same file through a symbolic link, and the names case feeds a
 * WorkingList whose first item is a header record.
 */
#include "core/Vault.h"
#include "core/WorkingList.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <QtTest>

using cardrel::Vault;
using Opening = Vault::Opening;

namespace {

constexpr const char *Password = "correct horse";
constexpr cardrel::SealCost CheapCost { 1, 8 };

// The kinds of file makeFile can leave at the path; None leaves the path unused.
enum class Kind { None, Empty, NotADataFile, Ordinary, Sealed, SealedDamaged };

// Puts a file of the kind at the path; a data file holds the header record, made with Password.
void makeFile(const std::string &path, Kind kind)
{
    QFile file(QString::fromStdString(path));
    // These two kinds are written directly: NotADataFile is exactly PasswordRecord::Size bytes
    // long but filled with 'x'.
    if (kind == Kind::Empty || kind == Kind::NotADataFile) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == Kind::Empty ? QByteArray() : QByteArray(cardrel::PasswordRecord::Size, 'x'));
        return;
    }
    // No file is made for None, so the path stays missing and open reports Missing.
    if (kind == Kind::None)
        return;
    Vault maker(path);
    // Sealed and SealedDamaged seal the table before create, so the written file is sealed;
    // Ordinary is written unsealed.
    if (kind != Kind::Ordinary)
        maker.table.seal(cardrel::SealKey::derive(Password, CheapCost));
    QVERIFY(maker.create(Password));
    if (kind == Kind::SealedDamaged) {
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Flipping the lowest bit of the last byte changes the file by a single bit, and the row
        // for this kind expects Damaged, not WrongPassword.
        bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 1);
        // readAll left the position at the end, so the file is rewound before it is overwritten in
        // place at the same size.
        file.seek(0);
        file.write(bytes);
    }
}

} // namespace

// Registered so that both enums can be table columns and be compared by QCOMPARE.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Opening)

class TestVault : public QObject {
    Q_OBJECT
private slots:
    // How each kind of file at the path opens, and whether the password then opens the records.
    void opening_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Opening>("opening");
        QTest::addColumn<bool>("opensWith");
        QTest::newRow("ordinary, right password") << Kind::Ordinary << Password << Opening::Opened << true;
        // An ordinary file opens whatever password is given, and only opensWith then tells a wrong
        // one apart. A sealed file refuses a wrong one already at open.
        QTest::newRow("ordinary, wrong password") << Kind::Ordinary << "wrong" << Opening::Opened << false;
        QTest::newRow("sealed, right password") << Kind::Sealed << Password << Opening::Opened << true;
        QTest::newRow("sealed, wrong password") << Kind::Sealed << "wrong" << Opening::WrongPassword << false;
        QTest::newRow("sealed and damaged") << Kind::SealedDamaged << Password << Opening::Damaged << false;
        QTest::newRow("no file") << Kind::None << Password << Opening::Missing << false;
        QTest::newRow("empty file") << Kind::Empty << Password << Opening::Empty << false;
        QTest::newRow("no header record") << Kind::NotADataFile << Password << Opening::NoHeader << false;
    }
    void opening()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, password);
        QFETCH(Opening, opening);
        QFETCH(bool, opensWith);
        // Each row gets its own temporary directory, removed when dir goes out of scope.
        const QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("Cardrel.dat")).toStdString();
        makeFile(path, kind);
        Vault vault(path);
        QCOMPARE(vault.open(password.toStdString()), opening);
        QCOMPARE(vault.opensWith(password.toStdString()), opensWith);
        // Of the results met here, only Missing, WrongPassword and Damaged come with a problem
        // text; Opened, Empty and NoHeader give an empty one.
        const bool told = !Vault::problem(opening, path).empty();
        QCOMPARE(told, opening != Opening::Opened && opening != Opening::Empty && opening != Opening::NoHeader);
    }

    // A second vault of the same file, here through a link, finds its lock held until the first goes.
    void oneWriterAtATime()
    {
        const QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("Cardrel.dat")).toStdString();
        const std::string link = dir.filePath(QStringLiteral("link.dat")).toStdString();
        makeFile(path, Kind::Ordinary);
        QVERIFY(QFile::link(QString::fromStdString(path), QString::fromStdString(link)));
        {
            Vault first(path);
            QCOMPARE(first.lock().state(), cardrel::WriterLock::State::Held);
            Vault second(link);
            // The link leads to the same file, so the second vault finds the lock that the first
            // one holds.
            QCOMPARE(second.lock().state(), cardrel::WriterLock::State::Busy);
        }
        // Both vaults were destroyed at the end of the block above, so the lock is free again.
        Vault later(link);
        QCOMPARE(later.lock().state(), cardrel::WriterLock::State::Held);
    }

    // What the user sees before the password of a file without a verifier is changed.
    void namesToConfirm_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("shown");
        // Worked example: the empty name is dropped, and the two names longer than nine characters
        // come first in list order, followed by bank and ninechars.
        QTest::newRow("names past nine characters first, then the others")
            << QStringList { "bank", "", "mail.example.com", "ninechars", "tenchars!!" }
            << QStringList { "mail.example.com", "tenchars!!", "bank", "ninechars" };
        QTest::newRow("five at most") << QStringList {
            "a long name 1", "a long name 2", "a long name 3", "a long name 4", "a long name 5", "a long name 6"
        } << QStringList { "a long name 1", "a long name 2", "a long name 3", "a long name 4", "a long name 5" };
        // CR and LF each become a blank, and a 41-character name is cut to 40 with byte 0x85 after
        // it; a name of exactly 40 stays whole.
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
        // The header item is not among the names shown in any row.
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
