/*
 * Runs the built tool as a separate process and checks its exit codes, its output and the bytes of
 * the data file it leaves behind. The run helper sends standard input through a pipe and closes
 * it. The terminal tests instead use startOnTerminal, which puts a PseudoTerminal's slave end on
 * the tool's standard input. Those tests then poll showsPrompt until standard error ends with the
 * expected prompt, and only then type the answer through the master end. init clears the one
 * shared data file path before each test, so each test starts without a data file.
 */
#include "ToolTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

using namespace clitest;

namespace {

// A pseudo-terminal whose far end becomes the tool's standard input, as a user's terminal would.
class PseudoTerminal {
public:
    // Opens the master end without making it a controlling terminal, then grants and unlocks it
    // before opening the slave by name. If any step fails, m_slave stays -1 and isValid reports
    // false.
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;
    ~PseudoTerminal()
    {
        ::close(m_slave);
        ::close(m_master);
    }

    bool isValid() const { return m_slave >= 0; }
    int slave() const { return m_slave; }
    // Bytes written to the master arrive on the slave as if typed. Returns true only if a single
    // write took the whole text.
    bool type(const QByteArray &text) const { return ::write(m_master, text.data(), text.size()) == text.size(); }
    // Reads the line settings from the slave end, which the tool changes on its standard input.
    // The result is false while echo is off, and also when tcgetattr fails.
    bool echoes() const
    {
        termios settings {};
        return ::tcgetattr(m_slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }
    // Everything the terminal has shown so far.
    QByteArray screen() const
    {
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        QByteArray shown;
        char buffer[256];
        for (ssize_t got; (got = ::read(m_master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, got);
        return shown;
    }

private:
    // -1 marks an end that is not open; both ends start that way.
    int m_master = -1;
    int m_slave = -1;
};

} // namespace

class TestCardrelToolBinary : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_file;

    // An exitCode of -1 stands for a timeout or a crash, and then out is empty.
    struct Run {
        int exitCode;
        QByteArray out;
        QByteArray err;
    };

    // The whole input is written and the channel closed before waiting, so the tool meets end of
    // file after it. If the tool runs past 60 s or dies from a signal, only standard error is
    // kept.
    static Run run(const QStringList &arguments, const QByteArray &input)
    {
        QProcess process;
        process.start(CARDREL_TOOL, arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return { -1, {}, process.readAllStandardError() };
        return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
    }

    // Starts the tool with the pseudo-terminal as its standard input.
    static void startOnTerminal(QProcess &process, const PseudoTerminal &terminal, const QStringList &arguments)
    {
        const int slave = terminal.slave();
        // Runs in the child between fork and exec. setsid detaches the tool from the test runner's
        // session, and dup2 makes the slave its standard input. The descriptor is captured by
        // value because the lambda outlives this call.
        process.setChildProcessModifier([slave] {
            ::setsid();
            ::dup2(slave, STDIN_FILENO);
        });
        process.start(CARDREL_TOOL, arguments);
    }

    // Each poll appends what has newly arrived, so err keeps the whole transcript across QTRY
    // retries. The check passes only while the newest text is the prompt, so the second prompt
    // matches only after the first answer is accepted.
    static bool showsPrompt(QProcess &process, QByteArray &err, const QByteArray &prompt)
    {
        err += process.readAllStandardError();
        return err.endsWith(prompt);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("Cardrel.dat");
        QFile::remove(m_file);
    }

    void createAddListThroughPipes()
    {
        // A new file holds one RecordSize block. Each added record adds one more, so after one add
        // the size is 2 * RecordSize.
        QCOMPARE(run({ "create", m_file }, "pw\n").exitCode, 0);
        QCOMPARE(readBytes(m_file).size(), RecordSize);
        const Run added
            = run({ "add", m_file, "--name", "Caf\u00e9", "--login", "me", "--notes", "a\r\n\"b\"" }, "pw\n");
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(added.err, QByteArray());
        QCOMPARE(readBytes(m_file).size(), 2 * RecordSize);

        // The password ends in CR LF here, so a Windows-style line end on standard input must be
        // accepted too.
        const Run listed = run({ "list", m_file, "--json" }, "pw\r\n");
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.err, QByteArray());
        QCOMPARE(
            parsedArray(listed.out.toStdString()), QJsonArray { jsonRecord(1, "Caf\u00e9", "me", "", "a\r\n\"b\"") });
    }

    void failuresExitOneAndWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << vaultBytes(1, "other") << "Wrong access password";
        // The file is cut at RecordSize + 100 bytes, partway into the record after the first
        // block.
        QTest::newRow("short file") << vaultBytes(1, "pw").left(RecordSize + 100) << "Read beyond end of file";
    }
    void failuresExitOneAndWriteNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QVERIFY(writeBytes(m_file, file));
        // Exit code 1 with empty standard output and the file left byte for byte as before marks a
        // failed command.
        const Run added = run({ "add", m_file, "--name", "x" }, "pw\n");
        QCOMPARE(added.exitCode, 1);
        QCOMPARE(added.out, QByteArray());
        QVERIFY2(QString::fromUtf8(added.err).contains(message), added.err.constData());
        QCOMPARE(readBytes(m_file), file);
    }

