#pragma once

#include <string>

namespace cardrel {

// The text with the separator at its end, added only when it is missing.
std::string trailingSeparator(std::string path, char separator = '/');

} // namespace cardrel
