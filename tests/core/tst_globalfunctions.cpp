#include "core/globalFunctions.h"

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
        QTest::newRow("root") << "/"
                              << "/";
    }
    void trailingSeparator()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(cardrel::trailingSeparator(path.toStdString())), expected);
    }
};

QTEST_GUILESS_MAIN(TestGlobalFunctions)
#include "tst_globalfunctions.moc"