    void usageErrorExitsTwo()
    {
        // Leaving out FILE is a usage error, so the exit code is 2 and not the 1 used for failed
        // commands.
        const Run result = run({ "list" }, "");
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("Usage: cardrel-tool list FILE"));
    }

    void fileWrittenElsewhereLists()
    {
        // The fixture's bytes are copied into the temporary directory so the test can use them
        // there.
        QVERIFY(writeBytes(m_file, readBytes(fixturePath())));
        const QByteArray password = QByteArray(FixturePassword) + '\n';
        const Run json = run({ "list", m_file, "--json" }, password);
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(parsedArray(json.out.toStdString()), fixtureRecords());
        const Run table = run({ "list", m_file }, password);
        QCOMPARE(table.exitCode, 0);
        QVERIFY2(QString::fromUtf8(table.out).contains(QStringLiteral("j\u00fcrgen.m\u00fcller")), table.out.data());
        // The table form must not show this text from the fixture.
        QVERIFY(!table.out.contains("Pa\"ss"));
    }

    void terminalAsksTwiceForANewPasswordAndHidesIt_data()
    {
        QTest::addColumn<QByteArray>("repeated");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("the same twice") << QByteArray("hunter2\n") << 0;
        // The first typing is always hunter2, so this row's second answer does not match it.
        QTest::newRow("two different") << QByteArray("hunter3\n") << 1;
    }
    void terminalAsksTwiceForANewPasswordAndHidesIt()
    {
        QFETCH(QByteArray, repeated);
        QFETCH(int, exitCode);
        PseudoTerminal terminal;
        QVERIFY(terminal.isValid());
        QProcess process;
        startOnTerminal(process, terminal, { "create", m_file });
        QByteArray err;
        // Waits until the tool prints the first prompt, and only then checks that echo is off.
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "New access password: "), 30000);
        QVERIFY(!terminal.echoes());
        QVERIFY(terminal.type("hunter2\n"));
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Repeat the new access password: "), 30000);
        QVERIFY(terminal.type(repeated));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), exitCode);

        // No typed password may appear among the characters the terminal shows, and echo must be
        // on again once the tool has finished.
        QVERIFY(!terminal.screen().contains("hunter"));
        QVERIFY(terminal.echoes());
        // A mismatch must create no file, and the "differ" message can arrive after the last poll,
        // so standard error is read once more.
        QCOMPARE(QFile::exists(m_file), exitCode == 0);
        if (exitCode == 0)
            QCOMPARE(run({ "list", m_file }, "hunter2\n").exitCode, 0);
        else
            QVERIFY(QString::fromUtf8(err + process.readAllStandardError()).contains("differ"));
    }

    // The tool seals at the cost measured on this machine: never less than 64 MiB of memory.
    void createSealedCalibratesTheCost()
    {
        QCOMPARE(run({ "create", m_file, "--sealed" }, "pw\n").exitCode, 0);
        // info runs with empty input, so reading the seal settings needs no password.
        const Run info = run({ "info", m_file, "--json" }, "");
        QCOMPARE(info.exitCode, 0);
        const QJsonObject seal = QJsonDocument::fromJson(info.out).object();
        QCOMPARE(seal.value("sealed"), QJsonValue(true));
        QVERIFY(seal.value("passes").toInt() >= 1);
        QVERIFY2(seal.value("memoryKiB").toInt() >= 64 * 1024, info.out.constData());
        QCOMPARE(run({ "add", m_file, "--name", "x" }, "pw\n").exitCode, 0);
        // Table rows right-align the index in five columns and put two spaces before the name.
        QVERIFY(run({ "list", m_file }, "pw\n").out.contains("    1  x"));
    }

    // On a terminal unseal says what it gives up and unseals only when "yes" is typed.
    void terminalConfirmsUnseal_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("yes") << QByteArray("yes\n") << 0;
        QTest::newRow("no") << QByteArray("no\n") << 1;
        // Only the full word "yes" counts as agreement; "y" alone leaves the file sealed.
        QTest::newRow("y alone") << QByteArray("y\n") << 1;
    }
    void terminalConfirmsUnseal()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, exitCode);
        const QByteArray ordinary = vaultBytes(1, "pw");
        // On success the unsealed file must equal the unsealed bytes exactly, not just decrypt
        // with the same password.
        const QByteArray sealed = sealedBytes(ordinary, "pw");
        QVERIFY(writeBytes(m_file, sealed));
        PseudoTerminal terminal;
        QVERIFY(terminal.isValid());
        QProcess process;
        startOnTerminal(process, terminal, { "unseal", m_file });
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Access password: "), 30000);
        QVERIFY(terminal.type("pw\n"));
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Type \"yes\" to unseal it: "), 30000);
        // The warning must be printed before the question is asked.
        QVERIFY(err.contains("does not stand up to a determined attacker who has a copy of the file"));
        QVERIFY(terminal.type(answer));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), exitCode);
        QCOMPARE(readBytes(m_file), exitCode == 0 ? ordinary : sealed);
    }

    void terminalEchoComesBackWhenBrokenOff()
    {
        QVERIFY(writeBytes(m_file, vaultBytes(1, "pw")));
        PseudoTerminal terminal;
        QVERIFY(terminal.isValid());
        QProcess process;
        startOnTerminal(process, terminal, { "list", m_file });
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Access password: "), 30000);
        QVERIFY(!terminal.echoes());
        // SIGTERM arrives while the tool has echo turned off at the prompt. QProcess reports death
        // by a signal as CrashExit, and echo must still be restored afterwards.
        process.terminate();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QVERIFY(terminal.echoes());
    }

    // Two tools adding at the same moment: each waits for the other's save, and no record is lost.
    void racingWritersLoseNothing()
    {
        QCOMPARE(run({ "create", m_file }, "pw\n").exitCode, 0);
        constexpr int Rounds = 15;
        // Each thread uses its own QProcess objects and makes no test assertions, because QtTest
        // checks belong on the test's own thread. Exit codes are not checked here; only the final
        // count of 2 * Rounds = 30 records proves that no save overwrote another.
        const auto writer = [this](const QString &prefix) {
            for (int i = 0; i < Rounds; ++i) {
                QProcess add;
                add.start(CARDREL_TOOL, { "add", m_file, "--name", prefix + QString::number(i) });
                add.write("pw\n");
                add.closeWriteChannel();
                add.waitForFinished(60000);
            }
        };
        std::thread first(writer, QStringLiteral("first "));
        std::thread second(writer, QStringLiteral("second "));
        first.join();
        second.join();
        const Run listed = run({ "list", m_file, "--json" }, "pw\n");
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(listed.out).array().size(), 2 * Rounds);
    }

    // Under a file-size limit the save fails with its cause; the tool is not killed part way, the old
    // file stays whole and no temporary file is left behind.
    void fileSizeLimitIsAnErrorNotAKill()
    {
        QVERIFY(writeBytes(m_file, vaultBytes(1, "pw")));
        const QByteArray before = readBytes(m_file);
        QProcess add;
        // Runs in the child only, so the limit binds the tool and not the test process.
        add.setChildProcessModifier([] {
            // Soft and hard limits are both 3000 bytes, so a save that grows the file past that
            // fails. An exit with NormalExit and code 1 shows that the tool reported the failure
            // and was not ended by the signal the kernel sends at this limit.
            const rlimit limit { 3000, 3000 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        add.start(CARDREL_TOOL, { "add", m_file, "--name", "too much" });
        add.write("pw\n");
        add.closeWriteChannel();
        QVERIFY(add.waitForFinished(60000));
        QCOMPARE(add.exitStatus(), QProcess::NormalExit);
        QCOMPARE(add.exitCode(), 1);
        QVERIFY2(add.readAllStandardError().contains(std::strerror(EFBIG)), "the cause is not named");
        QCOMPARE(readBytes(m_file), before);
        // The lock file may remain. Any other entry besides the data file would be a leftover
        // temporary file.
        QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll("Cardrel.dat.lock");
        QCOMPARE(left, QStringList { "Cardrel.dat" });
    }

    // A data file whose name is as long as a name can be is saved too.
    void longestFileNameSaves()
    {
        // 251 characters plus ".dat" make a 255-character name, the usual limit for one path
        // component on Linux file systems.
        const QString longName = m_dir.filePath(QString(251, u'n') + ".dat");
        QCOMPARE(run({ "create", longName }, "pw\n").exitCode, 0);
        QCOMPARE(run({ "add", longName, "--name", "x" }, "pw\n").exitCode, 0);
        QCOMPARE(run({ "list", longName }, "pw\n").exitCode, 0);
        // init only removes Cardrel.dat, so this file must be deleted here.
        QFile::remove(longName);
    }
};

// Builds main with a QCoreApplication and no GUI, and runs each private slot as a test.
QTEST_GUILESS_MAIN(TestCardrelToolBinary)
#include "tst_cardreltoolbinary.moc"
