#pragma once

#include <QString>

namespace cardrel::Paths {

QString executablePath();
QString executableFolder();
// The executable's folder, the native separator, "Cardrel.dat".
QString dataFilePath();

} // namespace cardrel::Paths
