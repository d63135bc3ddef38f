/*
 * Drives a copy of the program on a display that m_display runs, using xdotool for input and
 * window lookups, with trayer and openbox as helper processes. setUp must succeed before anything
 * else: it copies the program into the temporary folder and starts the display. Lookups poll
 * through waitUntil until a deadline. A click on a widget adds FormGeometry's rectangle inside the
 * window to the window's position on the screen. Failures go through the QtTest macros, and
 * failure() appends the display's last error to the message.
 */
#include "support/ProgramDriver.h"

#include "support/FirstRow.h"
#include "support/FormGeometry.h"
#include "support/ProcessRun.h"
#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QMap>
#include <QtTest>

namespace cardrel {

namespace {

// The pause between two checks in waitUntil.
constexpr int PollMs = 50;
// The time allowed for focusing a window and for a helper to end after terminate.
constexpr int ActionTimeoutMs = 10000;
constexpr int NotificationAreaTimeoutMs = 30000;

QStringList shownNamed(const QString &namePattern)
{
    // Only mapped windows whose name matches the pattern are found.
    return { QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern };
}

// Lines of NAME=value, as xdotool's "--shell" writes them.
QMap<QString, int> shellValues(const QString &output)
{
    QMap<QString, int> values;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    return values;
}

// xdotool's "--shell" geometry: lines of NAME=value (WINDOW, X, Y, WIDTH, HEIGHT, SCREEN), one
// group for each window.
QList<QRect> parsedGeometries(const QString &output)
{
    QList<QRect> geometries;
    QMap<QString, int> values;
    // Called on each WINDOW= line and once at the end, so "WINDOW=1 X=5 Y=6 WIDTH=10 HEIGHT=20
    // SCREEN=0" over separate lines gives QRect(5,6,10,20), and two groups give two rects.
    const auto finish = [&] {
        if (!values.isEmpty())
            geometries.append(
                QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT")));
        values.clear();
    };
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("WINDOW=")))
            finish();
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    }
    finish();
    return geometries;
}

// How a helper started `starts` times fares now and all it wrote, for a failure message.
QByteArray helperReport(QProcess &helper, int starts, QByteArray &written)
{
    // Output not yet read is added to written, so the report covers every run of the helper.
    if (helper.isOpen())
        written += helper.readAll();
    QString state = QStringLiteral("it still runs");
    // FailedToStart is checked first because a process that never started is also NotRunning.
    if (helper.error() == QProcess::FailedToStart)
        state = QStringLiteral("it did not start: ") + helper.errorString();
    else if (helper.state() == QProcess::NotRunning)
        state = helper.exitStatus() == QProcess::CrashExit
            ? QStringLiteral("it died")
            : QStringLiteral("it ended with status %1").arg(helper.exitCode());
    return QStringLiteral(" (%1 started %2 times; the last: %3; it wrote: ")
               .arg(helper.program())
               .arg(starts)
               .arg(state)
               .toLocal8Bit()
        + written.trimmed() + ')';
}

} // namespace

bool ProgramDriver::setUp(const QString &program, const QString &tool)
{
    m_tool = tool;
    // The data file lives beside the executable, so the executable goes where the test may write.
    m_program = m_folder.isValid() ? testfiles::copyOfProgram(program, m_folder.path()) : QString();
    if (m_program.isEmpty()) {
        m_error = QStringLiteral("the program could not be copied to a temporary folder");
        return false;
    }
    if (!m_display.start()) {
        m_error = m_display.error();
        return false;
    }
    return true;
}

QProcessEnvironment ProgramDriver::environment() const
{
    // Starts from the system environment with the display's variables applied on top.
    QProcessEnvironment environment = m_display.environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), filePath(QStringLiteral("config")));
    // Copies of the program meet in the test's own folder, which only this user may enter.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    // Nothing of a test may reach the machine's own system bus.
    if (m_systemBus)
        return m_systemBus->environment(environment);
    // Without a private bus, the address points at a path that does not exist.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    return environment;
}

void ProgramDriver::start(QProcess &program, const QProcessEnvironment &environment)
{
    program.setProcessEnvironment(environment);
    // The program's error stream goes straight to the test's output, while its standard output
    // stays readable here.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(m_program, {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
}

