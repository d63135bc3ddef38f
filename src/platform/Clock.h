#pragma once

#include "platform/ReplaceableService.h"

#include <QDate>

namespace cardrel {

class SystemClock;

// Today's date, as the main window shows it.
// The program-wide instance is a SystemClock; tests install a fixed one with setInstance().
class Clock : public ReplaceableService<Clock, SystemClock> {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

} // namespace cardrel
