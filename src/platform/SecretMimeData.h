#pragma once

#include <QString>

class QMimeData;

namespace cardrel {

// Clipboard contents holding a password as plain text, marked so that the desktop's clipboard
// managers keep it out of their histories. The caller hands it to the clipboard, which owns it.
QMimeData *secretMimeData(const QString &text);

} // namespace cardrel
