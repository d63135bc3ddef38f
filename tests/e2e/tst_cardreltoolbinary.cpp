/*
 * Runs the built command-line tool as a separate process and checks its exit codes, its messages
 * and the bytes it leaves in the data file. Plain runs feed standard input through pipes via run
 * or runAsOrdinaryUser. Terminal runs start the tool with startOnTerminal, wait for each prompt on
 * standard error with showsPrompt, and type replies into the PseudoTerminal's master end. Every
 * test shares one temporary folder, and init clears the data file and its lock before each test.
 * Tests that create other files remove them, because later tests compare the folder's whole
 * listing.
 */
#include "cli/ToolTestSupport.h"
#include "support/ProcessRun.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace clitest;

namespace {

// A pseudo-terminal whose far end becomes the tool's standard input, as a user's terminal would.
class PseudoTerminal {
public:
    // The master is opened with O_NOCTTY so that it never becomes the test's controlling terminal.
    // The slave is opened only if grantpt and unlockpt succeed; otherwise m_slave stays -1.
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    // Copying is forbidden because the destructor closes both descriptors, and a copy would close
    // them a second time.
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;
    // When opening failed, the descriptors are -1; close then only returns an error.
    ~PseudoTerminal()
    {
        ::close(m_slave);
        ::close(m_master);
    }

    // Checking the slave is enough, because it is opened only after every step on the master has
    // succeeded.
    bool isValid() const { return m_slave >= 0; }
    int slave() const { return m_slave; }
    // Bytes written to the master reach the tool as typed input on the slave. A short write counts
    // as a failure.
    bool type(const QByteArray &text) const { return ::write(m_master, text.data(), text.size()) == text.size(); }
    // Reads the local flags the tool has left on the slave. A clear ECHO flag means typed
    // characters are not sent back to the screen.
    bool echoes() const
    {
        termios settings {};
        return ::tcgetattr(m_slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }
    // Everything the terminal has shown so far.
    QByteArray screen() const
    {
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        // The master was switched to non-blocking just above, so the loop ends once the buffer is
        // drained instead of waiting for more output. The flag stays set on the descriptor
        // afterwards.
        QByteArray shown;
        char buffer[256];
        // Stops at the first read that returns zero or less: either nothing more is buffered, or
        // the read failed.
        for (ssize_t got; (got = ::read(m_master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, got);
        return shown;
    }

private:
    // -1 marks a descriptor that was never opened; isValid and the destructor rely on this.
    int m_master = -1;
    int m_slave = -1;
};

} // namespace

// Each test uses m_file inside the shared folder m_dir; the helpers below choose how the tool is
// started.
class TestCardrelToolBinary : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so it spans every test; it is removed when the object is
    // destroyed.
    QTemporaryDir m_dir;
    // Set again by init before each test, always to the same path inside m_dir.
    QString m_file;

    using Run = cardrel::ProcessRun;

    // Runs the tool as the current user, with input on standard input. The returned Run is read
    // below through exitCode, out and err.
    static Run run(const QStringList &arguments, const QByteArray &input)
    {
        return cardrel::runProcess(CARDREL_TOOL, arguments, input);
    }

    // Runs the tool as a user who is not root: tests run as root, who may write any file, so root
    // drops to "nobody" for it; the test folder is opened to that user.
    Run runAsOrdinaryUser(const QStringList &arguments, const QByteArray &input,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        const QString &tool = CARDREL_TOOL)
    {
        // The folder is opened on every call so that the dropped user can create the lock file and
        // any other files beside the data file. On failure, the exit code -1 matches no exit code
        // a test expects.
        if (::chmod(QFile::encodeName(m_dir.path()).constData(), 0777) != 0)
            return { -1, {}, "the test folder could not be opened to an ordinary user" };
        // The environment is captured by reference; it is used only while runProcess sets up the
        // process, before this call returns.
        return cardrel::runProcess(tool, arguments, input, [&environment](QProcess &process) {
            process.setProcessEnvironment(environment);
            // Runs in the child after fork and before exec. Groups and gid must be dropped before
            // setuid, because afterwards the process may no longer change them. If any step fails,
            // the child exits with 127 instead of running the tool as root. A caller that is not
            // root is left unchanged.
            process.setChildProcessModifier([] {
                if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                    ::_exit(127);
            });
        });
    }

    // Hands the data file to the ordinary user of runAsOrdinaryUser, with the given permissions.
    bool giveToOrdinaryUser(const QString &path, mode_t mode) const
    {
        const QByteArray name = QFile::encodeName(path);
        // When the caller is not root, chown is skipped: the file already belongs to the user who
        // will run the tool. The ids match those set in the child by runAsOrdinaryUser.
        const bool given = ::geteuid() != 0 || ::chown(name.constData(), 65534, 65534) == 0;
        // Callers pass 0600 for a file the user may read and write, and 0400 for one it may only
        // read.
        return given && ::chmod(name.constData(), mode) == 0;
    }

    // Starts the tool with the pseudo-terminal as its standard input.
    static void startOnTerminal(QProcess &process, const PseudoTerminal &terminal, const QStringList &arguments)
    {
        // The descriptor is captured by value, because the lambda runs in the forked child.
        const int slave = terminal.slave();
        // setsid detaches the child from the test's session, and dup2 makes the slave its standard
        // input. Standard output and standard error stay on QProcess's pipes, which is why prompts
        // are read from standard error.
        process.setChildProcessModifier([slave] {
            ::setsid();
            ::dup2(slave, STDIN_FILENO);
        });
        // Must come after setChildProcessModifier, since the modifier is applied when the process
        // is started.
        process.start(CARDREL_TOOL, arguments);
    }

    // Appends to err on every call, so a prompt that arrives in pieces is still found. Each
    // earlier prompt stays in err, and endsWith matches only text that has nothing after it,
    // meaning the tool is waiting for input. QTRY_VERIFY_WITH_TIMEOUT calls this repeatedly until
    // it holds.
    static bool showsPrompt(QProcess &process, QByteArray &err, const QByteArray &prompt)
    {
        err += process.readAllStandardError();
        return err.endsWith(prompt);
    }

private slots:
    // Runs before every test function and every data row, so each one starts with neither the data
    // file nor its lock.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("Cardrel.dat");
        QFile::remove(m_file);
        QFile::remove(m_file + ".lock");
    }

