#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

using namespace cardrel;

class TestPaths : public QObject {
    Q_OBJECT

private slots:
    void executableLocation()
    {
        const QFileInfo executable(Paths::executablePath());
        QVERIFY(executable.isExecutable());
        QCOMPARE(executable.fileName(), QStringLiteral("tst_paths"));
        QCOMPARE(executable.absolutePath(), Paths::executableFolder());
    }

    void dataFileBesideTheExecutable()
    {
        QCOMPARE(Paths::dataFilePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/Cardrel.dat"));
    }

    void oneSeparatorBeforeTheName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder") << "/opt/cardrel"
                                << "/opt/cardrel/Cardrel.dat";
        QTest::newRow("folder with separator") << "/opt/cardrel/"
                                               << "/opt/cardrel/Cardrel.dat";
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
