#include "platform/FontCheck.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QStandardPaths>

namespace cardrel {

namespace {

const QString Tahoma = QStringLiteral("Tahoma");

bool tahomaKnown()
{
    return QFontDatabase::families().contains(Tahoma, Qt::CaseInsensitive);
}

bool isTahomaFile(const QString &fileName)
{
    return fileName.compare(QLatin1String("tahoma.ttf"), Qt::CaseInsensitive) == 0;
}

} // namespace

FontCheck::FontCheck()
    : FontCheck(defaultFontFolders())
{
}

FontCheck::FontCheck(QStringList fontFolders)
    : m_folders(std::move(fontFolders))
{
}

QStringList FontCheck::defaultFontFolders()
{
    // The user's and the system's font folders (~/.local/share/fonts, ~/.fonts, /usr/share/fonts...),
    // and Debian's fonts-wine, which keeps its Tahoma outside the folders that fontconfig searches.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders.append(QStringLiteral("/usr/share/wine/fonts"));
    return folders;
}

void FontCheck::check()
{
    if (m_addedId >= 0)
        return;
    if (tahomaKnown()) {
        m_fontAdded = true;
        return;
    }
    // The folders are walked only until a file provides the font: this runs before the first window.
    for (const QString &folder : m_folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (isTahomaFile(it.fileName()) && addTahoma(it.filePath()))
                return;
        }
    }
}

bool FontCheck::addTahoma(const QString &file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return false;
    // A file may carry the name without carrying the font.
    if (!QFontDatabase::applicationFontFamilies(id).contains(Tahoma, Qt::CaseInsensitive)) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    m_addedId = id;
    m_fontAdded = true;
    return true;
}

// The flag stays as it is; only what this check added goes.
void FontCheck::release()
{
    if (m_addedId < 0)
        return;
    QFontDatabase::removeApplicationFont(m_addedId);
    m_addedId = -1;
}

} // namespace cardrel