    void createAddListThroughPipes()
    {
        QCOMPARE(run({ "create", m_file }, "pw\n").exitCode, 0);
        // A freshly created file is exactly one record long.
        QCOMPARE(readBytes(m_file).size(), RecordSize);
        // The record's password is the line after the access password.
        const Run added = run({ "add", m_file, "--name", "Caf\u00e9", "--login", "me", "-p", "--notes", "a\r\n\"b\"" },
            "pw\ns\u00e9cret\n");
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(added.err, QByteArray());
        // Each added record grows the file by exactly RecordSize.
        QCOMPARE(readBytes(m_file).size(), 2 * RecordSize);
        // -g generates the password, so only the access password is read from input.
        const Run generated = run({ "add", m_file, "--name", "made", "-g" }, "pw\n");
        QCOMPARE(generated.exitCode, 0);
        QCOMPARE(generated.err, QByteArray());

        // A CR LF line ending on the password must be accepted as well.
        const Run listed = run({ "list", m_file, "--json" }, "pw\r\n");
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.err, QByteArray());
        const QJsonArray records = parsedArray(listed.out.toStdString());
        QCOMPARE(records.size(), 2);
        // The fields come back exactly as they were given: the non-ASCII letters, and the CR LF
        // and quotes in the notes.
        QCOMPARE(records[0], jsonRecord(1, "Caf\u00e9", "me", "s\u00e9cret", "a\r\n\"b\""));
        // The generated password is 20 characters long.
        QCOMPARE(records[1].toObject()["password"].toString().size(), 20);
    }

