#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <csignal>

namespace cardrel {

// SIGTERM, SIGHUP and SIGINT, taken up in the event loop while this object lives. The handler itself
// only writes the signal's number into a pipe, the one thing it may safely do; the program's answer
// (a final save, a message) runs when the event loop reads it. The signals' earlier handling is put
// back when the object goes. One at a time in a process.
class EndSignals : public QObject {
    Q_OBJECT

public:
    EndSignals();
    ~EndSignals() override;
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

signals:
    void received(int signal);

private:
    void readPipe();

    std::array<int, 2> m_pipe { -1, -1 };
    std::array<struct sigaction, 3> m_previous {};
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace cardrel
