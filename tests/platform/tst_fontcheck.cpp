/*
 * Tests FontCheck, which looks through given folders for a font file, registers it with the
 * application font database when its family is not already known, and releases only what it
 * registered itself. initTestCase builds three temporary folders once: one with a real copy of the
 * font in a nested subfolder under an upper-case name, one empty, and one holding a text file with
 * the font's file name. Each test compares the family list against the state recorded before any
 * check ran, so every case holds whether or not the machine already had the font.
 */
#include "platform/FontCheck.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace cardrel;

namespace {

// Debian's fonts-wine, which the set-up scripts install.
const QString WineTahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");

// A case-insensitive lookup in the family list, so it reports what the font database knows,
// whether installed on the machine or added by a check.
bool tahomaKnown()
{
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

} // namespace

// The machine may know Tahoma already (then the check adds nothing) or not; every case holds in both.
class TestFontCheck : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_withFont;
    QTemporaryDir m_empty;
    // Holds a file named like the font that is not one, so a match on the file name alone must not
    // count as found.
    QTemporaryDir m_impostor;
    // Taken after the folders are made and before any check runs; later comparisons go back to
    // this value.
    bool m_knownBefore = false;

private slots:
    void initTestCase()
    {
        // Without the source file none of the folders can be filled, so the whole class is skipped
        // rather than failed.
        if (!QFile::exists(WineTahoma))
            QSKIP("fonts-wine is not installed");
        QVERIFY(QDir(m_withFont.path()).mkpath(QStringLiteral("truetype/wine")));
        // For the check to find this copy it has to go into subfolders and match the name
        // regardless of case.
        QVERIFY(QFile::copy(WineTahoma, m_withFont.filePath(QStringLiteral("truetype/wine/TAHOMA.TTF"))));
        QFile notAFont(m_impostor.filePath(QStringLiteral("tahoma.ttf")));
        QVERIFY(notAFont.open(QIODevice::WriteOnly));
        notAFont.write("not a font");
        notAFont.close();
        m_knownBefore = tahomaKnown();
    }

    void fontFromTheFoldersAddedAndReleased()
    {
        // The empty folder comes first, so finding nothing in one folder must not stop the search
        // of the next.
        FontCheck check({ m_empty.path(), m_withFont.path() });
        check.check();
        QVERIFY(check.fontAdded());
        QVERIFY(tahomaKnown());
        check.release();
        QCOMPARE(tahomaKnown(), m_knownBefore);
        // fontAdded still reads true after release: it tells what the check found, not what is
        // registered now.
        QVERIFY(check.fontAdded());
    }

    void nothingFound_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty folder") << m_empty.path();
        QTest::newRow("file named tahoma.ttf that is no font") << m_impostor.path();
        QTest::newRow("missing folder") << m_empty.filePath(QStringLiteral("missing"));
    }
    void nothingFound()
    {
        QFETCH(QString, folder);
        FontCheck check({ folder });
        check.check();
        // With nothing found, fontAdded only follows whether the machine already knew the family.
        QCOMPARE(check.fontAdded(), m_knownBefore);
        QCOMPARE(tahomaKnown(), m_knownBefore);
        check.release();
        QCOMPARE(tahomaKnown(), m_knownBefore);
    }

    // A check that found Tahoma already there has nothing to release, even when it could have added it.
    void releaseOnlyWhatThisCheckAdded()
    {
        FontCheck first({ m_withFont.path() });
        first.check();
        // The second check sees the family already known from the first, so it registers nothing
        // of its own and releasing it must leave the first one's font in place.
        FontCheck second({ m_withFont.path() });
        second.check();
        QVERIFY(second.fontAdded());
        second.release();
        QVERIFY(tahomaKnown());
        first.release();
        QCOMPARE(tahomaKnown(), m_knownBefore);
    }

    void checkedTwiceReleasedOnce()
    {
        FontCheck check({ m_withFont.path() });
        check.check();
        // A second check must not register a second copy; one release brings the database back,
        // and a further release changes nothing.
        check.check();
        check.release();
        QCOMPARE(tahomaKnown(), m_knownBefore);
        check.release();
        QCOMPARE(tahomaKnown(), m_knownBefore);
    }

    void defaultFoldersReachDebianFonts()
    {
        const QStringList folders = FontCheck::defaultFontFolders();
        QVERIFY(folders.contains(QStringLiteral("/usr/share/fonts")));
        QVERIFY(folders.contains(QDir::homePath() + QStringLiteral("/.fonts")));
        QVERIFY(folders.contains(QStringLiteral("/usr/share/wine/fonts")));
    }
};

QTEST_MAIN(TestFontCheck)
#include "tst_fontcheck.moc"
