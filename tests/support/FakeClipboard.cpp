/*
 * Holds the clipboard text in memory with a secret flag; each set appends to the history, and
 * clear empties the text but never the history.
 */
#include "support/FakeClipboard.h"

namespace cardrel {

void FakeClipboard::setText(const QString &text)
{
    m_text = text;
    m_secret = false;
    m_history.append(text);
}

void FakeClipboard::setSecretText(const QString &text)
{
    setText(text);
    m_secret = true;
}

QString FakeClipboard::text() const
{
    return m_text;
}

void FakeClipboard::clear()
{
    m_text.clear();
    m_secret = false;
}

} // namespace cardrel
