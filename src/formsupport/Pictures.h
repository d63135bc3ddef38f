#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at run time so that they stay sharp at every size and pixel ratio.
namespace cardrel::Pictures {

enum class Picture {
    Records, // 32x32 beside the heading "Passwords on File", on black: a stack of cards with a key
    Exit, // 16x16 beside the link "Exit Cardrel", on black: a power symbol
    Hide, // 16x16 beside the link "Hide Cardrel", on black: a window sinking into the notification area
    Add, // 16x16 on the button "Add a New Record": a new card
    Delete, // 16x16 on the button "Delete Current Record": a card struck out
    Copy, // 16x16 on the button "Copy Password to Clipboard": a clipboard holding a password
    Find, // 16x16 on the button "Find a Password": a magnifying glass
    First, // 16x16 alone on a 24x23 button: |<
    Back, // 16x16 left of the text "Back": <
    Next, // 16x16 right of the text "Next": >
    Last, // 16x16 alone on a 24x23 button: >|
    Program, // the program's icon: a red card with a white keyhole
};

// The picture drawn at size x size logical pixels, transparent around the motif, sharp at the
// given device pixel ratio (drawn at size*dpr device pixels, with the pixmap's devicePixelRatio set).
// A null pixmap when size is not positive or too large to allocate; a ratio that is not a positive
// number counts as 1.
QPixmap draw(Picture picture, int size, qreal devicePixelRatio = 1.0);

// A notification area (the tray beside the clock) holding the program's icon, for the notice that
// explains hiding: `size` is the whole picture, 132 x 27 on the notice. The icon's centre lies 62/132 of
// the way across, where the notice's pointer line meets it; other sizes stretch the whole picture to fit.
// Opaque; sharpness, null pixmaps and the ratio as for draw(). Needs a QGuiApplication for the clock's text.
QPixmap drawTray(QSize size, qreal devicePixelRatio = 1.0);

// The program icon, drawn at each size when that size is first needed.
QIcon programIcon();

} // namespace cardrel::Pictures
