/*
 * show stores the icon and tip and marks the icon shown; each new icon takes the area setting
 * current when it is made.
 */
#include "support/FakeTrays.h"

namespace cardrel {

void FakeTrayIcon::show(const QIcon &icon, const QString &tip)
{
    m_icon = icon;
    m_tip = tip;
    m_shownByProgram = true;
}

std::unique_ptr<TrayIcon> FakeTrays::create()
{
    auto icon = std::make_unique<FakeTrayIcon>(m_areaPresent);
    m_made.append(icon.get());
    return icon;
}

} // namespace cardrel
