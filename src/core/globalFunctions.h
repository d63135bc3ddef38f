#pragma once

#include <string>

namespace cardrel {

// The text with the separator at its end, added only when it is missing.
std::string trailingSeparator(std::string path, char separator = '/');
// The data file beside the executable: its folder, the separator, "Cardrel.dat".
std::string dataFilePath(const std::string &executableFolder, char separator = '/');

} // namespace cardrel
