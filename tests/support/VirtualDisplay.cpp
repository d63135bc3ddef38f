#include "support/VirtualDisplay.h"

#include <QDeadlineTimer>

namespace cardrel {

namespace {
constexpr int StartTimeoutMs = 10000;
} // namespace

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(StartTimeoutMs)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

bool VirtualDisplay::start()
{
    // -displayfd lets the server pick a free display number and tell it on standard output.
    m_server.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24") });
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_server.waitForReadyRead(int(deadline.remainingTime()));
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString() + u' '
            + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    m_display = u':' + number;
    return true;
}

QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), m_display);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return base;
}

std::optional<QString> VirtualDisplay::xdotool(const QStringList &arguments, int timeoutMs) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLatin1(tool.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

} // namespace cardrel
