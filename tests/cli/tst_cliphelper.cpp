/*
 * Checks cardrel::cli::ClipHelper::locate by laying out empty files under a temporary root and
 * asking where the helper is for a given tool folder. The rows cover the build tree, an installed
 * layout, a helper present in both places, and no helper at all.
 */
#include "cli/ClipHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where the tool looks for its clipboard helper: beside itself in the build tree, else where the
// install puts it.
class TestClipHelper : public QObject {
    Q_OBJECT
private slots:
    void helperIsLocatedBesideTheToolElseInstalled_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("toolFolder");
        QTest::addColumn<QString>("helper");
        QTest::newRow("build tree") << QStringList { "build/cardrel-tool", "build/cardrel-clip" } << "build"
                                    << "build/cardrel-clip";
        QTest::newRow("installed") << QStringList { "usr/bin/cardrel-tool", "usr/libexec/cardrel/cardrel-clip" }
                                   << "usr/bin"
                                   << "usr/libexec/cardrel/cardrel-clip";
        QTest::newRow("one beside comes first")
            << QStringList { "usr/bin/cardrel-tool", "usr/bin/cardrel-clip", "usr/libexec/cardrel/cardrel-clip" }
            << "usr/bin"
            << "usr/bin/cardrel-clip";
        // The place it should be is what the message about a missing helper names.
        QTest::newRow("missing") << QStringList { "usr/bin/cardrel-tool" } << "usr/bin"
                                 << "usr/libexec/cardrel/cardrel-clip";
    }
    void helperIsLocatedBesideTheToolElseInstalled()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, toolFolder);
        QFETCH(QString, helper);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // mkpath makes each parent folder, and opening for writing creates an empty file, which is
        // enough for locate to find.
        for (const QString &file : files) {
            QVERIFY(QDir(root.path()).mkpath(QFileInfo(file).path()));
            QFile created(root.filePath(file));
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        // locate receives the tool's folder, not the tool's own path. The result is compared as a
        // full path under the temporary root.
        const std::filesystem::path located = cardrel::cli::ClipHelper::locate(root.filePath(toolFolder).toStdString());
        QCOMPARE(QString::fromStdString(located.string()), root.filePath(helper));
    }
};

QTEST_GUILESS_MAIN(TestClipHelper)
#include "tst_cliphelper.moc"
