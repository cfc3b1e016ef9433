#pragma once

#include <functional>
#include <string>

#include "engine/analytics/AnalyticsParameters.h"
#include "engine/core/Object.h"
#include "game/data/Singleton.h"

namespace game {

// Every video the player can watch for a reward goes through here: availability check (with a tip
// when there is none), the show under the placement's tag, the analytics reports and one yes/no answer
// for the caller.
class AdManager : public Singleton<AdManager> {
public:
    using Completed = std::function<void(bool rewarded)>;
    using Parameters = engine::AnalyticsParameters;

    static constexpr const char* kNotReadyTip = "@adsunload";

    // The placement key of the last "not ready" failure reported: a run of failures on one placement
    // is reported once.
    std::string lastFailType;

    // Offers the video of placement `tag`. True when a video was requested; `completed(rewarded)` then
    // follows once, after the video. False when none was available: the tip "@adsunload" is shown, the
    // failure reported (once per run on one placement) and `completed` is never called. `parameters`
    // are extra parameters of the success report (may be null). `isCD` has no effect.
    //
    // `requester` is the object that waits for the answer (the panel or button, usually `this`): an
    // answer arriving after it was destroyed is not delivered (the reports are still sent). A video
    // can end long after its screen has gone, so every caller names one; a null requester is refused
    // with an error naming the placement (false, nothing shown, `completed` never called).
    bool PlayIncentivizedAndTag(const std::string& adsKey, const std::string& tag, Completed completed,
                                const Parameters* parameters, bool isCD, const engine::Object* requester);
    // The same with the facade's untagged availability check and show request.
    bool PlayIncentivized(const std::string& adsKey, Completed completed, const Parameters* parameters, bool isCD,
                          const engine::Object* requester);

    // The device's network reachability state name: "NotReachable", "ReachableViaCarrierDataNetwork"
    // or "ReachableViaLocalAreaNetwork".
    static std::string NetworkReachability();

private:
    bool Play(bool tagged, const std::string& adsKey, const std::string& tag, Completed completed,
              const Parameters* parameters, const engine::Object* requester);
    void ReportNotReady(const std::string& adsKey);
};

}  // namespace game
