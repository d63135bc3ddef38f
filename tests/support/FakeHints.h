#pragma once

#include "platform/Hints.h"
#include "support/Installed.h"

#include <QStringList>

namespace cardrel {

// Records each hint instead of showing it. Installs itself as the program-wide service for its lifetime.
class FakeHints final : public Installed<Hints> {
public:
    void show(QWidget *, const QString &text) override { m_shown.append(text); }
    const QStringList &shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    QStringList m_shown;
};

} // namespace cardrel
