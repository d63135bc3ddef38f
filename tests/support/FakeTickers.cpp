/*
 * Timers that log each start and stop and tick only when a test calls fire; the source keeps
 * QPointers to the timers it makes, so its lookups skip destroyed ones.
 */
#include "support/FakeTickers.h"

namespace cardrel {

void FakeTicker::start(std::chrono::milliseconds interval)
{
    m_active = true;
    m_interval = interval;
    m_log.append(QStringLiteral("start %1").arg(interval.count()));
}

void FakeTicker::stop()
{
    m_active = false;
    m_log.append(QStringLiteral("stop"));
}

void FakeTicker::fire()
{
    // A stopped timer ignores fire, as a real one would not tick.
    if (m_active)
        emit timeout();
}

std::unique_ptr<Ticker> FakeTickers::create()
{
    auto ticker = std::make_unique<FakeTicker>();
    m_made.append(ticker.get());
    return ticker;
}

FakeTicker *FakeTickers::startedWith(std::chrono::milliseconds interval) const
{
    // A destroyed timer reads as null through its QPointer and is skipped.
    for (const QPointer<FakeTicker> &ticker : m_made) {
        if (ticker && ticker->interval() == interval)
            return ticker.data();
    }
    return nullptr;
}

} // namespace cardrel
