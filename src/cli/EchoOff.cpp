/*
 * Saves a terminal's settings and clears ECHO while setting ECHONL, so the newline after the
 * password is still shown. The settings come back in the destructor, or from a signal handler that
 * then raises the signal again with its default action.
 */
#include "cli/EchoOff.h"

#include <unistd.h>

namespace cardrel::cli {

EchoOff::EchoOff(int fd)
{
    termios quiet {};
    // When the settings cannot be read, s_fd stays -1 and no handler is installed, so the
    // destructor changes nothing.
    if (::tcgetattr(fd, &s_saved) != 0)
        return;
    s_fd = fd;
    struct sigaction action { };
    action.sa_handler = &EchoOff::restoreAndRaise;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &action, &m_previous[i]);
    quiet = s_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
}

EchoOff::~EchoOff()
{
    if (s_fd < 0)
        return;
    restore();
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &m_previous[i], nullptr);
}

void EchoOff::restore()
{
    ::tcsetattr(s_fd, TCSAFLUSH, &s_saved);
    s_fd = -1;
}

void EchoOff::restoreAndRaise(int signal)
{
    restore();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace cardrel::cli
