#include "support/FakeClipboard.h"

namespace cardrel {

void FakeClipboard::setText(const QString &text)
{
    m_text = text;
    m_history.append(text);
}

QString FakeClipboard::text() const
{
    return m_text;
}

} // namespace cardrel
