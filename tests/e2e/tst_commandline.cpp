/*
 * Runs the program and the tool with version and help arguments, with no display set and a
 * temporary folder as home. Each case checks for an empty standard error, exit code 0, the
 * expected first line and a final newline. Data rows pair a binary and its arguments with that
 * first line, and the test function builds the environment and runs each row through runProcess.
 */
#include "core/Version.h"
#include "support/ProcessRun.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

// The program and the tool answer --version and --help as built, without a display: neither opens
// a window or asks for a password to do so.
class TestCommandLine : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        // Built from the view's data and size, so the text ends exactly at its size.
        const QString version = QString::fromUtf8(cardrel::Version.data(), qsizetype(cardrel::Version.size()));
        const QString program = CARDREL_BINARY;
        const QString tool = CARDREL_TOOL;
        QTest::newRow("cardrel --version") << program << QStringList { "--version" } << "cardrel " + version;
        QTest::newRow("cardrel --help") << program << QStringList { "--help" } << "Usage: cardrel [OPTIONS]";
        QTest::newRow("cardrel -h") << program << QStringList { "-h" } << "Usage: cardrel [OPTIONS]";
        QTest::newRow("cardrel -v") << program << QStringList { "-v" } << "cardrel " + version;
        // A leading "/Hide" argument must not stop the version answer.
        QTest::newRow("cardrel, after another argument")
            << program << QStringList { "/Hide", "--version" } << "cardrel " + version;
        QTest::newRow("cardrel-tool --version") << tool << QStringList { "--version" } << "cardrel-tool " + version;
        QTest::newRow("cardrel-tool help add")
            << tool << QStringList { "help", "add" } << "Usage: cardrel-tool add [FILE] [OPTIONS]";
        QTest::newRow("cardrel-tool show --help")
            << tool << QStringList { "show", "--help" } << "Usage: cardrel-tool show [FILE] INDEX [OPTIONS]";
    }
    void answersWithoutADisplay()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        QVERIFY(m_home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM is removed as well, so nothing forces a platform on the programs.
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(name);
        // Every home and XDG folder points at the temporary directory, so any file the programs
        // look for there falls under it.
        for (const char *name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR" })
            environment.insert(name, m_home.path());
        const cardrel::ProcessRun run = cardrel::runProcess(
            program, arguments, {}, [&environment](QProcess &process) { process.setProcessEnvironment(environment); });
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // Section 0 is the text before the first newline.
        QCOMPARE(QString::fromUtf8(run.out).section('\n', 0, 0), firstLine);
        QVERIFY(run.out.endsWith('\n'));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