// trayer now and then ends before its panel shows, as when the busy server answers it late: it is
// started again until the time is up, and how it ended and all it wrote go into the failure message.
void ProgramDriver::startNotificationArea(QProcess &area)
{
    area.setProcessEnvironment(environment());
    area.setProcessChannelMode(QProcess::MergedChannels);
    int starts = 0;
    QByteArray written;
    const auto panelShown = [&] {
        // trayer is restarted only after it has ended; its leftover output is read first, so
        // written keeps what every run wrote.
        if (area.state() == QProcess::NotRunning) {
            if (area.isOpen())
                written += area.readAll();
            area.start(
                "trayer", { "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24" });
            ++starts;
            if (!area.waitForStarted())
                return false;
        }
        // With timeout 0 there is one lookup per poll, and waitUntil does the waiting.
        return m_display.findWindow(shownNamed("^panel$"), 0).has_value();
    };
    if (!waitUntil(panelShown, NotificationAreaTimeoutMs))
        QFAIL(failure("the notification area did not appear") + helperReport(area, starts, written));
}

void ProgramDriver::startWindowManager(QProcess &manager)
{
    manager.setProcessEnvironment(environment());
    manager.setProcessChannelMode(QProcess::MergedChannels);
    manager.start("openbox", { "--sm-disable" });
    QVERIFY2(manager.waitForStarted(), "openbox did not start");
    // The desktop count is what a window manager of the day announces once it has taken the display.
    QByteArray written;
    // xdotool succeeds only once a window manager answers, so the check is repeated until it does.
    if (!waitUntil([this] { return xdotool({ "get_num_desktops" }); }))
        QFAIL(failure("openbox did not take the display") + helperReport(manager, 1, written));
}

void ProgramDriver::stop(QProcess &helper)
{
    // Same order as for the bus processes: terminate first, and kill only after the timeout.
    helper.terminate();
    if (!helper.waitForFinished(ActionTimeoutMs)) {
        helper.kill();
        helper.waitForFinished();
    }
}

void ProgramDriver::dismissErrorBox()
{
    const std::optional<QString> box = waitForWindow("^Error$");
    QVERIFY2(box, failure("no error box appeared"));
    focus(*box);
    key("Return");
    // The box must be gone before the next step, so later keys do not land in it.
    QVERIFY(waitUntilGone("^Error$"));
}

std::optional<QString> ProgramDriver::logIn(QProcess &program, const QString &password)
{
    // The login window is found by the program's process id, not by its name.
    const std::optional<QString> login = waitForWindowOf(program);
    if (!login)
        return std::nullopt;
    focus(*login);
    type(password);
    key(QStringLiteral("Return"));
    // The main window is given up to a minute to appear after the password is entered.
    const std::optional<QString> main = waitForWindow(QStringLiteral("^Orvantic Cardrel$"), 60000);
    if (main)
        focus(*main);
    return main;
}

std::optional<QString> ProgramDriver::waitForWindow(const QString &namePattern, int timeoutMs)
{
    return m_display.findWindow(shownNamed(namePattern), timeoutMs);
}

std::optional<QString> ProgramDriver::waitForWindowOf(const QProcess &program, int timeoutMs)
{
    return m_display.findWindow({ "--onlyvisible", "--pid", QString::number(program.processId()) }, timeoutMs);
}

std::optional<QString> ProgramDriver::waitForAnotherWindow(
    const QString &namePattern, const QString &previous, int timeoutMs)
{
    std::optional<QString> found;
    waitUntil(
        [&] {
            found = m_display.findWindow(shownNamed(namePattern), 0);
            // previous is excluded, so a window that is being replaced is not taken for the new
            // one.
            return found && *found != previous;
        },
        timeoutMs);
    // Checked again because found holds the last poll's result even when the wait timed out.
    return found && *found != previous ? found : std::nullopt;
}

