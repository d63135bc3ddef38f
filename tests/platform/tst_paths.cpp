/*
 * Tests Paths, which places the executable, the data file and the help file. The variants ending
 * in In and For take the folder, whether it can be written and the user's data folder as
 * arguments, so the rules are checked on made-up folders, while the argument-free calls are
 * checked against the running test binary.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace cardrel;

class TestPaths : public QObject {
    Q_OBJECT

private slots:
    void executableLocation()
    {
        const QFileInfo executable(Paths::executablePath());
        QVERIFY(executable.isExecutable());
        // The test binary's own name ties executablePath to this process.
        QCOMPARE(executable.fileName(), QStringLiteral("tst_paths"));
        QCOMPARE(executable.absolutePath(), Paths::executableFolder());
    }

    void dataFileBesideTheExecutable()
    {
        // The argument-free form places the data file beside the running executable.
        QCOMPARE(Paths::dataFilePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/Cardrel.dat"));
    }

    // Installed system-wide, the executable's folder cannot be written: the file goes to the user's
    // data folder instead, where the wizard can make it.
    void dataFileOfAnInstalledProgram_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("portable") << true << "/opt/cardrel/Cardrel.dat";
        QTest::newRow("installed") << false << "/home/zoe/.local/share/Orvantic/Cardrel/Cardrel.dat";
    }
    void dataFileOfAnInstalledProgram()
    {
        QFETCH(bool, writable);
        QFETCH(QString, expected);
        // The third argument is the user's data folder; the file moves under it, into a two-level
        // subfolder, only when the executable's folder cannot be written.
        QCOMPARE(Paths::dataFilePathFor("/opt/cardrel", writable, "/home/zoe/.local/share"), expected);
    }

    void helpFileBesideOrInstalled()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("bin") && QDir(root.path()).mkpath("share/cardrel"));
        const QString bin = root.filePath("bin");
        // With no help file in either place, the path beside the executable is returned.
        QCOMPARE(Paths::helpFilePathIn(bin), bin + "/cardrel.hlp");
        QFile installed(root.filePath("share/cardrel/cardrel.hlp"));
        QVERIFY(installed.open(QIODevice::WriteOnly));
        installed.close();
        // The installed copy under share/cardrel, next to bin, wins while nothing lies beside the
        // executable.
        QCOMPARE(Paths::helpFilePathIn(bin), root.filePath("share/cardrel/cardrel.hlp"));
        QFile beside(bin + "/cardrel.hlp");
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.close();
        // Once a copy lies beside the executable, it comes before the installed one.
        QCOMPARE(Paths::helpFilePathIn(bin), bin + "/cardrel.hlp");
    }

    void oneSeparatorBeforeTheName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder") << "/opt/cardrel"
                                << "/opt/cardrel/Cardrel.dat";
        QTest::newRow("folder with separator") << "/opt/cardrel/"
                                               << "/opt/cardrel/Cardrel.dat";
        // A root folder gives one slash before the name, never two.
        QTest::newRow("root") << "/"
                              << "/Cardrel.dat";
        QTest::newRow("blanks and accents")
            << QStringLiteral("/home/z\u00f6e/My Apps") << QStringLiteral("/home/z\u00f6e/My Apps/Cardrel.dat");
    }
    void oneSeparatorBeforeTheName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(Paths::dataFilePathIn(folder), expected);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
