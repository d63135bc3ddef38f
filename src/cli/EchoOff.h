#pragma once

#include <array>
#include <csignal>
#include <termios.h>

namespace cardrel::cli {

// Turns off the echo of a terminal for as long as it lives, so a typed password is not shown.
// The terminal's settings come back also when the user breaks off with a signal part way.
class EchoOff {
public:
    explicit EchoOff(int fd);
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;
    ~EchoOff();

private:
    static constexpr std::array<int, 4> Signals = { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

    static void restore();
    static void restoreAndRaise(int signal);

    // The signal handler can reach nothing else: there is one terminal prompt at a time.
    static inline int s_fd = -1;
    static inline termios s_saved {};
    std::array<struct sigaction, Signals.size()> m_previous {};
};

} // namespace cardrel::cli