std::optional<QString> ProgramDriver::waitForAnotherWindowOf(
    const QProcess &program, const QString &known, int timeoutMs)
{
    std::optional<QString> found;
    waitUntil(
        [&] {
            // With several candidates, the last id other than known is the one kept.
            for (const QString &window : shownWindowIdsOf(program)) {
                if (window != known)
                    found = window;
            }
            return found.has_value();
        },
        timeoutMs);
    return found;
}

int ProgramDriver::shownWindowsOf(const QProcess &program) const
{
    return int(shownWindowIdsOf(program).size());
}

QStringList ProgramDriver::shownWindowIdsOf(const QProcess &program) const
{
    const std::optional<QString> windows
        = m_display.xdotoolOutput({ "search", "--onlyvisible", "--pid", QString::number(program.processId()) });
    // xdotool prints one id per line; a failed call gives an empty list.
    return windows.value_or(QString()).split(u'\n', Qt::SkipEmptyParts);
}

bool ProgramDriver::windowShown(const QString &namePattern) const
{
    const std::optional<bool> shown = m_display.windowMatches(shownNamed(namePattern));
    // A display that cannot answer fails the test, and the window then counts as not shown.
    if (!shown)
        QTest::qFail(failure("the display could not tell which windows are shown"), __FILE__, __LINE__);
    return shown.value_or(false);
}

bool ProgramDriver::waitUntilGone(const QString &namePattern, int timeoutMs) const
{
    return waitUntil([&] { return !windowShown(namePattern); }, timeoutMs);
}

std::optional<QRect> ProgramDriver::windowGeometry(const QString &namePattern) const
{
    const std::optional<QString> window = m_display.findWindow(shownNamed(namePattern), 0);
    return window ? geometryOf(*window) : std::nullopt;
}

std::optional<QRect> ProgramDriver::geometryOf(const QString &window) const
{
    const std::optional<QString> output = m_display.xdotoolOutput({ "getwindowgeometry", "--shell", window });
    const QList<QRect> geometries = output ? parsedGeometries(*output) : QList<QRect>();
    // Only the first window's group is used.
    return geometries.isEmpty() ? std::nullopt : std::optional(geometries.first());
}

QList<QRect> ProgramDriver::shownGeometries(const QStringList &criteria) const
{
    const std::optional<QString> output = m_display.xdotoolOutput(
        QStringList { "search", "--onlyvisible" } + criteria + QStringList { "getwindowgeometry", "--shell", "%@" });
    return output ? parsedGeometries(*output) : QList<QRect>();
}

std::optional<QRect> ProgramDriver::waitForNotificationIcon(int timeoutMs) const
{
    // Qt's icon is a small window of the program's class that trayer takes into its panel.
    std::optional<QRect> icon;
    const auto embedded = [&] {
        const std::optional<QRect> area = windowGeometry("^panel$");
        for (const QRect &window : shownGeometries({ "--class", "^cardrel$" })) {
            // A window of the program's class that lies inside the panel and is at least 16 pixels
            // wide counts as the icon; when there are several, the last one wins.
            if (area && area->contains(window) && window.width() >= 16)
                icon = window;
        }
        return icon.has_value();
    };
    if (!waitUntil(embedded, timeoutMs))
        return std::nullopt;
    return icon;
}

bool ProgramDriver::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so a timeout of 0 still checks once; qWait
    // keeps the event loop running between checks.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(PollMs);
    }
    return true;
}

QByteArray ProgramDriver::failure(const char *what) const
{
    const QString reported = m_display.lastError();
    // Example: "no error box appeared (reason)", with the display's last error as the reason when
    // it has one.
    return reported.isEmpty() ? QByteArray(what) : QByteArray(what) + " (" + reported.toLocal8Bit() + ')';
}

// xdotool's "mousemove --sync" waits for a motion that never comes when the pointer is there already.
void ProgramDriver::clickAt(QPoint point, int clicks, int button)
{
    const std::optional<QString> at = m_display.xdotoolOutput({ "getmouselocation", "--shell" });
    const QMap<QString, int> pointer = at ? shellValues(*at) : QMap<QString, int>();
    // When the location is unknown, X and Y default to -1, so the pointer is always moved then.
    if (QPoint(pointer.value("X", -1), pointer.value("Y", -1)) != point)
        QVERIFY2(xdotool({ "mousemove", "--sync", QString::number(point.x()), QString::number(point.y()) }),
            failure("the pointer did not move"));
    // Repeated clicks are spaced 80 ms apart, so several clicks can form a double click.
    QVERIFY2(xdotool({ "click", "--repeat", QString::number(clicks), "--delay", "80", QString::number(button) }),
        failure("the click did not happen"));
}

