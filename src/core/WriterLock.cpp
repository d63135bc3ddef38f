/*
 * Opens or creates the lock file beside the data file and tries a non-blocking exclusive flock,
 * retrying every RetryEvery until the patience runs out. The outcome is kept in m_state. On a
 * failure, refuse fills m_problem with the lock file's path and causeOf's account of the error.
 */
#include "core/WriterLock.h"

#include "core/DataFileNames.h"
#include "core/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace cardrel {

namespace {

constexpr auto RetryEvery = std::chrono::milliseconds(50);

std::string ownerName(uid_t owner)
{
    const passwd *entry = ::getpwuid(owner);
    // A uid with no password entry is shown by number, as "user 1001".
    return entry ? entry->pw_name : "user " + std::to_string(owner);
}

// What the user can act on: a folder in the lock's place, or a lock file left by another user
// (say, after a writer run with sudo).
std::string causeOf(const std::string &lockFile, int error)
{
    std::string cause = std::strerror(error);
    struct stat info { };
    // lstat examines the lock path itself, even when it is a symbolic link; if that also fails,
    // only the system's message is given.
    if (::lstat(lockFile.c_str(), &info) != 0)
        return cause;
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (info.st_uid != ::geteuid())
        return cause + " (it is owned by " + ownerName(info.st_uid) + ")";
    return cause;
}

} // namespace

std::string WriterLock::lockFilePath(const std::string &dataFilePath)
{
    return companionPath(dataFilePath, "", ".lock");
}

WriterLock::WriterLock(const std::string &dataFilePath, std::chrono::milliseconds patience)
    : m_file(::open(lockFilePath(dataFilePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    , m_state(State::Unlockable)
{
    if (!m_file.isOpen()) {
        // errno is saved at once, before building the path with lockFilePath can change it.
        const int error = errno;
        refuse(lockFilePath(dataFilePath), error);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(m_file.fd(), LOCK_EX | LOCK_NB) == 0) {
            m_state = State::Held;
            // Removed only once the lock is held, so no other writer of this file is running at
            // that moment.
            SafeFile::removeLeftovers(dataFilePath);
            return;
        }
        const int error = errno;
        // EINTR counts as an ordinary failed try and is retried; any error other than a held lock
        // makes the file unlockable.
        if (error != EWOULDBLOCK && error != EINTR) {
            refuse(lockFilePath(dataFilePath), error);
            return;
        }
        // Checked after each try, so a zero patience still gets one attempt before the state
        // becomes Busy.
        if (std::chrono::steady_clock::now() >= deadline) {
            m_state = State::Busy;
            return;
        }
        std::this_thread::sleep_for(RetryEvery);
    }
}

void WriterLock::refuse(const std::string &lockFile, int error)
{
    m_state = State::Unlockable;
    m_problem = lockFile + ": " + causeOf(lockFile, error);
}

} // namespace cardrel
