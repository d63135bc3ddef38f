#include "core/SafeFile.h"

#include "core/FileHandle.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cardrel {

namespace {

// The file a symbolic link leads to, so that the link itself survives the rename.
std::string resolvedTarget(const std::string &path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool keepPermissions(int fd, const std::string &target)
{
    struct stat info { };
    if (::stat(target.c_str(), &info) != 0)
        return errno == ENOENT; // a new file keeps mkstemp's owner-only mode
    return ::fchmod(fd, info.st_mode & 07777) == 0;
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the new file is
// already complete and in place then, so that is not a failure of the save.
void syncFolder(const std::string &folder)
{
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        ::fsync(dir.fd());
}

} // namespace

SafeFile::SafeFile(WriteCall write)
    : m_write(write ? std::move(write) : WriteCall(::write))
{
}

bool SafeFile::replace(const std::string &path, std::span<const unsigned char> bytes) const
{
    m_lastError = 0;
    const std::string target = resolvedTarget(path);
    // The rename needs only the folder's permission; a file the user made read-only stays as it is.
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT)
        return failed(errno);
    // A short name of its own in the same folder: the data file's name may be as long as a name can be.
    std::string temporary = folderOf(target) + "/.cardrel-XXXXXX";
    FileHandle file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.isOpen())
        return failed(errno);
    const int error = fill(file, target, bytes);
    if (error != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int cause = error != 0 ? error : errno;
        ::unlink(temporary.c_str());
        return failed(cause);
    }
    syncFolder(folderOf(target));
    return true;
}

int SafeFile::fill(FileHandle &file, const std::string &target, std::span<const unsigned char> bytes) const
{
    if (!keepPermissions(file.fd(), target) || !writeAll(file.fd(), bytes) || ::fsync(file.fd()) != 0 || !file.close())
        return errno;
    return 0;
}

bool SafeFile::failed(int error) const
{
    m_lastError = error;
    return false;
}

bool SafeFile::writeAll(int fd, std::span<const unsigned char> bytes) const
{
    while (!bytes.empty()) {
        const ssize_t written = m_write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO; // a write that neither writes nor says why
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace cardrel