std::optional<QRect> ProgramDriver::widgetRect(const QString &window, const QString &form, const QString &name) const
{
    const std::optional<FormGeometry> geometry = FormGeometry::read(form);
    const std::optional<QRect> inWindow = geometry ? geometry->rectInWindow(name) : std::nullopt;
    const std::optional<QRect> placed = geometryOf(window);
    // The form is read again on each call. Either missing rectangle is reported as a failure, and
    // nothing is returned.
    if (!inWindow)
        QTest::qFail(qPrintable(QStringLiteral("%1 has no place in %2").arg(name, form)), __FILE__, __LINE__);
    else if (!placed)
        QTest::qFail(failure("the window has no place"), __FILE__, __LINE__);
    if (!inWindow || !placed)
        return std::nullopt;
    // Example: a widget at (15,25) in a window placed at (100,200) gives (115,225).
    return inWindow->translated(placed->topLeft());
}

void ProgramDriver::clickWidget(const QString &window, const QString &form, const QString &name, int clicks, int button)
{
    const std::optional<QRect> rect = widgetRect(window, form, name);
    // Nothing is clicked when the rectangle is missing; widgetRect has already reported the
    // failure.
    if (rect)
        clickAt(rect->center(), clicks, button);
}

void ProgramDriver::clickInMainWindow(const QString &name)
{
    const std::optional<QString> main = waitForWindow(QStringLiteral("^Orvantic Cardrel$"));
    QVERIFY2(main, failure("the main window is not shown"));
    clickWidget(*main, MainForm, name);
}

std::optional<QPoint> ProgramDriver::firstRowOf(const QString &window, const QString &form, const QString &list) const
{
    const std::optional<QRect> rect = widgetRect(window, form, list);
    // firstRowCentre gives a point relative to the list, so it is added to the list's top-left
    // corner on the screen.
    return rect ? std::optional(rect->topLeft() + firstRowCentre(rect->size())) : std::nullopt;
}

void ProgramDriver::type(const QString &text)
{
    // Each typed key is sent 20 ms after the one before.
    QVERIFY2(xdotool({ "type", "--delay", "20", text }), failure("typing failed"));
}

void ProgramDriver::key(const QString &keys)
{
    QVERIFY2(xdotool({ "key", keys }), failure("a key press failed"));
}

// A window just mapped may not take the focus yet: tried again until it does.
void ProgramDriver::focus(const QString &window)
{
    QVERIFY2(waitUntil(
                 [&] {
                     return xdotool({ "windowfocus", "--sync", window });
                 },
                 ActionTimeoutMs),
        failure("the window did not take the focus"));
}

// A busy window manager may pass over a request, and xdotool's own wait for it would then use up
// the time: the request is made again until the window is the active one.
void ProgramDriver::activate(const QString &window)
{
    QVERIFY2(waitUntil([&] {
        xdotool({ "windowactivate", window });
        // The window counts as activated only when the active window equals it, checked again each
        // round.
        return m_display.xdotool({ "getactivewindow" }) == window;
    }),
        failure("the window manager did not bring the window to the front"));
}

void ProgramDriver::endWithZero(QProcess &program)
{
    const bool ended = program.waitForFinished(30000);
    // A program that is still running is killed so it does not outlive the test, and the check
    // fails afterwards.
    if (!ended)
        program.kill();
    QVERIFY2(ended, "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QJsonArray ProgramDriver::listedRecords(const QString &password) const
{
    // The password goes to the tool's standard input followed by a line break. A non-zero exit
    // gives an empty array.
    const ProcessRun listed = runProcess(m_tool, { "list", dataFile(), "--json" }, (password + u'\n').toUtf8());
    return listed.exitCode == 0 ? QJsonDocument::fromJson(listed.out).array() : QJsonArray();
}

} // namespace cardrel
