#include "core/WriterLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace cardrel {

namespace {
constexpr auto RetryEvery = std::chrono::milliseconds(50);
} // namespace

WriterLock::WriterLock(const std::string &dataFilePath, std::chrono::milliseconds patience)
    : m_file(::open(lockFilePath(dataFilePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    , m_state(State::Unlockable)
{
    if (!m_file.isOpen())
        return;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(m_file.fd(), LOCK_EX | LOCK_NB) == 0) {
            m_state = State::Held;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_state = State::Unlockable;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            m_state = State::Busy;
            return;
        }
        std::this_thread::sleep_for(RetryEvery);
    }
}

} // namespace cardrel
