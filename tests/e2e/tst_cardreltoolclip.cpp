/*
 * End-to-end tests of the tool's clip command, each run as a child process that gets the access
 * password "pw" on its standard input. A two-record vault is written once in initTestCase: record
 * 1 has a password and record 2 has none. Refusal rows check exit code 1, empty output and a given
 * error line. Helper rows run a copy of the tool beside a shell-script helper and check both what
 * the helper received and how the tool reports it. Clipboard tests start the private virtual
 * display on first need and read its clipboard only after the tool has said it copied.
 */
#include "cli/ToolTestSupport.h"

#include "support/ProcessRun.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <csignal>

using namespace clitest;

namespace {

// A marker for removing a variable: environmentWith drops the variable for this value but sets it
// to empty for "", which the "displays named empty" row depends on.
const QString Unset = QStringLiteral("(unset)");

// The record's password is "p\u00e4ss \"1\"" in the file's Windows-1252; the clipboard carries UTF-8.
const QString Password = QStringLiteral("p\u00e4ss \"1\"");

// Builds a child environment from the test's own. For example, (":9999", Unset) gives
// DISPLAY=:9999 and no WAYLAND_DISPLAY.
QProcessEnvironment environmentWith(const QString &display, const QString &waylandDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tool picks the platform from the display it is given; the tests' own offscreen one is not it.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Each variable is removed before it may be set, so an inherited DISPLAY or WAYLAND_DISPLAY
    // never reaches the tool.
    for (const auto &[name, value] : { std::pair { "DISPLAY", display }, { "WAYLAND_DISPLAY", waylandDisplay } }) {
        environment.remove(name);
        if (value != Unset)
            environment.insert(name, value);
    }
    return environment;
}

} // namespace

class TestCardrelToolClip : public QObject {
    Q_OBJECT
private:
    // Holds the vault for every test in the class; m_file is its path inside it.
    QTemporaryDir m_dir;
    QString m_file;
    // Starts with an empty display name and is started by the first clipboard test, then reused by
    // later ones.
    cardrel::VirtualDisplay m_display;

    // Runs clip on record 1 against the private display only, without waiting for it to finish.
    // Closing standard input after the password means the tool reads no more from it; callers poll
    // saysCopied and then wait.
    void startClip(QProcess &tool, const QString &timeout) const
    {
        tool.setProcessEnvironment(environmentWith(m_display.display(), Unset));
        tool.start(CARDREL_TOOL, { "clip", m_file, "1", "--timeout", timeout });
        tool.write("pw\n");
        tool.closeWriteChannel();
    }

    // What the private display's clipboard holds; nothing when no one owns it.
    std::optional<QString> clipboardText() const
    {
        return cardrel::clipboardText(environmentWith(m_display.display(), Unset));
    }

    // Each read drains the pipe, so the text is accumulated in out across polls, and later checks
    // compare out joined with whatever is still unread.
    static bool saysCopied(QProcess &tool, QByteArray &out)
    {
        out += tool.readAllStandardOutput();
        return out.contains("Copied");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("Cardrel.dat");
        QVERIFY(
            writeBytes(m_file, vaultBytes({ { "bank", "me", "p\xE4ss \"1\"", "" }, { "site", "me", "", "" } }, "pw")));
    }

