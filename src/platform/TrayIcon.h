#pragma once

#include "platform/ReplaceableService.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

namespace cardrel {

// The program's icon in the desktop's notification area, the way back to a hidden window.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    enum class Click { DoubleClick, RightPress, Other };

    // Whether the desktop has a notification area now.
    virtual bool isAvailable() const = 0;
    virtual void show(const QIcon &icon, const QString &tip) = 0;
    virtual void hide() = 0;
    // Whether the icon is on the desktop now: shown by the program, and a notification area there to hold it.
    virtual bool isShown() const = 0;

signals:
    // Sent once the desktop's press has been handled, so that the answer may take the icon away.
    void clicked(cardrel::TrayIcon::Click click);
};

class SystemTraySource;

// Makes the program's tray icons: QSystemTrayIcon-backed ones unless a test has installed a source of its own.
class TraySource : public ReplaceableService<TraySource, SystemTraySource> {
public:
    virtual ~TraySource() = default;
    virtual std::unique_ptr<TrayIcon> create() = 0;
};

class SystemTrayIcon final : public TrayIcon {
    Q_OBJECT

public:
    SystemTrayIcon();
    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void show(const QIcon &icon, const QString &tip) override;
    void hide() override { m_icon.hide(); }
    bool isShown() const override;

private:
    QSystemTrayIcon m_icon;
};

class SystemTraySource final : public TraySource {
public:
    std::unique_ptr<TrayIcon> create() override { return std::make_unique<SystemTrayIcon>(); }
};

} // namespace cardrel
