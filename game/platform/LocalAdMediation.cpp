/*
 * Acts as an ad network through a small state machine stepped once a frame. Init schedules a load
 * and a show request only sets the phase; Tick then moves the phase on, calls the listener and
 * finishes loads. Availability goes false when a video opens and true again when the next load is
 * done, and the listener hears only of changes.
 */
#include "game/platform/LocalAdMediation.h"

#include <algorithm>

namespace game {

namespace {
// Runs before the routines, so a notification reaches waiting routines in the same frame.
constexpr int kHookOrder = 50;
constexpr int kShowFailedCode = 509;
}  // namespace

LocalAdMediation::LocalAdMediation(engine::World& world, const PlatformOptions& options)
    : m_world(world),
      m_mode(options.ads),
      m_loadSeconds(std::max(0.0, options.adLoadSeconds)),
      m_videoSeconds(std::max(0.0, options.adVideoSeconds)) {
    m_hook = m_world.AddHook(engine::FramePhase::Update, kHookOrder, [this] { Tick(); });
}

LocalAdMediation::~LocalAdMediation() {
    m_world.RemoveHook(m_hook);
}

void LocalAdMediation::Init() {
    // A load starts only if none is pending and no video is ready, so a repeated Init does not
    // push the deadline back.
    if (m_mode != AdsMode::None && m_loadedAt < 0 && !m_available)
        m_loadedAt = m_world.time().unscaledTime() + m_loadSeconds;
}

void LocalAdMediation::ShowRewardedVideo(const std::string& placement) {
    if (m_phase != Phase::Idle) return;  // a network shows one video at a time
    ++m_shows;
    m_placement = placement;
    m_phase = (m_mode == AdsMode::Fail || !m_available) ? Phase::Failing : Phase::Opening;
}

double LocalAdMediation::SecondsLeft() const {
    if (m_phase != Phase::Playing) return 0;
    return std::max(0.0, m_closeAt - m_world.time().unscaledTime());
}

void LocalAdMediation::SetAvailable(bool available) {
    if (m_available == available) return;
    // Stored before the callback, so a listener that asks for availability sees the new value.
    m_available = available;
    if (m_listener.availabilityChanged) m_listener.availabilityChanged(available);
}

void LocalAdMediation::Tick() {
    const double now = m_world.time().unscaledTime();
    switch (m_phase) {
        case Phase::Idle:
            break;
        case Phase::Failing:
            // Idle comes before the callback, so a show requested inside it is accepted and not
            // overwritten.
            m_phase = Phase::Idle;
            if (m_listener.showFailed)
                m_listener.showFailed(kShowFailedCode, "the local network could not show a video");
            break;
        case Phase::Opening:
            m_phase = Phase::Playing;
            // With 3 seconds of video, one opened at 20.0 closes at the first Tick from 23.0 on.
            m_closeAt = now + m_videoSeconds;
            if (m_listener.opened) m_listener.opened();
            if (m_listener.started) m_listener.started();
            SetAvailable(false);  // the shown video is used up
            break;
        case Phase::Playing:
            // The small margin absorbs rounding in the summed times.
            if (now + 1e-9 >= m_closeAt) {
                m_phase = Phase::Idle;
                if (m_listener.ended) m_listener.ended();
                if (m_mode != AdsMode::Decline && m_listener.rewarded) m_listener.rewarded(m_placement);
                if (m_listener.closed) m_listener.closed();
                // The next load counts from the close, not from the opening.
                if (m_mode != AdsMode::None) m_loadedAt = now + m_loadSeconds;
            }
            break;
    }
    // A load that falls due during a show waits here until the phase is Idle again.
    if (m_loadedAt >= 0 && m_phase == Phase::Idle && now + 1e-9 >= m_loadedAt) {
        m_loadedAt = -1;
        SetAvailable(true);
    }
}

}  // namespace game
