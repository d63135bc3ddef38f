#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <sys/types.h>

namespace cardrel {

class FileHandle;

// Replaces the whole content of a file so that a failure, or the end of the process, part way
// leaves the previous content whole: the bytes go to a temporary file in the same folder, which
// is flushed to the disk and then renamed over the file. The path is the data file's real path:
// a symbolic link in its place would be replaced by the new file.
class SafeFile {
public:
    // How bytes reach the temporary file: POSIX write() unless a test injects a failing one.
    using WriteCall = std::function<ssize_t(int fd, const void *data, std::size_t size)>;

    enum class Permissions {
        Kept, // a file that existed keeps its permissions; a new one is readable by its owner only
        OwnerOnly, // readable and writable by the owner only, whatever was there before
    };

    explicit SafeFile(WriteCall write = {});

    // False when any step fails, or when the file may not be written or is no regular file; the
    // temporary file is then removed and the file left as it was.
    bool replace(const std::string &path, std::span<const unsigned char> bytes,
        Permissions permissions = Permissions::Kept) const;
    // Removes the temporary files that replacing the file at `path` left behind when a writer was
    // killed part way. Only for the holder of the file's writers' lock: another writer's file
    // would be taken from under it.
    static void removeLeftovers(const std::string &path);
    // Why the last replace failed: the system's error number, 0 after a success.
    int lastError() const noexcept { return m_lastError; }

private:
    bool writeAll(int fd, std::span<const unsigned char> bytes) const;
    // Permissions, bytes, sync and close of the temporary file: 0, or the error number of the step that failed.
    int fill(FileHandle &file, const std::string &target, std::span<const unsigned char> bytes,
        Permissions permissions) const;
    bool failed(int error) const;

    WriteCall m_write;
    mutable int m_lastError = 0;
};

} // namespace cardrel
