#include "core/SafeFile.h"

#include "core/DataFileNames.h"
#include "core/FileHandle.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace cardrel {

namespace {

// Named after the data file, so that a writer holding its lock knows which leftovers are its own.
std::string temporaryTemplate(const std::string &path)
{
    return companionPath(path, ".", ".cardrel-XXXXXX");
}

std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// 0 for a regular file, or none yet; else why it is not replaced. A device node or a pipe in the
// data file's place is never swapped for a data file, nor a folder or a link.
int replaceable(const std::string &target)
{
    struct stat info { };
    if (::lstat(target.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return EPERM;
    // The rename needs only the folder's permission; a file the user made read-only stays as it is.
    return ::access(target.c_str(), W_OK) == 0 ? 0 : errno;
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

bool SafeFile::replace(const std::string &path, std::span<const unsigned char> bytes, Permissions permissions) const
{
    m_lastError = 0;
    if (const int refusal = replaceable(path); refusal != 0)
        return failed(refusal);
    std::string temporary = temporaryTemplate(path);
    FileHandle file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.isOpen())
        return failed(errno);
    const int error = fill(file, path, bytes, permissions);
    if (error != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int cause = error != 0 ? error : errno;
        ::unlink(temporary.c_str());
        return failed(cause);
    }
    syncFolder(folderOf(path));
    return true;
}

void SafeFile::removeLeftovers(const std::string &path)
{
    const std::filesystem::path pattern(temporaryTemplate(path));
    const std::string name = pattern.filename().string();
    const std::string stem = name.substr(0, name.size() - std::string_view("XXXXXX").size());
    std::error_code error;
    std::filesystem::directory_iterator entry(pattern.parent_path(), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string other = entry->path().filename().string();
        std::error_code ignored; // a leftover that cannot be removed is no reason to refuse the file
        if (other.size() == name.size() && other.starts_with(stem) && entry->is_regular_file(ignored))
            std::filesystem::remove(entry->path(), ignored);
    }
}

int SafeFile::fill(
    FileHandle &file, const std::string &target, std::span<const unsigned char> bytes, Permissions permissions) const
{
    // mkostemp makes the file readable and writable by its owner only.
    const bool permitted = permissions == Permissions::OwnerOnly || keepPermissions(file.fd(), target);
    if (!permitted || !writeAll(file.fd(), bytes) || ::fsync(file.fd()) != 0 || !file.close())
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
