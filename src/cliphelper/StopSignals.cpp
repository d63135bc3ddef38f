/*
 * A pipe carries signals to the event loop: the handler writes one byte to its write end, making
 * fd() readable. The destructor restores the saved actions before closing the pipe.
 */
#include "cliphelper/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

namespace cardrel::cliphelper {

namespace {

volatile std::sig_atomic_t wakeFd = -1;

void wake(int)
{
    const char byte = 0;
    if (wakeFd >= 0)
        static_cast<void>(!::write(wakeFd, &byte, 1));
}

} // namespace

StopSignals::StopSignals()
{
    // On failure both ends stay -1 and no handler is installed.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeFd = m_pipe[1];
    struct sigaction action { };
    action.sa_handler = &wake;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &action, &m_previous[i]);
}

StopSignals::~StopSignals()
{
    if (m_pipe[0] < 0)
        return;
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &m_previous[i], nullptr);
    wakeFd = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

} // namespace cardrel::cliphelper
