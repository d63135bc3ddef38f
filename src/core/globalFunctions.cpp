#include "globalFunctions.h"

namespace cardrel {

std::string trailingSeparator(std::string path, char separator)
{
    if (path.empty() || path.back() != separator)
        path.push_back(separator);
    return path;
}

std::string dataFilePath(const std::string &executableFolder, char separator)
{
    return trailingSeparator(executableFolder, separator) + "Cardrel.dat";
}

} // namespace cardrel
