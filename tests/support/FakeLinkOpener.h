#pragma once

#include "platform/LinkOpener.h"
#include "support/Installed.h"

#include <QStringList>

namespace cardrel {

// Records each link instead of opening it. Installs itself as the program-wide opener for its
// lifetime.
class FakeLinkOpener final : public Installed<LinkOpener> {
public:
    void open(const QString &target) override;
    // Every target handed over, in order, exactly as given.
    const QStringList &opened() const { return m_opened; }

private:
    QStringList m_opened;
};

} // namespace cardrel
