#include "FontCheck.h"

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

QStringList tahomaFiles(const QStringList &folders)
{
    QStringList found;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().compare(QLatin1String("tahoma.ttf"), Qt::CaseInsensitive) == 0)
                found.append(it.filePath());
        }
    }
    return found;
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
    for (const QString &file : tahomaFiles(m_folders)) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0)
            continue;
        // A file may carry the name without carrying the font.
        if (QFontDatabase::applicationFontFamilies(id).contains(Tahoma, Qt::CaseInsensitive)) {
            m_addedId = id;
            m_fontAdded = true;
            return;
        }
        QFontDatabase::removeApplicationFont(id);
    }
}

// Like the original release, the flag stays as it is; only what this check added goes.
void FontCheck::release()
{
    if (m_addedId < 0)
        return;
    QFontDatabase::removeApplicationFont(m_addedId);
    m_addedId = -1;
}

} // namespace cardrel
