/*
 * Each timeout of the owned QTimer is forwarded as the Ticker's timeout signal.
 */
#include "platform/Ticker.h"

namespace cardrel {

QtTicker::QtTicker()
{
    connect(&m_timer, &QTimer::timeout, this, &Ticker::timeout);
}

} // namespace cardrel