    void failuresExitOneAndWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << vaultBytes(1, "other") << "Wrong access password";
        // Cutting the file 100 bytes into its second record leaves a size that is not a multiple
        // of RecordSize.
        QTest::newRow("short file") << vaultBytes(1, "pw").left(RecordSize + 100)
                                    << "is not a Cardrel data file: its size is not a whole number of records";
    }
    void failuresExitOneAndWriteNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QVERIFY(writeBytes(m_file, file));
        const Run added = run({ "add", m_file, "--name", "x" }, "pw\n");
        QCOMPARE(added.exitCode, 1);
        QCOMPARE(added.out, QByteArray());
        QVERIFY2(QString::fromUtf8(added.err).contains(message), added.err.constData());
        // Failure leaves the file byte for byte as it was written.
        QCOMPARE(readBytes(m_file), file);
    }

    void usageErrorExitsTwo()
    {
        // Two file arguments after list are a usage error, which exits with 2 rather than 1.
        const Run result = run({ "list", "f", "g" }, "");
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("Usage: cardrel-tool list [FILE] [OPTIONS]"));
    }

    // Without FILE the tool finds the program's own data file for this user, by the program's rule:
    // the tool is installed where no user may write, so the file is in the user's data folder.
    void programsOwnFileWithoutFile()
    {
        const QString bin = m_dir.filePath("bin");
        const QString tool = bin + "/cardrel-tool";
        QVERIFY(QDir().mkpath(bin) && QFile::copy(CARDREL_TOOL, tool));
        // 0555 leaves the tool's folder writable by no user, which per the comment above sends the
        // tool to the user's data folder.
        QVERIFY(::chmod(QFile::encodeName(bin).constData(), 0555) == 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed so that a value set where the tests run cannot choose the file.
        environment.remove("CARDREL_FILE");
        environment.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        const QString file = m_dir.filePath("data/Orvantic/Cardrel/Cardrel.dat");

        // Before the program's first run: the message names the file, and no folder is made for it.
        const Run before = runAsOrdinaryUser({ "list" }, "pw\n", environment, tool);
        QCOMPARE(before.exitCode, 1);
        QVERIFY2(before.err.contains(QFile::encodeName(file) + ": The file you are trying to open does not exist."),
            before.err.constData());
        QVERIFY2(before.err.contains("the program's own data file was used"), before.err.constData());
        // The failed lookup must not create the data folder.
        QVERIFY(!QFile::exists(m_dir.filePath("data")));

        // After it.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(writeBytes(file, vaultBytes(2, "pw")) && giveToOrdinaryUser(file, 0600));
        const Run listed = runAsOrdinaryUser({ "list" }, "pw\n", environment, tool);
        QCOMPARE(listed.exitCode, 0);
        QVERIFY2(listed.out.contains("site 2"), listed.err.constData());
        const Run shown = runAsOrdinaryUser({ "show", "2" }, "pw\n", environment, tool);
        QCOMPARE(shown.exitCode, 0);
        QVERIFY2(shown.out.contains("site 2"), shown.err.constData());
        // Write permission is restored first; without it, an ordinary user cannot delete the
        // copied tool from the folder.
        QVERIFY(::chmod(QFile::encodeName(bin).constData(), 0755) == 0);
        QVERIFY(QDir(bin).removeRecursively() && QDir(m_dir.filePath("data")).removeRecursively());
    }

    void fileWrittenElsewhereLists()
    {
        QVERIFY(writeBytes(m_file, readBytes(fixturePath())));
        const QByteArray password = QByteArray(FixturePassword) + '\n';
        const Run json = run({ "list", m_file, "--json" }, password);
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(parsedArray(json.out.toStdString()), fixtureRecords());
        const Run table = run({ "list", m_file }, password);
        QCOMPARE(table.exitCode, 0);
        QVERIFY2(QString::fromUtf8(table.out).contains(QStringLiteral("j\u00fcrgen.m\u00fcller")), table.out.data());
        // The plain table must not contain this text.
        QVERIFY(!table.out.contains("Pa\"ss"));
    }

    // A new access password, and a record's password with -p, are typed twice and never shown.
    void terminalAsksTwiceAndHides_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("prompt");
        QTest::addColumn<QByteArray>("repeated");
        QTest::addColumn<int>("exitCode");
        const QStringList create { "create" };
        const QStringList add { "add", "--name", "n", "-p" };
        QTest::newRow("create, the same twice")
            << create << QByteArray("new access password: ") << QByteArray("hunter2\n") << 0;
        QTest::newRow("create, two different")
            << create << QByteArray("new access password: ") << QByteArray("hunter3\n") << 1;
        QTest::newRow("add -p, the same twice")
            << add << QByteArray("record password: ") << QByteArray("hunter2\n") << 0;
        QTest::newRow("add -p, two different")
            << add << QByteArray("record password: ") << QByteArray("hunter3\n") << 1;
    }
    void terminalAsksTwiceAndHides()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, prompt);
        QFETCH(QByteArray, repeated);
        QFETCH(int, exitCode);
        // add needs an existing file, so one record under "pw" is written first; create starts
        // with no file.
        const bool adds = arguments.first() == "add";
        if (adds)
            QVERIFY(writeBytes(m_file, vaultBytes(1, "pw")));
        const QByteArray before = readBytes(m_file);
        // The file goes right after the command word, before any options.
        arguments.insert(1, m_file);
        PseudoTerminal terminal;
        QVERIFY(terminal.isValid());
        QProcess process;
        startOnTerminal(process, terminal, arguments);
        QByteArray err;
        if (adds) {
            QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Access password: "), 30000);
            QVERIFY(terminal.type("pw\n"));
        }
        // The first prompt is the given one with its first letter capitalised, for example "new
        // access password: " becomes "New access password: ".
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, prompt.left(1).toUpper() + prompt.mid(1)), 30000);
        // Echo must be off while the tool waits for the password.
        QVERIFY(!terminal.echoes());
        QVERIFY(terminal.type("hunter2\n"));
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Repeat the " + prompt), 30000);
        QVERIFY(terminal.type(repeated));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), exitCode);

        // The master sees only what the terminal showed, and the tool's own output goes to pipes.
        // Any "hunter" here would therefore mean a typed password was echoed.
        QVERIFY(!terminal.screen().contains("hunter"));
        // Once the tool has exited, echo must be back on.
        QVERIFY(terminal.echoes());
        if (exitCode != 0) {
            // Adds what was written to standard error after the last prompt, where the mismatch
            // message appears.
            QVERIFY(QString::fromUtf8(err + process.readAllStandardError()).contains("differ"));
            QCOMPARE(readBytes(m_file), before);
        } else if (adds) {
            // The newly added record is the last one, and its password is the one typed twice.
            QCOMPARE(fileRecords(m_file, "pw").value().back().password, std::string("hunter2"));
        } else {
            // Listing with the new access password proves create stored the password typed twice.
            QCOMPARE(run({ "list", m_file }, "hunter2\n").exitCode, 0);
        }
    }

    // A file without a check of the whole password: the names as the typed password reads them, and
    // an answer typed in the open, before anything is re-keyed.
    void passwdOnAnUncheckedFileAsksOnTheTerminal_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("mistyped after the ninth character, no") << QByteArray("Tr0ub4dor &4\n") << QByteArray("n\n");
        QTest::newRow("right, yes") << QByteArray(FixturePassword) + '\n' << QByteArray("y\n");
    }
    void passwdOnAnUncheckedFileAsksOnTheTerminal()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, answer);
        const QByteArray before = readBytes(fixturePath());
        QVERIFY(writeBytes(m_file, before));
        PseudoTerminal terminal;
        QVERIFY(terminal.isValid());
        QProcess process;
        startOnTerminal(process, terminal, { "passwd", m_file });
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Access password: "), 30000);
        QVERIFY(terminal.type(password));
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Do these names look right? [y/N] "), 30000);
        // Echo stays on for the yes/no answer, unlike for a password.
        QVERIFY(terminal.echoes());
        // Its first 40 characters: a longer name is cut.
        const QByteArray name = "  https://www.example.com/login?next=\"home\xE2\x80\xA6\n";
        // This name is shown only when the right password was typed.
        QCOMPARE(err.contains(name), answer == "y\n");
        QVERIFY(terminal.type(answer));
        if (answer == "y\n") {
            QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "New access password: "), 30000);
            QVERIFY(terminal.type("new one\n"));
            QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Repeat the new access password: "), 30000);
            QVERIFY(terminal.type("new one\n"));
        }
        QVERIFY(process.waitForFinished(60000));
        // Declining exits with 1; the else branch below checks the file is untouched.
        QCOMPARE(process.exitCode(), answer == "y\n" ? 0 : 1);
        if (answer == "y\n") {
            const Run listed = run({ "list", m_file, "--json" }, "new one\n");
            QCOMPARE(parsedArray(listed.out.toStdString()), fixtureRecords());
        } else {
            QCOMPARE(readBytes(m_file), before);
        }
    }

    // The tool seals at the cost measured on this machine: never less than 64 MiB of memory.
    void createSealedCalibratesTheCost()
    {
        QCOMPARE(run({ "create", m_file, "--sealed" }, "pw\n").exitCode, 0);
        const Run info = run({ "info", m_file, "--json" }, "");
        QCOMPARE(info.exitCode, 0);
        const QJsonObject seal = QJsonDocument::fromJson(info.out).object();
        QCOMPARE(seal.value("sealed"), QJsonValue(true));
        // The sealing cost recorded in the file must be at least one pass and at least 64 × 1024
        // KiB.
        QVERIFY(seal.value("passes").toInt() >= 1);
        QVERIFY2(seal.value("memoryKiB").toInt() >= 64 * 1024, info.out.constData());
        QCOMPARE(run({ "add", m_file, "--name", "x" }, "pw\n").exitCode, 0);
        // The sealed file must still accept an add and list the new record, numbered 1.
        QVERIFY(run({ "list", m_file }, "pw\n").out.contains("    1  x"));
    }

    // On a terminal unseal says what it gives up and unseals only when "yes" is typed.
    void terminalConfirmsUnseal_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("yes") << QByteArray("yes\n") << 0;
        QTest::newRow("no") << QByteArray("no\n") << 1;
        // Only the whole word counts; a bare "y" is refused.
        QTest::newRow("y alone") << QByteArray("y\n") << 1;
    }
    void terminalConfirmsUnseal()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, exitCode);
        const QByteArray ordinary = vaultBytes(1, "pw");
        // Unsealing must turn the sealed bytes back into exactly the unsealed file's bytes.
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
        // Before asking, the tool must print its warning about what unsealing gives up.
        QVERIFY(err.contains("does not stand up to a determined attacker who has a copy of the file"));
        QVERIFY(terminal.type(answer));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), exitCode);
        QCOMPARE(readBytes(m_file), exitCode == 0 ? ordinary : sealed);
    }

    // A sealed conflict copy under another password: the file's password is tried on it first, then
    // the copy's own is asked for by name, unseen.
    void mergeAsksForTheCopysOwnPassword()
    {
        // Elsewhere: later tests expect nothing in the folder but the data file.
        const QTemporaryDir elsewhere;
        // The copy's name must appear in the prompt and in the notes heading checked below.
        const QString copy = elsewhere.filePath("Cardrel (conflict copy).dat");
        QVERIFY(writeBytes(m_file, vaultBytes({ { "bank", "me", "pin", "" } }, "pw")));
        // The copy changes the bank record's password and adds a shop record, all under the
        // password "other".
        QVERIFY(writeBytes(copy,
            sealedBytes(
                vaultBytes({ { "bank", "me", "new pin", "" }, { "shop", "you", "shh", "" } }, "other"), "other")));
        PseudoTerminal terminal;
        QVERIFY(terminal.isValid());
        QProcess process;
        startOnTerminal(process, terminal, { "merge", m_file, copy });
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Access password: "), 30000);
        QVERIFY(terminal.type("pw\n"));
        QTRY_VERIFY_WITH_TIMEOUT(showsPrompt(process, err, "Access password of " + copy.toUtf8() + ": "), 30000);
        QVERIFY(!terminal.echoes());
        QVERIFY(terminal.type("other\n"));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        // The copy's password must not appear on the screen either.
        QVERIFY(!terminal.screen().contains("other"));
        const std::string heading
            = "Merged from Cardrel (conflict copy).dat on " + QDate::currentDate().toString(Qt::ISODate).toStdString();
        QVERIFY(process.readAllStandardOutput().toStdString().ends_with(
            ". Record 2 shares name and login with a record already there; its notes begin with \"" + heading
            + "\".\n"));
        // The existing record stays first. The conflicting copy follows it, with the heading as
        // its notes, and the new record is added at the end.
        const std::vector<cardrel::RecordFields> merged { { "bank", "me", "pin", "" },
            { "bank", "me", "new pin", heading }, { "shop", "you", "shh", "" } };
        QVERIFY(fileRecords(m_file, "pw") == merged);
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
        // terminate sends SIGTERM while the tool waits for a password with echo off.
        process.terminate();
        QVERIFY(process.waitForFinished(60000));
        // CrashExit shows the tool died from the signal rather than exiting on its own.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        // Even so, echo must have been restored before the tool died.
        QVERIFY(terminal.echoes());
    }

    // Two tools adding at the same moment, through one name of the file or through two: each waits
    // for the other's save, and no record is lost.
    void racingWritersLoseNothing_data()
    {
        QTest::addColumn<QString>("secondName");
        QTest::newRow("one path") << "Cardrel.dat";
        QTest::newRow("a link and the file") << "link.dat";
        QTest::newRow("through a linked folder") << "folder/Cardrel.dat";
    }
    void racingWritersLoseNothing()
    {
        QFETCH(QString, secondName);
        // The folder link points at m_dir itself, so "folder/Cardrel.dat" names the same file
        // through another directory. Both links are made for every row and removed at the end.
        QVERIFY(QFile::link(m_dir.path(), m_dir.filePath("folder")));
        QVERIFY(QFile::link(m_file, m_dir.filePath("link.dat")));
        QCOMPARE(run({ "create", m_file }, "pw\n").exitCode, 0);
        constexpr int Rounds = 15;
        // Each round is a separate process. Closing the write channel after the password gives the
        // tool end of input. Failed rounds are not checked one by one: the final count of 2 × 15 =
        // 30 records catches any lost save.
        const auto writer = [this](const QString &file, const QString &prefix) {
            for (int i = 0; i < Rounds; ++i) {
                QProcess add;
                add.start(CARDREL_TOOL, { "add", file, "--name", prefix + QString::number(i) });
                add.write("pw\n");
                add.closeWriteChannel();
                add.waitForFinished(60000);
            }
        };
        // Each thread builds its own QProcess objects, so the two writers share no Qt object.
        std::thread first(writer, m_file, QStringLiteral("first "));
        std::thread second(writer, m_dir.filePath(secondName), QStringLiteral("second "));
        first.join();
        second.join();
        const Run listed = run({ "list", m_file, "--json" }, "pw\n");
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(listed.out).array().size(), 2 * Rounds);
        // The link must still be a link, so saving must not have replaced it with a plain file.
        QVERIFY(QFileInfo(m_dir.filePath("link.dat")).isSymLink());
        QVERIFY(QFile::remove(m_dir.filePath("link.dat")) && QFile::remove(m_dir.filePath("folder")));
    }

    // An ordinary user reads a file made read-only without taking a lock; a writing command says the
    // file is read-only before a password is asked, and writes nothing.
    void ordinaryUserReadsAFileItMayNotWrite_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // The whole message is compared exactly, including the prefix and the file path.
        const QByteArray readOnly = "cardrel-tool: " + QFile::encodeName(m_dir.filePath("Cardrel.dat"))
            + " is read-only; nothing was written.\n";
        QTest::newRow("list") << QStringList { "list" } << 0 << QByteArray();
        QTest::newRow("show") << QStringList { "show", "1" } << 0 << QByteArray();
        QTest::newRow("export") << QStringList { "export" } << 0 << QByteArray();
        QTest::newRow("search") << QStringList { "search", "site" } << 0 << QByteArray();
        QTest::newRow("add") << QStringList { "add", "--name", "x" } << 1 << readOnly;
        QTest::newRow("rm") << QStringList { "rm", "1" } << 1 << readOnly;
        QTest::newRow("passwd") << QStringList { "passwd" } << 1 << readOnly;
        QTest::newRow("create --force") << QStringList { "create", "--force" } << 1 << readOnly;
    }
    void ordinaryUserReadsAFileItMayNotWrite()
    {
        QFETCH(QStringList, command);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        QVERIFY(writeBytes(m_file, vaultBytes(1, "pw")));
        const QByteArray before = readBytes(m_file);
        // 0400 lets the owner read the file but not write it.
        QVERIFY(giveToOrdinaryUser(m_file, 0400));
        command.insert(1, m_file);
        // Two input lines, so that commands asking for a second password are not starved of input.
        const Run result = runAsOrdinaryUser(command, "pw\nnew\n");
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.err, message);
        // Standard output is empty exactly when the command fails.
        QCOMPARE(result.out.isEmpty(), exitCode != 0);
        QCOMPARE(readBytes(m_file), before);
        // The folder must hold only the data file: readers leave no lock file behind, and refused
        // writers leave nothing either.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Cardrel.dat" });
        // Removed here because init removes only files, and the next row needs to write the file
        // again.
        QFile::remove(m_file);
    }

    // A lock file left by root (say, after one run of a writer with sudo) keeps an ordinary user's
    // writers out, with the cause named; reading goes on.
    void lockFileOfRootRefusesAnOrdinaryWriter()
    {
        if (::geteuid() != 0)
            QSKIP("only root can leave a lock file of root's");
        QVERIFY(writeBytes(m_file, vaultBytes(1, "pw")));
        const QByteArray before = readBytes(m_file);
        QVERIFY(giveToOrdinaryUser(m_file, 0600));
        QFile lock(m_file + ".lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Owner-only permissions on root's lock file keep the ordinary user from opening it.
        QVERIFY(lock.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        const Run refused = runAsOrdinaryUser({ "add", m_file, "--name", "x" }, "pw\n");
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(
                     QFile::encodeName(m_file + ".lock") + ": " + std::strerror(EACCES) + " (it is owned by root)"),
            refused.err.constData());
        QCOMPARE(readBytes(m_file), before);
        // Reading goes on despite root's lock file, because readers take no lock.
        QCOMPARE(runAsOrdinaryUser({ "list", m_file }, "pw\n").exitCode, 0);
        QVERIFY(lock.remove());
    }

    // Under a file-size limit the save fails with its cause; the tool is not killed part way, the old
    // file stays whole and no temporary file is left behind.
    void fileSizeLimitIsAnErrorNotAKill()
    {
        QVERIFY(writeBytes(m_file, vaultBytes(1, "pw")));
        const QByteArray before = readBytes(m_file);
        QProcess add;
        add.setChildProcessModifier([] {
            // The limit is set in the child before exec and carries over into the tool. A file
            // write past 3000 bytes then fails instead of succeeding.
            const rlimit limit { 3000, 3000 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        add.start(CARDREL_TOOL, { "add", m_file, "--name", "too much" });
        add.write("pw\n");
        add.closeWriteChannel();
        QVERIFY(add.waitForFinished(60000));
        // By default, exceeding the limit raises SIGXFSZ, which would end the process. NormalExit
        // with code 1 shows the tool turned it into an error instead.
        QCOMPARE(add.exitStatus(), QProcess::NormalExit);
        QCOMPARE(add.exitCode(), 1);
        QVERIFY2(add.readAllStandardError().contains(std::strerror(EFBIG)), "the cause is not named");
        QCOMPARE(readBytes(m_file), before);
        QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        // The lock file may remain; any other extra file would count as a left-over temporary
        // file.
        left.removeAll("Cardrel.dat.lock");
        QCOMPARE(left, QStringList { "Cardrel.dat" });
    }

    // A data file whose name is as long as a name can be is saved too.
    void longestFileNameSaves()
    {
        // 251 'n' characters plus ".dat" make 255 characters, so any name made by appending to it
        // would be longer still.
        const QString longName = m_dir.filePath(QString(251, u'n') + ".dat");
        QCOMPARE(run({ "create", longName }, "pw\n").exitCode, 0);
        QCOMPARE(run({ "add", longName, "--name", "x" }, "pw\n").exitCode, 0);
        QCOMPARE(run({ "list", longName }, "pw\n").exitCode, 0);
        QFile::remove(longName);
    }
};

// Builds a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCardrelToolBinary)
#include "tst_cardreltoolbinary.moc"
