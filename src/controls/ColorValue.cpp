#include "controls/ColorValue.h"

#include <array>
#include <optional>

namespace cardrel {

namespace {

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

using SchemeEntry = std::optional<PaletteEntry>;

// Desktop colour index -> the palette colour that plays the same part in a Qt theme.
// Index 25 has no colour in the Windows scheme either.
constexpr std::array<SchemeEntry, 31> schemeToPalette { {
    PaletteEntry { QPalette::Active, QPalette::Button }, // scroll bar
    PaletteEntry { QPalette::Active, QPalette::Dark }, // desktop background
    PaletteEntry { QPalette::Active, QPalette::Highlight }, // active caption
    PaletteEntry { QPalette::Active, QPalette::Mid }, // inactive caption
    PaletteEntry { QPalette::Active, QPalette::Window }, // menu
    PaletteEntry { QPalette::Active, QPalette::Base }, // window
    PaletteEntry { QPalette::Active, QPalette::Shadow }, // window frame
    PaletteEntry { QPalette::Active, QPalette::WindowText }, // menu text
    PaletteEntry { QPalette::Active, QPalette::Text }, // window text
    PaletteEntry { QPalette::Active, QPalette::HighlightedText }, // caption text
    PaletteEntry { QPalette::Active, QPalette::Window }, // active border
    PaletteEntry { QPalette::Active, QPalette::Window }, // inactive border
    PaletteEntry { QPalette::Active, QPalette::Mid }, // application workspace
    PaletteEntry { QPalette::Active, QPalette::Highlight }, // highlight
    PaletteEntry { QPalette::Active, QPalette::HighlightedText }, // highlight text
    PaletteEntry { QPalette::Active, QPalette::Button }, // button face
    PaletteEntry { QPalette::Active, QPalette::Dark }, // button shadow
    PaletteEntry { QPalette::Disabled, QPalette::Text }, // grey text
    PaletteEntry { QPalette::Active, QPalette::ButtonText }, // button text
    PaletteEntry { QPalette::Active, QPalette::Midlight }, // inactive caption text
    PaletteEntry { QPalette::Active, QPalette::Light }, // button highlight
    PaletteEntry { QPalette::Active, QPalette::Shadow }, // 3-D dark shadow
    PaletteEntry { QPalette::Active, QPalette::Midlight }, // 3-D light
    PaletteEntry { QPalette::Active, QPalette::ToolTipText }, // info text
    PaletteEntry { QPalette::Active, QPalette::ToolTipBase }, // info background
    std::nullopt, // unused
    PaletteEntry { QPalette::Active, QPalette::Link }, // hot-tracked item
    PaletteEntry { QPalette::Active, QPalette::Highlight }, // active caption gradient
    PaletteEntry { QPalette::Active, QPalette::Mid }, // inactive caption gradient
    PaletteEntry { QPalette::Active, QPalette::Highlight }, // menu highlight
    PaletteEntry { QPalette::Active, QPalette::Window }, // menu bar
} };

QColor systemColor(quint32 index, const QPalette &palette)
{
    if (index >= schemeToPalette.size() || !schemeToPalette[index])
        return Qt::black;
    const PaletteEntry entry = *schemeToPalette[index];
    return palette.color(entry.group, entry.role);
}

} // namespace

QColor toQColor(ColorValue value, const QPalette &palette)
{
    if (isSystemColor(value))
        return systemColor(value & 0xFF, palette);
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

ColorValue fromQColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return rgbValue(quint8(rgb.red()), quint8(rgb.green()), quint8(rgb.blue()));
}

} // namespace cardrel
