#include "globalFunctions.h"

namespace cardrel {

std::string trailingSeparator(std::string path, char separator)
{
    if (path.empty() || path.back() != separator)
        path.push_back(separator);
    return path;
}

} // namespace cardrel
