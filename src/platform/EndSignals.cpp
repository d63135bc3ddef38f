#include "platform/EndSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace cardrel {

namespace {

constexpr std::array<int, 3> Caught { SIGTERM, SIGHUP, SIGINT };

volatile sig_atomic_t pipeInput = -1;

void writeSignal(int signal)
{
    const int savedErrno = errno;
    const char number = static_cast<char>(signal);
    // A full pipe already holds a signal the loop has still to read; losing this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(pipeInput, &number, 1);
    errno = savedErrno;
}

} // namespace

EndSignals::EndSignals()
{
    if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    pipeInput = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readPipe);
    struct sigaction action { };
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    // Calls under way when a signal comes go on: the answer waits for the event loop anyway.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Caught.size(); ++i)
        ::sigaction(Caught[i], &action, &m_previous[i]);
}

EndSignals::~EndSignals()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < Caught.size(); ++i)
        ::sigaction(Caught[i], &m_previous[i], nullptr);
    pipeInput = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void EndSignals::readPipe()
{
    char number = 0;
    while (::read(m_pipe[0], &number, 1) == 1)
        emit received(number);
}

} // namespace cardrel
