/*
 * Builds a temporary folder once in initTestCase, holding a file, links, a link chain, a linked
 * folder, dangling links and a self-loop. It then checks that realDataFilePath resolves each name
 * to a canonical absolute path. It also checks that companionPath derives lock and temporary names
 * beside a data file.
 */
#include "core/DataFileNames.h"

#include <QtTest>

#include <unistd.h>

using cardrel::companionPath;
using cardrel::realDataFilePath;

// Every name of one data file leads to one path, and a link is followed even where it leads nowhere
// yet; the names of the files that belong to a data file fit in a folder however long its name.
class TestDataFileNames : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_real;

    // Gives the absolute path inside the temporary folder, the form realDataFilePath takes here.
    std::string path(const QString &relative) const { return m_dir.filePath(relative).toStdString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The temporary folder itself may lie behind a link.
        m_real = QFileInfo(m_dir.path()).canonicalFilePath();
        QVERIFY(QDir(m_dir.path()).mkpath("real/inner"));
        QVERIFY(QFile(m_dir.filePath("real/v.dat")).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(m_dir.filePath("real/v.dat"), m_dir.filePath("absolute.dat")));
        // A relative link target resolves against the link's own folder, not the working
        // directory.
        QCOMPARE(::symlink("real/v.dat", path("relative.dat").c_str()), 0);
        QCOMPARE(::symlink("relative.dat", path("chain.dat").c_str()), 0);
        QCOMPARE(::symlink("real", path("folder").c_str()), 0);
        // Inside real/inner, ../new.dat names real/new.dat, which is never created.
        QCOMPARE(::symlink("../new.dat", path("real/inner/dangling.dat").c_str()), 0);
        QCOMPARE(::symlink("missing/x.dat", path("nowhere.dat").c_str()), 0);
        // A link pointing to itself, which can never resolve.
        QCOMPARE(::symlink("loop.dat", path("loop.dat").c_str()), 0);
    }

    void everyNameLeadsToTheRealPath_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("real");
        QTest::newRow("the file itself") << "real/v.dat"
                                         << "real/v.dat";
        QTest::newRow("absolute link") << "absolute.dat"
                                       << "real/v.dat";
        QTest::newRow("relative link") << "relative.dat"
                                       << "real/v.dat";
        QTest::newRow("link to a link") << "chain.dat"
                                        << "real/v.dat";
        QTest::newRow("through a linked folder") << "folder/v.dat"
                                                 << "real/v.dat";
        QTest::newRow("dots") << "real/inner/../v.dat"
                              << "real/v.dat";
        // Only the folder link is resolved; the file name that does not exist yet is kept as
        // given.
        QTest::newRow("no file yet") << "folder/new.dat"
                                     << "real/new.dat";
        // folder/inner leads to real/inner, whose dangling link points up to real/new.dat.
        QTest::newRow("link to no file yet") << "folder/inner/dangling.dat"
                                             << "real/new.dat";
        // The link is followed even though its target folder, missing, does not exist.
        QTest::newRow("link into a missing folder") << "nowhere.dat"
                                                    << "missing/x.dat";
    }
    void everyNameLeadsToTheRealPath()
    {
        QFETCH(QString, given);
        QFETCH(QString, real);
        QCOMPARE(QString::fromStdString(realDataFilePath(path(given))), m_real + "/" + real);
    }

    void relativeNameBecomesAbsolute()
    {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const std::string real = realDataFilePath("relative.dat");
        // The working directory is restored before the comparison, so a failing QCOMPARE, which
        // returns at once, cannot leave later tests running in the temporary folder.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(QString::fromStdString(real), m_real + "/real/v.dat");
    }

    // A loop of links resolves to nothing better; opening the path then fails as it would have.
    void endlessLinkIsLeftToFail()
    {
        const std::string real = realDataFilePath(path("loop.dat"));
        QVERIFY(QString::fromStdString(real).endsWith("/loop.dat"));
    }

    void companionsFitAndDiffer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sibling");
        QTest::newRow("short") << "Cardrel.dat"
                               << "Cardrel.da";
        // 251 characters plus .dat make a 255-character name, the most the test lets any companion
        // name use; simply appending .lock would go past that limit.
        QTest::newRow("longest") << QString(251, u'n') + ".dat" << QString(251, u'n') + ".dax";
    }
    void companionsFitAndDiffer()
    {
        QFETCH(QString, name);
        QFETCH(QString, sibling);
        const std::string lock = companionPath("/data/" + name.toStdString(), "", ".lock");
        const std::string temporary = companionPath("/data/" + name.toStdString(), ".", ".cardrel-XXXXXX");
        for (const std::string &companion : { lock, temporary }) {
            const QFileInfo info(QString::fromStdString(companion));
            QCOMPARE(info.path(), QStringLiteral("/data"));
            // Each companion stays in the data file's folder with a name of at most 255
            // characters.
            QVERIFY(info.fileName().size() <= 255);
        }
        QVERIFY(lock.ends_with(".lock"));
        QVERIFY(temporary.ends_with(".cardrel-XXXXXX"));
        // Only names short enough to take the whole suffix are checked for the plain
        // name-plus-.lock form; longer names need only fit and end with the suffix.
        if (name.size() < 200)
            QCOMPARE(QString::fromStdString(lock), "/data/" + name + ".lock");
        // Names that differ only in their last characters, such as .dat and .dax, must still get
        // different companions.
        QVERIFY(lock != companionPath("/data/" + sibling.toStdString(), "", ".lock"));
        QVERIFY(temporary != companionPath("/data/" + sibling.toStdString(), ".", ".cardrel-XXXXXX"));
    }
};

QTEST_GUILESS_MAIN(TestDataFileNames)
#include "tst_datafilenames.moc"
