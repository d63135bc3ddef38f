/*
 * Finds the running executable and, from its folder, the data file and help file. dataFilePath
 * checks whether that folder is writable and hands the answer to dataFilePathFor, which picks it
 * or a folder under the user's data location. dataFilePathIn and helpFilePathIn join names through
 * withSeparator.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace cardrel::Paths {

namespace {

// The folder in native form with exactly one separator at its end, also for the root.
QString withSeparator(const QString &folder)
{
    QString native = QDir::toNativeSeparators(folder);
    // A root such as "/" already ends in a separator and is left alone: "/" gives "/Cardrel.dat",
    // "/opt/x" gives "/opt/x/Cardrel.dat".
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

} // namespace

QString executablePath()
{
    // The kernel's link to the running executable is what the application object reads on Linux.
    if (!QCoreApplication::instance())
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QCoreApplication::applicationFilePath();
}

QString executableFolder()
{
    return QFileInfo(executablePath()).absolutePath();
}

QString dataFilePath()
{
    const QString folder = executableFolder();
    // access() checks write permission for the process's real user; a missing folder also counts
    // as not writable.
    const bool writable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    return dataFilePathFor(folder, writable, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString dataFilePathWithFolder()
{
    const QString path = dataFilePath();
    // A failed mkpath is not reported; the path is returned either way.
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
    return withSeparator(folder) + QStringLiteral("Cardrel.dat");
}

QString helpFilePath()
{
    return helpFilePathIn(executableFolder());
}

QString helpFilePathIn(const QString &executableFolder)
{
    const QString beside = withSeparator(executableFolder) + QStringLiteral("cardrel.hlp");
    const QString installed
        = QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../share/cardrel/cardrel.hlp")));
    // For /usr/bin with no cardrel.hlp there, this gives /usr/share/cardrel/cardrel.hlp, but only
    // if that file exists.
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

} // namespace cardrel::Paths
