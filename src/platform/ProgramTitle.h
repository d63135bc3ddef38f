#pragma once

#include <QString>

namespace cardrel {

// The program's title: the application's name once it is set up, and the title of plain boxes.
inline QString programTitle()
{
    return QStringLiteral("Orvantic Cardrel");
}

} // namespace cardrel
