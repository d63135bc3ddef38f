/*
 * Holds the last copied password and a ticker that calls forget ForgetAfter after each copy;
 * forget also runs at destruction.
 */
#include "platform/CopiedPassword.h"

#include "platform/Clipboard.h"
#include "platform/Ticker.h"

namespace cardrel {

CopiedPassword::CopiedPassword()
    : m_ticker(TickerSource::instance().create())
{
    // The ticker is the connection's context object, so the connection goes when the ticker is
    // destroyed.
    QObject::connect(m_ticker.get(), &Ticker::timeout, m_ticker.get(), [this] { forget(); });
}

CopiedPassword::~CopiedPassword()
{
    forget();
}

void CopiedPassword::copy(const QString &password)
{
    Clipboard::instance().setSecretText(password);
    m_copied = password;
    m_ticker->start(ForgetAfter);
}

void CopiedPassword::forget()
{
    m_ticker->stop();
    // A null text means nothing is pending, so a second forget does nothing.
    if (m_copied.isNull())
        return;
    // Text copied since then differs and stays.
    if (Clipboard::instance().text() == m_copied)
        Clipboard::instance().clear();
    m_copied = QString();
}

} // namespace cardrel
