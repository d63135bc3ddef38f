#pragma once

#include "platform/ReplaceableService.h"

#include <QString>

struct ca_context;

namespace cardrel {

class CanberraSoundPlayer;

// Plays one of the system's sounds by its Windows name ("SystemStart"; an empty name is the sound
// that ends a run). Failures are not reported: where no sound service answers, nothing is heard.
// The program-wide instance is a CanberraSoundPlayer; tests install a recording fake with setInstance().
class SoundPlayer : public ReplaceableService<SoundPlayer, CanberraSoundPlayer> {
public:
    enum class Wait { No, UntilEnd };

    virtual ~SoundPlayer() = default;
    virtual void play(const QString &systemSound, Wait wait) = 0;
};

// The desktop's sound theme through libcanberra.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer() = default;
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer &) = delete;
    CanberraSoundPlayer &operator=(const CanberraSoundPlayer &) = delete;

    void play(const QString &systemSound, Wait wait) override;

    // The freedesktop sound theme's name for a Windows system sound.
    static QString themeSound(const QString &systemSound);

private:
    bool open();

    ca_context *m_context = nullptr;
    bool m_failed = false;
};

} // namespace cardrel
