#pragma once

#include "platform/ReplaceableService.h"

#include <QString>

namespace cardrel {

class DesktopClipboard;

// Plain-text clipboard of the desktop.
// The program-wide instance is a DesktopClipboard; tests install a recording fake with setInstance().
class Clipboard : public ReplaceableService<Clipboard, DesktopClipboard> {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    // The text marked as a secret, which the desktop's clipboard managers keep out of their histories.
    virtual void setSecretText(const QString &text) = 0;
    virtual QString text() const = 0;
    // Leaves the clipboard empty.
    virtual void clear() = 0;
};

class DesktopClipboard final : public Clipboard {
public:
    void setText(const QString &text) override;
    void setSecretText(const QString &text) override;
    QString text() const override;
    void clear() override;
};

} // namespace cardrel
