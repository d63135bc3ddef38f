#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cardrel {

namespace {

QString errorText(const QString &folder)
{
    return QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

// Empty when the folder is a real folder of this user that nobody else may enter.
QString problemWith(const QString &folder)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return errorText(folder);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link").arg(folder);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(folder);
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("%1 may be entered by other users (mode %2)")
            .arg(folder, QString::number(info.st_mode & 07777, 8).rightJustified(4, u'0'));
    return {};
}

QString ownFolderPath()
{
    return QDir::tempPath() + QStringLiteral("/cardrel-%1").arg(::geteuid());
}

} // namespace

RuntimeFolder RuntimeFolder::find()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative one is no place at all: the folder of a socket may not depend on where we started.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        folder = ownFolderPath();
        // Made here or found: either way it is checked below, as someone else may have made it first.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return { {}, errorText(folder) };
    }
    QString problem = problemWith(folder);
    if (!problem.isEmpty())
        return { {}, std::move(problem) };
    return { std::move(folder), {} };
}

} // namespace cardrel
