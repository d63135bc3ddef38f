/*
 * Checks the bash completion script of cardrel-tool by running it in a real bash inside a folder
 * that holds two empty files and one subfolder. complete() sources the script, sets COMP_WORDS and
 * COMP_CWORD as bash does while completing, calls _cardrel_tool and returns the COMPREPLY entries
 * sorted. offers compares those entries with expected lists. commandsAreTheHelpsCommands compares
 * what is offered for an empty first word with the commands named in CommandLine::usage().
 */
#include "cli/CommandLine.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The script's path is built in through the CARDREL_COMPLETION macro.
const QString Script = QStringLiteral(CARDREL_COMPLETION);

} // namespace

// The bash completion of cardrel-tool, run by bash in a folder of the test's own.
class TestToolCompletion : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // What the completion offers for the words typed so far, the last one the word being typed.
    QStringList complete(const QStringList &words) const
    {
        QProcess bash;
        bash.setWorkingDirectory(m_dir.path());
        // bash gets the script as $1, cardrel-tool as $2 and the words after that. So COMP_WORDS
        // holds cardrel-tool and the words, and COMP_CWORD = $# - 2 points at the last word. For
        // the words list and "", $# = 4, so COMP_CWORD = 2, the empty word.
        bash.start(QStringLiteral("bash"),
            QStringList { "--norc", "--noprofile", "-c",
                "source \"$1\" && COMP_WORDS=(\"${@:2}\") && COMP_CWORD=$(($# - 2)) && _cardrel_tool "
                "&& printf '%s\\n' \"${COMPREPLY[@]}\"",
                "bash", Script, "cardrel-tool" }
                + words);
        // On failure this returns one entry holding bash's error output, so the comparison in the
        // test shows the cause instead of a bare mismatch.
        if (!bash.waitForFinished(30000) || bash.exitCode() != 0)
            return { "bash failed: " + QString::fromLocal8Bit(bash.readAllStandardError()) };
        // SkipEmptyParts drops the final line break and any empty entries, and sorting makes the
        // order of the offers irrelevant.
        QStringList offered = QString::fromLocal8Bit(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        offered.sort();
        return offered;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The folder's name holds a space, and the file rows expect it offered as a single entry
        // next to the two files.
        for (const char *name : { "Cardrel.dat", "records.csv" }) {
            QFile file(m_dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(m_dir.path()).mkdir("old files"));
    }

    void offers_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("offered");
        // A bare file argument offers every entry in the folder, the subfolder included.
        const QStringList files { "Cardrel.dat", "old files", "records.csv" };
        QTest::newRow("commands") << QStringList { "e" } << QStringList { "edit", "export" };
        QTest::newRow("the file") << QStringList { "list", "" } << files;
        QTest::newRow("part of the file") << QStringList { "rm", "C" } << QStringList { "Cardrel.dat" };
        // show takes one file; once it is given, a plain word gets no offers.
        QTest::newRow("no file after it") << QStringList { "show", "Cardrel.dat", "" } << QStringList();
        QTest::newRow("import's CSV") << QStringList { "import", "Cardrel.dat", "r" } << QStringList { "records.csv" };
        QTest::newRow("generate takes no file") << QStringList { "generate", "" } << QStringList();
        QTest::newRow("options of search") << QStringList { "search", "Cardrel.dat", "x",
            "--" } << QStringList { "--case-sensitive", "--file", "--help", "--json", "--name-only", "--whole" };
        QTest::newRow("options of edit") << QStringList { "edit", "--" }
                                         << QStringList { "--exclude-similar", "--file", "--generate", "--help",
                                                "--length", "--login", "--lower", "--name", "--notes", "--numeric",
                                                "--password-prompt", "--special", "--upper" };
        QTest::newRow("letters of show") << QStringList { "show", "-" }
                                         << QStringList { "--file", "--help", "--json", "--show-password", "-s" };
        QTest::newRow("letters of generate") << QStringList { "generate", "-" }
                                             << QStringList { "--exclude-similar", "--help", "--length", "--lower",
                                                    "--numeric", "--special", "--upper", "-L", "-U", "-l", "-n", "-s" };
        QTest::newRow("merge's other copy")
            << QStringList { "merge", "Cardrel.dat", "r" } << QStringList { "records.csv" };
        QTest::newRow("help of a command") << QStringList { "help", "s" } << QStringList { "seal", "search", "show" };
        QTest::newRow("help of one command only") << QStringList { "help", "show", "" } << QStringList();
        QTest::newRow("--file takes a file name")
            << QStringList { "list", "--file", "C" } << QStringList { "Cardrel.dat" };
        QTest::newRow("options of clip") << QStringList { "clip", "Cardrel.dat", "1", "--t" }
                                         << QStringList { "--timeout" };
        QTest::newRow("options of create") << QStringList { "create", "Cardrel.dat", "--" }
                                           << QStringList { "--file", "--force", "--help", "--sealed" };
        QTest::newRow("options of unseal")
            << QStringList { "unseal", "Cardrel.dat", "--" } << QStringList { "--file", "--help", "--yes" };
        QTest::newRow("options of info") << QStringList { "info", "--" }
                                         << QStringList { "--file", "--help", "--json" };
        QTest::newRow("the file to seal") << QStringList { "seal", "C" } << QStringList { "Cardrel.dat" };
        // The value after --name is free text, so nothing is offered for it.
        QTest::newRow("an option's text is not completed")
            << QStringList { "edit", "Cardrel.dat", "1", "--name", "" } << QStringList();
        QTest::newRow("an option's value is no argument")
            << QStringList { "clip", "--timeout", "5", "C" } << QStringList { "Cardrel.dat" };
        // bash splits --name=x at the = into three words, so these words stand for that typed
        // text.
        QTest::newRow("an option's value after =")
            << QStringList { "edit", "--name", "=", "x", "C" } << QStringList { "Cardrel.dat" };
        // After -- every word is an argument, so a leading dash no longer brings up options.
        QTest::newRow("no options after --") << QStringList { "show", "Cardrel.dat", "--", "-" } << QStringList();
    }
    void offers()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        QCOMPARE(complete(words), offered);
    }

    // Every command that the help names is completed, and nothing else.
    void commandsAreTheHelpsCommands()
    {
        // Matches each line of usage() that starts with two spaces, a lowercase word and a space,
        // and takes that word as a command name.
        static const QRegularExpression commandLine(
            QStringLiteral("^  ([a-z]+) "), QRegularExpression::MultilineOption);
        // --help and --version are completed like commands but do not appear in usage() in that
        // form.
        QStringList commands { "--help", "--version" };
        for (const QRegularExpressionMatch &match :
            commandLine.globalMatch(QString::fromStdString(cardrel::cli::CommandLine::usage())))
            commands.append(match.captured(1));
        // A command named on more than one line of usage() is offered only once.
        commands.removeDuplicates();
        commands.sort();
        QCOMPARE(complete({ "" }), commands);
    }
};

QTEST_GUILESS_MAIN(TestToolCompletion)
#include "tst_toolcompletion.moc"
