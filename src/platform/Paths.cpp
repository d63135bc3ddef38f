#include "platform/Paths.h"

#include "core/globalFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace cardrel::Paths {

QString executablePath()
{
    return QCoreApplication::applicationFilePath();
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString dataFilePath()
{
    const QString folder = executableFolder();
    const bool writable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    const QString path
        = dataFilePathFor(folder, writable, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString dataFilePathFor(const QString &executableFolder, bool executableFolderWritable, const QString &userDataHome)
{
    if (executableFolderWritable)
        return dataFilePathIn(executableFolder);
    return dataFilePathIn(QDir(userDataHome).filePath(QStringLiteral("Orvantic/Cardrel")));
}

QString dataFilePathIn(const QString &folder)
{
    const std::string native = QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString();
    return QFile::decodeName(cardrel::dataFilePath(native, QDir::separator().toLatin1()).c_str());
}

QString helpFilePath()
{
    return helpFilePathIn(executableFolder());
}

QString helpFilePathIn(const QString &executableFolder)
{
    const std::string native = QFile::encodeName(QDir::toNativeSeparators(executableFolder)).toStdString();
    const QString beside = QFile::decodeName(trailingSeparator(native, QDir::separator().toLatin1()).c_str())
        + QStringLiteral("cardrel.hlp");
    const QString installed
        = QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../share/cardrel/cardrel.hlp")));
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

} // namespace cardrel::Paths
