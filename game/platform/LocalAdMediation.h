#pragma once

#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "game/platform/AdMediationSdk.h"
#include "game/platform/PlatformOptions.h"

namespace game {

// The desktop stand-in of the ad network. It behaves as a real network does, on real time (an ad
// plays while the game's time scale is 0):
//  - after Init, the first video "loads" for `adLoadSeconds` and availability is reported (never with
//    AdsMode::None); after each show the next video loads the same way;
//  - a show reports "opened" at the next frame, then, after `adVideoSeconds`, "rewarded" (not with
//    AdsMode::Decline) and "closed";
//  - with AdsMode::Fail, or when no video is loaded, a show reports "show failed" at the next frame.
// It runs from a frame hook of the world it was made in.
class LocalAdMediation final : public AdMediationSdk {
public:
    LocalAdMediation(engine::World& world, const PlatformOptions& options);
    ~LocalAdMediation() override;

    void SetListener(Listener listener) override { m_listener = std::move(listener); }
    void Init() override;
    bool IsRewardedVideoAvailable() const override { return m_available; }
    void ShowRewardedVideo(const std::string& placement) override;

    bool IsShowing() const { return m_phase != Phase::Idle; }
    int ShowCount() const { return m_shows; }
    // The full-screen video's remaining real seconds (0 when none plays), for an overlay to show.
    double SecondsLeft() const;

private:
    enum class Phase { Idle, Opening, Playing, Failing };

    void Tick();
    void SetAvailable(bool available);

    engine::World& m_world;
    AdsMode m_mode;
    double m_loadSeconds;
    double m_videoSeconds;
    Listener m_listener;
    engine::World::HookId m_hook = 0;
    bool m_available = false;
    double m_loadedAt = -1;  // real time at which the next video is loaded; < 0 while none is loading
    Phase m_phase = Phase::Idle;
    double m_closeAt = 0;
    std::string m_placement;
    int m_shows = 0;
};

}  // namespace game
