#pragma once

#include <array>
#include <csignal>

namespace cardrel::cliphelper {

// While alive, an interrupt, hang-up or termination signal makes fd() readable instead of ending the
// process, so that the password does not stay on the clipboard. One at a time in a process.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // Readable once a signal came; -1 when the signals could not be taken over.
    int fd() const { return m_pipe[0]; }

private:
    static constexpr std::array<int, 3> Signals = { SIGINT, SIGHUP, SIGTERM };

    int m_pipe[2] = { -1, -1 };
    std::array<struct sigaction, Signals.size()> m_previous {};
};

} // namespace cardrel::cliphelper
