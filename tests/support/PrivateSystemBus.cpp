#include "support/PrivateSystemBus.h"

#include <QDeadlineTimer>
#include <QFile>

namespace cardrel {

namespace {

// The time each process gets to print its first line, and to end after terminate.
constexpr int StartTimeoutMs = 10000;

// A bus that lets anyone own and call anything, and activates nothing.
const char *const BusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";

// The first line the process prints, without its line break; empty when none comes in time.
QString firstLine(QProcess &process)
{
    // The deadline starts before waitForStarted, so the time spent starting counts against the
    // wait for output.
    const QDeadlineTimer deadline(StartTimeoutMs);
    process.waitForStarted(StartTimeoutMs);
    // The loop also stops once the process has ended, so a child that dies early yields an empty
    // line without waiting out the full timeout.
    while (!process.canReadLine() && process.state() == QProcess::Running && !deadline.hasExpired())
        process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // The process is asked to end first and is killed only if it has not ended within the timeout.
    process.terminate();
    if (!process.waitForFinished(StartTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

PrivateSystemBus::PrivateSystemBus()
{
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_standIn.setProcessChannelMode(QProcess::SeparateChannels);
}

PrivateSystemBus::~PrivateSystemBus()
{
    stop(m_standIn);
    stop(m_daemon);
}

bool PrivateSystemBus::start(bool withStandIn)
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return false;
    }
    return startDaemon() && (!withStandIn || startStandIn());
}

QProcessEnvironment PrivateSystemBus::environment(QProcessEnvironment base) const
{
    // Never empty: an empty address sends a program to the machine's own system bus.
    const QString nowhere = QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("bus-not-started"));
    base.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address.isEmpty() ? nowhere : m_address);
    return base;
}

QStringList PrivateSystemBus::rebootCalls() const
{
    QFile record(recordFile());
    if (!record.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool PrivateSystemBus::startDaemon()
{
    const QString configPath = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly)
        || config.write(QString::fromLatin1(BusConfig).arg(m_folder.path()).toLocal8Bit()) < 0) {
        m_error = QStringLiteral("cannot write ") + configPath;
        return false;
    }
    // The file is closed before the daemon starts, so the daemon reads the whole file.
    config.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + configPath, QStringLiteral("--print-address"),
            QStringLiteral("--nofork") });
    // --print-address makes the address the daemon's first line of output. --nofork keeps the
    // daemon as this QProcess, so stop() can end it.
    m_address = firstLine(m_daemon);
    return !m_address.isEmpty() || fail(QStringLiteral("dbus-daemon"), m_daemon);
}

bool PrivateSystemBus::startStandIn()
{
    m_standIn.setProcessEnvironment(environment());
    m_standIn.start(QStringLiteral(CARDREL_LOGIN1_STANDIN), { recordFile() });
    return firstLine(m_standIn) == QLatin1String("ready") || fail(QStringLiteral("the login1 stand-in"), m_standIn);
}

bool PrivateSystemBus::fail(const QString &what, QProcess &process)
{
    // Whatever the child wrote to its error stream is appended to the message.
    m_error = what + QStringLiteral(" did not start: ") + process.errorString() + u' '
        + QString::fromLocal8Bit(process.readAllStandardError());
    return false;
}

QString PrivateSystemBus::recordFile() const
{
    return m_folder.filePath(QStringLiteral("reboot-calls.txt"));
}

} // namespace cardrel
