#pragma once

#include <QPoint>
#include <QSize>

namespace cardrel {

// The middle of the first row of a result list of the program's forms, a tree list `list` in size
// with a picture at the start of each row, in the list's own coordinates. Qt lays the header and the
// rows out by the font, so they are measured on such a list built here with the forms' font; needs a
// QApplication.
QPoint firstRowCentre(QSize list);

} // namespace cardrel
