/*
 * Starts a private Xvfb server on a display number of its own choosing and runs xdotool against
 * it, each call as a separate process given this server's DISPLAY. run() is the one place that
 * starts xdotool; it collects the exit status, output and error text, and sets m_lastError on a
 * time-out or a nonzero status. xdotool() and xdotoolOutput() reduce a run to optional output, and
 * search() sorts a search run into found, not found or failed. findWindow() and windowMatches()
 * repeat search() with short pauses through QTest::qWait, so the test's events keep flowing.
 * start() must succeed first, since until then m_display is empty and environment() sets an empty
 * DISPLAY.
 */
#include "support/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QtTest>

namespace cardrel {

namespace {
// Also bounds how long the destructor waits for the server to end after terminate().
constexpr int StartTimeoutMs = 10000;
constexpr int SearchTimeoutMs = 10000;
constexpr int RetryPauseMs = 50;
} // namespace

VirtualDisplay::~VirtualDisplay()
{
    // Nothing to end when start() was never called or Xvfb has already exited.
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(StartTimeoutMs)) {
        // Xvfb ignored the request to end, so it is killed; the wait that follows collects the
        // process before m_server is destroyed.
        m_server.kill();
        m_server.waitForFinished();
    }
}

bool VirtualDisplay::start()
{
    // -displayfd lets the server pick a free display number and tell it on standard output. Without
    // -noreset the server starts afresh each time its last client leaves, as a short xdotool run
    // does, and refuses whoever connects meanwhile: the program or trayer then cannot open the display.
    m_server.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1024x768x24") });
    const QDeadlineTimer deadline(StartTimeoutMs);
    // Stops early when Xvfb exits, for instance when it cannot be started; readLine() then returns
    // nothing and the empty check below reports it.
    while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_server.waitForReadyRead(int(deadline.remainingTime()));
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    // Empty after an early exit or a time-out. errorString() names a failed start, and standard
    // error carries the server's own complaint.
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString() + u' '
            + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    // The line holds only the number, for example "1", which becomes ":1".
    m_display = u':' + number;
    return true;
}

QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment base) const
{
    // base is taken by value, so the caller's environment is left as it was; any inherited DISPLAY
    // is replaced.
    base.insert(QStringLiteral("DISPLAY"), m_display);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return base;
}

std::optional<QString> VirtualDisplay::xdotool(const QStringList &arguments, int timeoutMs) const
{
    const std::optional<QString> output = xdotoolOutput(arguments, timeoutMs);
    if (!output)
        return std::nullopt;
    // Keeps only the first line, so a search output of "12\n34\n" yields "12".
    return output->section(u'\n', 0, 0).trimmed();
}

std::optional<QString> VirtualDisplay::xdotoolOutput(const QStringList &arguments, int timeoutMs) const
{
    const Run tool = run(arguments, timeoutMs);
    // Also covers a run that did not finish, whose status stays at its default of -1.
    if (tool.status != 0)
        return std::nullopt;
    return tool.output;
}

VirtualDisplay::Run VirtualDisplay::run(const QStringList &arguments, int timeoutMs) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    tool.start(QStringLiteral("xdotool"), arguments);
    Run result;
    // On a time-out, the tool is killed and waited for so it does not outlive the QProcess; the
    // result keeps finished false and status -1.
    result.finished = tool.waitForFinished(timeoutMs);
    if (!result.finished) {
        tool.kill();
        tool.waitForFinished();
        m_lastError = QStringLiteral("xdotool %1: no answer within %2 ms").arg(arguments.join(u' ')).arg(timeoutMs);
        return result;
    }
    // A crash gives -1, as a time-out does, so callers treat both as a failure.
    result.status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    result.output = QString::fromLatin1(tool.readAllStandardOutput());
    result.error = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    // Only failures overwrite m_lastError, so a later success leaves the previous reason in place.
    if (result.status != 0)
        m_lastError = QStringLiteral("xdotool %1: status %2: %3")
                          .arg(arguments.join(u' '))
                          .arg(result.status)
                          .arg(result.error);
    return result;
}

// xdotool's search ends with status 1 both when nothing matches and when the X server reports an
// error on a window that went away meanwhile; only the latter writes to the error output.
VirtualDisplay::Search VirtualDisplay::search(const QStringList &criteria, QString *window) const
{
    // Each attempt has its own fixed limit, apart from the caller's overall time-out.
    const Run tool = run(QStringList { QStringLiteral("search") } + criteria, SearchTimeoutMs);
    if (tool.status == 0 && !tool.output.trimmed().isEmpty()) {
        *window = tool.output.section(u'\n', 0, 0).trimmed();
        return Search::Found;
    }
    // A status of 0 with empty output also counts as Failed. Status 1 with error text, or a
    // time-out's -1, is Failed too.
    return tool.status == 1 && tool.error.isEmpty() ? Search::NotFound : Search::Failed;
}

std::optional<QString> VirtualDisplay::findWindow(const QStringList &criteria, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QString window;
    QString failure;
    // Searches at least once, even with a time-out of 0. NotFound and Failed are both retried
    // until the deadline.
    for (;;) {
        const Search result = search(criteria, &window);
        if (result == Search::Found)
            return window;
        // Saved because the final message below overwrites m_lastError.
        if (result == Search::Failed)
            failure = m_lastError;
        if (deadline.hasExpired())
            break;
        QTest::qWait(RetryPauseMs);
    }
    m_lastError = QStringLiteral("no window matched %1 within %2 ms").arg(criteria.join(u' ')).arg(timeoutMs);
    if (!failure.isEmpty())
        m_lastError += QStringLiteral("; the last failed search: ") + failure;
    return std::nullopt;
}

std::optional<bool> VirtualDisplay::windowMatches(const QStringList &criteria, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QString window;
    Search result;
    // Only failed searches are repeated; NotFound answers false at once.
    while ((result = search(criteria, &window)) == Search::Failed && !deadline.hasExpired())
        QTest::qWait(RetryPauseMs);
    if (result == Search::Failed)
        return std::nullopt;
    return result == Search::Found;
}

} // namespace cardrel