    // Each is refused before the tool connects to any display: the named one here does not exist.
    void refusalsCopyNothing_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("message");
        const QString noDisplay = "clip needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set)";
        QTest::newRow("no display named") << Unset << Unset << "1" << noDisplay;
        QTest::newRow("displays named empty") << ""
                                              << ""
                                              << "1" << noDisplay;
        QTest::newRow("a record without a password")
            << ":9999"
            << "wayland-cardrel-none"
            << "2"
            << "Record 2 of " + m_file + " has no password; nothing was copied.";
        QTest::newRow("no such record") << ":9999" << Unset << "3"
                                        << "No record 3";
        // Only this row passes the record checks: record 1 has a password, so the failure comes
        // from trying to reach ":9999".
        QTest::newRow("a display that cannot be reached")
            << ":9999" << Unset << "1"
            << "clip could not reach the display that DISPLAY or WAYLAND_DISPLAY names";
    }
    void refusalsCopyNothing()
    {
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, index);
        QFETCH(QString, message);
        QProcess tool;
        tool.setProcessEnvironment(environmentWith(display, waylandDisplay));
        tool.start(CARDREL_TOOL, { "clip", m_file, index });
        tool.write("pw\n");
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 1);
        // No refusal may print anything on standard output; the error only has to contain the
        // expected line.
        QCOMPARE(tool.readAllStandardOutput(), QByteArray());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(err.contains("cardrel-tool: " + message), qPrintable(err));
    }

    // The tool copied alone into a folder of its own, a stand-in helper beside it (none where the script
    // is empty) that records what it was given and answers as the script says.
    void helperAnswersAreReported_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("message");
        // With an empty script no cardrel-clip is written. In the test's messages, %1 is filled
        // with the scratch root path.
        QTest::newRow("no helper") << "" << 1 << false
                                   << "clip cannot run its clipboard helper %1/libexec/cardrel/cardrel-clip: No such "
                                      "file or directory. Nothing was copied.";
        QTest::newRow("the helper's reason")
            << "echo 'the display is asleep'; exit 1" << 1 << false << "the display is asleep\n";
        QTest::newRow("no answer") << "exit 3" << 1 << false
                                   << "the clipboard helper %1/bin/cardrel-clip ended with status 3; nothing was "
                                      "copied.\n";
        // The script prints "copied" and then kills its own shell with SIGKILL. The tool has
        // reported the copy, yet must still exit 1 and name signal 9.
        QTest::newRow("ended while serving")
            << "echo copied; kill -KILL $$" << 1 << true
            << "the clipboard helper %1/bin/cardrel-clip ended by signal 9 while it held the password.\n";
        QTest::newRow("copied and cleared") << "echo copied" << 0 << true << "";
    }
    void helperAnswersAreReported()
    {
        QFETCH(QString, script);
        QFETCH(int, exitCode);
        QFETCH(bool, copied);
        QFETCH(QString, message);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("bin"));
        const QString tool = root.filePath("bin/cardrel-tool");
        QVERIFY(QFile::copy(CARDREL_TOOL, tool));
        if (!script.isEmpty()) {
            // The helper writes each of its arguments on its own line to bin/arguments, copies its
            // input to bin/input, and then runs the row's script.
            QVERIFY(writeBytes(root.filePath("bin/cardrel-clip"),
                "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\ncat > \"$(dirname "
                "\"$0\")/input\"\n"
                    + script.toUtf8() + "\n"));
            // Owner read and execute are enough for the shell to run the script.
            QVERIFY(QFile::setPermissions(root.filePath("bin/cardrel-clip"), QFile::ReadOwner | QFile::ExeOwner));
        }
        QProcess run;
        run.setProcessEnvironment(environmentWith(":9999", Unset));
        run.start(tool, { "clip", m_file, "1", "--timeout", "7" });
        run.write("pw\n");
        run.closeWriteChannel();
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), exitCode);
        QCOMPARE(run.readAllStandardOutput(),
            copied ? QByteArray("Copied the password of record 1 to the clipboard; it is cleared in 7 seconds.\n")
                   : QByteArray());
        const QString err = QString::fromUtf8(run.readAllStandardError());
        const QString expected = message.isEmpty() ? QString() : "cardrel-tool: " + message.arg(root.path());
        // An empty message requires an empty standard error; otherwise standard error must start
        // with the expected text, so anything after it is allowed.
        QVERIFY2(message.isEmpty() ? err.isEmpty() : err.startsWith(expected), qPrintable(err));
        // The password reaches the helper on its input alone, never on its command line.
        if (!script.isEmpty()) {
            // "7\n" means the helper got exactly one argument, the timeout, and nothing else.
            QCOMPARE(readBytes(root.filePath("bin/arguments")), QByteArray("7\n"));
            // The helper's input is the UTF-8 of Password with no trailing newline: ä arrives as
            // the two bytes C3 A4, not as the file's single E4.
            QCOMPARE(readBytes(root.filePath("bin/input")), Password.toUtf8());
        }
    }

    void copiedPasswordIsClearedAfterwards_data()
    {
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<int>("stopSignal");
        // A 1-second timeout with no signal waits for the timeout itself. The 600-second rows send
        // the signal early, and the tool must still clear the clipboard and exit 0.
        QTest::newRow("after the timeout") << "1" << 0;
        QTest::newRow("at an interrupt, long before it") << "600" << int(SIGINT);
        QTest::newRow("at termination, long before it") << "600" << int(SIGTERM);
    }
    void copiedPasswordIsClearedAfterwards()
    {
        QFETCH(QString, timeout);
        QFETCH(int, stopSignal);
        if (m_display.display().isEmpty())
            QVERIFY2(m_display.start(), qPrintable(m_display.error()));
        QProcess tool;
        startClip(tool, timeout);
        QByteArray out;
        // Polls for up to 30 seconds until "Copied" appears. Reading the clipboard any earlier
        // could run before the tool owns it.
        QTRY_VERIFY_WITH_TIMEOUT(saysCopied(tool, out), 30000);
        QCOMPARE(clipboardText(), std::optional(Password));
        if (stopSignal != 0)
            ::kill(static_cast<pid_t>(tool.processId()), stopSignal);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(out + tool.readAllStandardOutput(),
            "Copied the password of record 1 to the clipboard; it is cleared in " + timeout.toUtf8() + " seconds.\n");
        // nullopt means no one owns the clipboard any longer.
        QCOMPARE(clipboardText(), std::nullopt);
    }

    // With a 3-second timeout, another program takes the clipboard before the tool's time runs
    // out. The tool must still exit 0 and leave the newer text in place.
    void somethingCopiedSinceStays()
    {
        if (m_display.display().isEmpty())
            QVERIFY2(m_display.start(), qPrintable(m_display.error()));
        QProcess tool;
        startClip(tool, "3");
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT(saysCopied(tool, out), 30000);
        // -quiet keeps xclip in the foreground, serving its text, so that the test can end it.
        QProcess other;
        other.setProcessEnvironment(environmentWith(m_display.display(), Unset));
        other.start(QStringLiteral("xclip"), { "-selection", "clipboard", "-i", "-quiet" });
        other.write("the user's own");
        other.closeWriteChannel();
        // Waits up to 10 seconds for xclip to own the clipboard before the tool's timeout can
        // pass.
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), std::optional(QStringLiteral("the user's own")), 10000);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(clipboardText(), std::optional(QStringLiteral("the user's own")));
        // xclip stays alive until after the last check, so that check still sees its text.
        other.kill();
        other.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestCardrelToolClip)
#include "tst_cardreltoolclip.moc"
