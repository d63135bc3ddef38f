#pragma once

#include <QString>

namespace cardrel {

// Plain-text clipboard of the desktop.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;

    // The program-wide instance; tests install a recording fake with setInstance().
    static Clipboard &instance();
    static void setInstance(Clipboard *clipboard);
};

class DesktopClipboard final : public Clipboard {
public:
    void setText(const QString &text) override;
    QString text() const override;
};

} // namespace cardrel
