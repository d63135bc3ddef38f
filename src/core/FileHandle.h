#pragma once

#include <unistd.h>

namespace cardrel {

// Owns one POSIX file descriptor: closed on destruction unless closed earlier, where the
// result of close() matters.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) noexcept
        : m_fd(fd)
    {
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle() { close(); }

    int fd() const noexcept { return m_fd; }
    bool isOpen() const noexcept { return m_fd >= 0; }

    // False, with errno set, when the system reports a failure closing the file.
    bool close() noexcept
    {
        if (m_fd < 0)
            return true;
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

} // namespace cardrel
