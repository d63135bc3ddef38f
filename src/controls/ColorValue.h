#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace cardrel {

// A colour as the forms store it: red in the lowest byte, then green, then blue. From 0x80000000 up,
// the low byte names a colour of the desktop's scheme, looked up each time it is drawn.
using ColorValue = quint32;

constexpr ColorValue SystemColorFlag = 0x80000000;

constexpr ColorValue rgbValue(quint8 red, quint8 green, quint8 blue)
{
    return ColorValue(red) | ColorValue(green) << 8 | ColorValue(blue) << 16;
}

constexpr bool isSystemColor(ColorValue value)
{
    return (value & SystemColorFlag) != 0;
}

// The desktop colour indexes the forms use, numbered as the Windows colour scheme numbers them.
namespace SysColor {
constexpr ColorValue ScrollBar = 0x80000000;
constexpr ColorValue Background = 0x80000001;
constexpr ColorValue ActiveCaption = 0x80000002;
constexpr ColorValue InactiveCaption = 0x80000003;
constexpr ColorValue Menu = 0x80000004;
constexpr ColorValue Window = 0x80000005;
constexpr ColorValue WindowFrame = 0x80000006;
constexpr ColorValue MenuText = 0x80000007;
constexpr ColorValue WindowText = 0x80000008;
constexpr ColorValue CaptionText = 0x80000009;
constexpr ColorValue ActiveBorder = 0x8000000A;
constexpr ColorValue InactiveBorder = 0x8000000B;
constexpr ColorValue AppWorkspace = 0x8000000C;
constexpr ColorValue Highlight = 0x8000000D;
constexpr ColorValue HighlightText = 0x8000000E;
constexpr ColorValue BtnFace = 0x8000000F;
constexpr ColorValue BtnShadow = 0x80000010;
constexpr ColorValue GrayText = 0x80000011;
constexpr ColorValue BtnText = 0x80000012;
constexpr ColorValue InactiveCaptionText = 0x80000013;
constexpr ColorValue BtnHighlight = 0x80000014;
constexpr ColorValue DarkShadow3D = 0x80000015;
constexpr ColorValue Light3D = 0x80000016;
constexpr ColorValue InfoText = 0x80000017;
constexpr ColorValue InfoBk = 0x80000018;
constexpr ColorValue HotLight = 0x8000001A;
constexpr ColorValue GradientActiveCaption = 0x8000001B;
constexpr ColorValue GradientInactiveCaption = 0x8000001C;
constexpr ColorValue MenuHighlight = 0x8000001D;
constexpr ColorValue MenuBar = 0x8000001E;
} // namespace SysColor

// Resolves a colour value against the given palette now; a system colour is never remembered, so a
// theme change shows at the next paint. Unknown system colour indexes resolve to black.
QColor toQColor(ColorValue value, const QPalette &palette);

// The plain colour value of an opaque colour (alpha is dropped).
ColorValue fromQColor(const QColor &colour);

} // namespace cardrel
