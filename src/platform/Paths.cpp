#include "platform/Paths.h"

#include "core/globalFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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
    return dataFilePathIn(executableFolder());
}

QString dataFilePathIn(const QString &folder)
{
    const std::string native = QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString();
    return QFile::decodeName(cardrel::dataFilePath(native, QDir::separator().toLatin1()).c_str());
}

QString helpFilePath()
{
    const std::string native = QFile::encodeName(QDir::toNativeSeparators(executableFolder())).toStdString();
    return QFile::decodeName(trailingSeparator(native, QDir::separator().toLatin1()).c_str())
        + QStringLiteral("cardrel.hlp");
}

} // namespace cardrel::Paths
