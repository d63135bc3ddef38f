#include "support/ProgramDriver.h"

#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QMap>
#include <QtTest>

namespace cardrel {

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
    QProcessEnvironment environment = m_display.environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), filePath(QStringLiteral("config")));
    // Copies of the program meet in the test's own folder, which only this user may enter.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    // Nothing of a test may reach the machine's own system bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    return environment;
}

void ProgramDriver::start(QProcess &program, const QProcessEnvironment &environment)
{
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(m_program, {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
}

void ProgramDriver::startNotificationArea(QProcess &area)
{
    area.setProcessEnvironment(environment());
    area.start("trayer", { "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24" });
    QVERIFY2(area.waitForStarted(), "trayer did not start");
    QVERIFY2(waitForWindow("^panel$"), "the notification area did not appear");
}

void ProgramDriver::dismissErrorBox()
{
    const std::optional<QString> box = waitForWindow("^Error$");
    QVERIFY2(box, "no error box appeared");
    focus(*box);
    key("Return");
    QVERIFY(waitUntilGone("^Error$"));
}

std::optional<QString> ProgramDriver::logIn(QProcess &program, const QString &password)
{
    const std::optional<QString> login = m_display.xdotool(
        { "search", "--sync", "--onlyvisible", "--pid", QString::number(program.processId()) }, 60000);
    if (!login)
        return std::nullopt;
    focus(*login);
    type(password);
    key(QStringLiteral("Return"));
    const std::optional<QString> main = waitForWindow(QStringLiteral("^Orvantic Cardrel$"), 60000);
    if (main)
        focus(*main);
    return main;
}

std::optional<QString> ProgramDriver::waitForWindow(const QString &namePattern, int timeoutMs)
{
    return m_display.xdotool({ "search", "--sync", "--onlyvisible", "--name", namePattern }, timeoutMs);
}

bool ProgramDriver::windowShown(const QString &namePattern) const
{
    return xdotool({ "search", "--onlyvisible", "--name", namePattern });
}

bool ProgramDriver::waitUntilGone(const QString &namePattern, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (windowShown(namePattern) && !deadline.hasExpired())
        QTest::qWait(50);
    return !windowShown(namePattern);
}

std::optional<QRect> ProgramDriver::windowGeometry(const QString &namePattern) const
{
    QProcess tool;
    tool.setProcessEnvironment(m_display.environment(QProcessEnvironment::systemEnvironment()));
    tool.start(QStringLiteral("xdotool"),
        { "search", "--onlyvisible", "--limit", "1", "--name", namePattern, "getwindowgeometry", "--shell" });
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return std::nullopt;
    // Lines of NAME=value: WINDOW, X, Y, WIDTH, HEIGHT, SCREEN.
    QMap<QString, int> values;
    for (const QString &line : QString::fromLatin1(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

void ProgramDriver::clickAt(QPoint point, int clicks)
{
    QVERIFY(xdotool({ "mousemove", "--sync", QString::number(point.x()), QString::number(point.y()) }));
    QVERIFY(xdotool({ "click", "--repeat", QString::number(clicks), "--delay", "80", "1" }));
}

void ProgramDriver::type(const QString &text)
{
    QVERIFY(xdotool({ "type", "--delay", "20", text }));
}

void ProgramDriver::key(const QString &keys)
{
    QVERIFY(xdotool({ "key", keys }));
}

void ProgramDriver::focus(const QString &window)
{
    QVERIFY(xdotool({ "windowfocus", "--sync", window }));
}

void ProgramDriver::endWithZero(QProcess &program)
{
    const bool ended = program.waitForFinished(30000);
    if (!ended)
        program.kill();
    QVERIFY2(ended, "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QJsonArray ProgramDriver::listedRecords(const QString &password) const
{
    QProcess tool;
    tool.start(m_tool, { "list", dataFile(), "--json" });
    tool.write((password + u'\n').toUtf8());
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
}

} // namespace cardrel
