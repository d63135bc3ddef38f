#pragma once

class QWidget;

namespace cardrel {

// Places a top-level window in the middle of its screen's available area.
void centreOnScreen(QWidget &window);

} // namespace cardrel
