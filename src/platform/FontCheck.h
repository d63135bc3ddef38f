#pragma once

#include <QStringList>

namespace cardrel {

// Makes Tahoma available for the run: already known counts; otherwise tahoma.ttf from the font
// folders is added and removed again by release().
class FontCheck {
public:
    FontCheck();
    explicit FontCheck(QStringList fontFolders);

    void check();
    void release();
    // True when Tahoma is available for the run.
    bool fontAdded() const { return m_fontAdded; }

    static QStringList defaultFontFolders();

private:
    bool addTahoma(const QString &file);

    QStringList m_folders;
    bool m_fontAdded = false;
    int m_addedId = -1;
};

} // namespace cardrel
