#pragma once

#include "platform/SoundPlayer.h"
#include "support/Installed.h"

#include <QList>
#include <utility>

namespace cardrel {

// Records each sound instead of playing it. Installs itself as the program-wide player for its lifetime.
class FakeSoundPlayer final : public Installed<SoundPlayer> {
public:
    using Played = std::pair<QString, Wait>;
    void play(const QString &systemSound, Wait wait) override { m_played.append({ systemSound, wait }); }
    const QList<Played> &played() const { return m_played; }

private:
    QList<Played> m_played;
};

} // namespace cardrel
