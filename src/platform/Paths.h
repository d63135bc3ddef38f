#pragma once

#include <QString>

namespace cardrel::Paths {

QString executablePath();
QString executableFolder();
// The executable's folder, the native separator, "Cardrel.dat".
QString dataFilePath();
// The same rule for any folder: exactly one separator before "Cardrel.dat", also for the root.
QString dataFilePathIn(const QString &folder);

// The help file beside the executable: its folder, the native separator, "cardrel.hlp".
QString helpFilePath();

} // namespace cardrel::Paths
