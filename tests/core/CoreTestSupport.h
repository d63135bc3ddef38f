/*
 * Holds helpers shared by the core tests: whole-file reads and writes through QFile, a path
 * conversion to std::string, and a SafeFile write call that runs out of room after a set number of
 * bytes. The write call keeps its byte count in shared state, so every copy of it counts against
 * one limit.
 */
#pragma once

#include "SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <unistd.h>

namespace coretest {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A failure to open returns an empty array, the same result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only if the file opened, was truncated and took every byte in one write.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline std::string local(const QString &path)
{
    // toStdString yields the path as UTF-8 bytes.
    return path.toStdString();
}

// A write call that lets `limit` bytes through in pieces of at most `chunk` bytes, then fails
// as a full disk does.
inline cardrel::SafeFile::WriteCall failingAfter(std::size_t limit, std::size_t chunk = 1 << 20)
{
    auto passed = std::make_shared<std::size_t>(0);
    return [=](int fd, const void *data, std::size_t size) -> ssize_t {
        // Each call passes at most the request, one chunk and what is left of the limit. With
        // limit 5 and chunk 2, a 10-byte request is served as 2, 2 and 1 bytes, and the next call
        // fails.
        const std::size_t allowed = std::min({size, chunk, limit - *passed});
        if (allowed == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::write(fd, data, allowed);
        // Only bytes actually written are counted, so a short or failed write leaves that room for
        // later calls.
        if (written > 0)
            *passed += static_cast<std::size_t>(written);
        return written;
    };
}

} // namespace coretest
