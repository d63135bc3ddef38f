#pragma once

#include "platform/Ticker.h"
#include "support/Installed.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace cardrel {

// A timer that ticks only when a test says so, and keeps a log of what was done with it.
class FakeTicker final : public Ticker {
    Q_OBJECT

public:
    void start(std::chrono::milliseconds interval) override;
    void stop() override;
    bool isActive() const override { return m_active; }
    std::chrono::milliseconds interval() const { return m_interval; }
    // One tick, as the interval's end would bring it; nothing while the timer is stopped.
    void fire();
    // "start 300000", "stop", ... in order.
    const QStringList &log() const { return m_log; }

private:
    bool m_active = false;
    std::chrono::milliseconds m_interval { 0 };
    QStringList m_log;
};

// Makes FakeTickers and remembers them. Installs itself as the program-wide source for its lifetime.
class FakeTickers final : public Installed<TickerSource> {
public:
    std::unique_ptr<Ticker> create() override;
    // The last timer made, while it lives.
    FakeTicker *last() const { return m_made.isEmpty() ? nullptr : m_made.last().data(); }
    // The first living timer started with this interval, or nullptr.
    FakeTicker *startedWith(std::chrono::milliseconds interval) const;

private:
    QList<QPointer<FakeTicker>> m_made;
};

} // namespace cardrel
