#include "cli/ClipboardSession.h"

#include "cli/ToolError.h"
#include "platform/SecretMimeData.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace cardrel::cli {

namespace {

const char *const NoDisplay = "clip needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set)";

// X11 first, XWayland included: an X client owns the clipboard without a window, while a Wayland
// client needs the keyboard focus to set it. The offscreen platform comes last only so that a display
// that cannot be reached gives a message instead of ending the process.
QByteArray platforms()
{
    QByteArray list = qgetenv("QT_QPA_PLATFORM");
    if (list.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            list += "xcb;";
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            list += "wayland;";
    } else {
        list += ';';
    }
    return list + "offscreen";
}

// While alive, an interrupt, hang-up or termination signal ends the wait instead of the process, so
// that the password does not stay on the clipboard.
class StopSignals {
public:
    StopSignals()
    {
        if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        s_wakeFd = m_pipe[1];
        struct sigaction action { };
        action.sa_handler = &StopSignals::wake;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < Signals.size(); ++i)
            ::sigaction(Signals[i], &action, &m_previous[i]);
    }
    ~StopSignals()
    {
        if (m_pipe[0] < 0)
            return;
        for (std::size_t i = 0; i < Signals.size(); ++i)
            ::sigaction(Signals[i], &m_previous[i], nullptr);
        s_wakeFd = -1;
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // Readable once a signal came; -1 when the signals could not be taken over.
    int fd() const { return m_pipe[0]; }

private:
    static constexpr std::array<int, 3> Signals = { SIGINT, SIGHUP, SIGTERM };
    static inline volatile std::sig_atomic_t s_wakeFd = -1;

    static void wake(int)
    {
        const char byte = 0;
        if (s_wakeFd >= 0)
            static_cast<void>(!::write(s_wakeFd, &byte, 1));
    }

    int m_pipe[2] = { -1, -1 };
    std::array<struct sigaction, Signals.size()> m_previous {};
};

} // namespace

void ClipboardSession::requireDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        throw ToolError(NoDisplay);
}

ClipboardSession::ClipboardSession()
{
    requireDisplay();
    if (QCoreApplication::instance() == nullptr) {
        m_platforms = platforms();
        m_argv = { m_program.data(), m_platformOption.data(), m_platforms.data(), nullptr };
        m_application = std::make_unique<QGuiApplication>(m_argc, m_argv.data());
    }
    // Only where the tool runs inside another program, as in-process tests do.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        throw ToolError("clip needs a graphical application, and this process already runs one of another kind.");
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        throw ToolError("clip could not reach the display that DISPLAY or WAYLAND_DISPLAY names: Qt runs on its \""
            + platform.toStdString() + "\" platform, which has no desktop clipboard. Nothing was copied.");
    }
}

ClipboardSession::~ClipboardSession()
{
    clearIfHeld();
}

void ClipboardSession::copy(const QString &text)
{
    QGuiApplication::clipboard()->setMimeData(secretMimeData(text));
    m_text = text;
    if (QGuiApplication::clipboard()->text() != text)
        throw ToolError("The display did not take the password; nothing was copied.");
}

void ClipboardSession::waitAndClear(std::chrono::seconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    const StopSignals stop;
    std::unique_ptr<QSocketNotifier> stopped;
    if (stop.fd() >= 0) {
        stopped = std::make_unique<QSocketNotifier>(stop.fd(), QSocketNotifier::Read);
        QObject::connect(stopped.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
    loop.exec();
    clearIfHeld();
}

void ClipboardSession::clearIfHeld()
{
    if (m_text.isEmpty() || QGuiApplication::clipboard() == nullptr)
        return;
    // Something copied since is the user's own, and stays.
    if (QGuiApplication::clipboard()->text() == m_text)
        QGuiApplication::clipboard()->clear();
    m_text.clear();
}

} // namespace cardrel::cli
