#pragma once

#include "platform/Clock.h"
#include "support/Installed.h"

namespace cardrel {

// A clock that always shows the same day. Installs itself as the program-wide clock for its lifetime.
class FakeClock final : public Installed<Clock> {
public:
    explicit FakeClock(QDate today)
        : m_today(today)
    {
    }
    QDate today() const override { return m_today; }

private:
    QDate m_today;
};

} // namespace cardrel
