#include "core/IoError.h"

#include <cerrno>

namespace cardrel {

IoError::IoError(int code)
    : IoError(code, textFor(code))
{
}

IoError::IoError(int code, const std::string &message)
    : std::runtime_error(message)
    , m_code(code)
{
}

std::string IoError::textFor(int code)
{
    switch (code) {
    case FileNotFound:
        return "File not found";
    case InvalidFilename:
        return "Invalid filename";
    case TooManyOpenFiles:
        return "Too many open files";
    case FileAccessDenied:
        return "File access denied";
    case ReadBeyondEnd:
        return "Read beyond end of file";
    case DiskFull:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(code);
    }
}

int IoError::codeForErrno(int error) noexcept
{
    // Numbered as the Windows run-time library numbers the same failures, so a user sees the
    // texts above; EIO would otherwise read as errno 5, "File access denied".
    constexpr int DeviceReadFault = 30;
    switch (error) {
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return InvalidFilename;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return FileAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DiskFull;
    case EIO:
        return DeviceReadFault;
    default:
        // An errno that shares its number with one of the texts above (ENETDOWN is 100, EINTR 4)
        // must not show that text.
        return textFor(error).starts_with("I/O error ") ? error : DeviceReadFault;
    }
}

IoError IoError::fromErrno(int error)
{
    return IoError(codeForErrno(error));
}

} // namespace cardrel
