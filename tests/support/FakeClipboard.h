#pragma once

#include "platform/Clipboard.h"
#include "support/Installed.h"

#include <QStringList>

namespace cardrel {

// A clipboard of its own that keeps every text set on it, so tests never touch the desktop's.
// Installs itself as the program-wide clipboard for its lifetime.
class FakeClipboard final : public Installed<Clipboard> {
public:
    void setText(const QString &text) override;
    void setSecretText(const QString &text) override;
    QString text() const override;
    void clear() override;
    // Whether what the clipboard holds now was marked as a secret.
    bool holdsSecret() const { return m_secret; }
    // Every text set, secret or not, in order.
    const QStringList &history() const { return m_history; }

private:
    QString m_text;
    bool m_secret = false;
    QStringList m_history;
};

} // namespace cardrel
