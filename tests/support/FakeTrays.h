#pragma once

#include "platform/TrayIcon.h"
#include "support/Installed.h"

#include <QList>
#include <QPointer>

namespace cardrel {

// A tray icon on a desktop that a test describes: with or without a notification area. It remembers
// what it shows, and a test presses it with press().
class FakeTrayIcon final : public TrayIcon {
    Q_OBJECT

public:
    explicit FakeTrayIcon(bool areaPresent)
        : m_areaPresent(areaPresent)
    {
    }
    bool isAvailable() const override { return m_areaPresent; }
    void show(const QIcon &icon, const QString &tip) override;
    void hide() override { m_shownByProgram = false; }
    bool isShown() const override { return m_shownByProgram && m_areaPresent; }
    QString tip() const { return m_tip; }
    bool hasIcon() const { return !m_icon.isNull(); }
    void press(Click click) { emit clicked(click); }

private:
    bool m_areaPresent;
    bool m_shownByProgram = false;
    QIcon m_icon;
    QString m_tip;
};

// Makes FakeTrayIcons and remembers them. Installs itself as the program-wide source for its lifetime.
class FakeTrays final : public Installed<TraySource> {
public:
    // Whether the desktop of the icons made from now on has a notification area.
    void setAreaPresent(bool present) { m_areaPresent = present; }
    std::unique_ptr<TrayIcon> create() override;
    FakeTrayIcon *last() const { return m_made.isEmpty() ? nullptr : m_made.last().data(); }

private:
    bool m_areaPresent = true;
    QList<QPointer<FakeTrayIcon>> m_made;
};

} // namespace cardrel
