#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace cardrel {

// The typed password as the key bytes of the data file (Windows-1252). A character that
// Windows-1252 cannot hold is refused with a hint naming it: replacing it would make a key
// that could never be typed again.
std::optional<std::string> passwordKey(const QString &typed, QWidget *parent);

} // namespace cardrel
