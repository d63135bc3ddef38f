#include "platform/SoundPlayer.h"

#include <canberra.h>

#include <condition_variable>
#include <mutex>

namespace cardrel {

namespace {

// Longest wait for a sound that should end before the program goes on: a sound service that
// never reports the end must not keep the program from ending.
constexpr auto LongestWait = std::chrono::seconds(5);

struct Finished {
    std::mutex mutex;
    std::condition_variable signal;
    bool done = false;
};

// Runs on libcanberra's own thread when the sound has ended or failed.
void soundFinished(ca_context *, uint32_t, int, void *userdata)
{
    auto *finished = static_cast<Finished *>(userdata);
    const std::lock_guard lock(finished->mutex);
    finished->done = true;
    finished->signal.notify_all();
}

} // namespace

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (m_context)
        ca_context_destroy(m_context);
}

QString CanberraSoundPlayer::themeSound(const QString &systemSound)
{
    if (systemSound == QLatin1String("SystemStart"))
        return QStringLiteral("desktop-login");
    if (systemSound.isEmpty())
        return QStringLiteral("desktop-logout");
    return QStringLiteral("bell");
}

bool CanberraSoundPlayer::open()
{
    // Opened at the first sound, once: a program that plays none never talks to a sound service.
    if (!m_context && !m_failed) {
        m_failed = ca_context_create(&m_context) != CA_SUCCESS || ca_context_open(m_context) != CA_SUCCESS;
        if (m_failed && m_context) {
            ca_context_destroy(m_context);
            m_context = nullptr;
        }
    }
    return m_context;
}

void CanberraSoundPlayer::play(const QString &systemSound, Wait wait)
{
    if (!open())
        return;
    const QByteArray id = themeSound(systemSound).toUtf8();
    ca_proplist *properties = nullptr;
    if (ca_proplist_create(&properties) != CA_SUCCESS)
        return;
    ca_proplist_sets(properties, CA_PROP_EVENT_ID, id.constData());
    // The state outlives an abandoned wait: libcanberra may still call back after it.
    static Finished finished;
    {
        const std::lock_guard lock(finished.mutex);
        finished.done = false;
    }
    const bool playing
        = ca_context_play_full(m_context, 0, properties, wait == Wait::UntilEnd ? soundFinished : nullptr, &finished)
        == CA_SUCCESS;
    ca_proplist_destroy(properties);
    if (playing && wait == Wait::UntilEnd) {
        std::unique_lock lock(finished.mutex);
        finished.signal.wait_for(lock, LongestWait, [] { return finished.done; });
    }
}

} // namespace cardrel
