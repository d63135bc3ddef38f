#pragma once

#include "platform/ReplaceableService.h"

#include <QString>

class QWidget;

namespace cardrel {

class ToolTipHints;

// A brief hint shown beside a control, gone again by itself: why a typed character was refused.
// The program-wide instance is a ToolTipHints; tests install a recording fake with setInstance().
class Hints : public ReplaceableService<Hints, ToolTipHints> {
public:
    virtual ~Hints() = default;
    virtual void show(QWidget *control, const QString &text) = 0;
};

class ToolTipHints final : public Hints {
public:
    void show(QWidget *control, const QString &text) override;
};

} // namespace cardrel
