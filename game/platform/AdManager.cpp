/*
 * Puts rewarded-video requests to the VornApplication facade and turns its answer into analytics
 * events and a callback. Both public entry points go through Play, whose `tagged` flag picks the
 * matching pair of facade calls, one to check and one to show. Play either stops early with false
 * or hands the facade a handler that reports the outcome first and then answers the requester.
 * Between calls only lastFailType is kept, for ReportNotReady to compare against.
 */
#include "game/platform/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/data/AnalyseTools.h"
#include "game/platform/PlatformSdks.h"
#include "game/platform/TipPopup.h"
#include "game/platform/VornApplication.h"

namespace game {

COLOSSUS_COMPONENT(AdManager);

std::string AdManager::NetworkReachability() {
    // PlatformSdks are kept per world, so without a current world there are no options to read.
    if (!engine::World::CurrentOrNull()) return "NotReachable";
    return PlatformSdks::Get().options.networkReachability;
}

bool AdManager::PlayIncentivizedAndTag(const std::string& adsKey, const std::string& tag, Completed completed,
                                       const Parameters* parameters, bool /*isCD*/,
                                       const engine::Object* requester) {
    return Play(true, adsKey, tag, std::move(completed), parameters, requester);
}

bool AdManager::PlayIncentivized(const std::string& adsKey, Completed completed, const Parameters* parameters,
                                 bool /*isCD*/, const engine::Object* requester) {
    return Play(false, adsKey, "", std::move(completed), parameters, requester);
}

bool AdManager::Play(bool tagged, const std::string& adsKey, const std::string& tag, Completed completed,
                     const Parameters* parameters, const engine::Object* requester) {
    if (!requester) {
        engine::Log::Error("ads: the video '" + adsKey + "' was asked for without the object that waits for "
                           "its answer; refused");
        return false;
    }
    VornApplication* facade = VornApplication::Current();
    // A missing facade counts as no video, so past the check below `facade` is never null.
    const bool available = facade && (tagged ? facade->IsIncentivizedAdAvailableForTag(tag)
                                             : facade->IsIncentivizedAdAvailable());
    if (!available) {
        TipPopup::Show(kNotReadyTip);
        ReportNotReady(adsKey);
        return false;
    }

    const engine::Ref<engine::Object> alive(const_cast<engine::Object*>(requester));
    // Copied now because the handler may run after this call has returned, when the caller's map
    // may no longer exist.
    Parameters success = parameters ? *parameters : Parameters();
    success.Set("adsKey", adsKey);
    success.Set("action", "finish");
    auto handler = [completed = std::move(completed), success = std::move(success), alive](bool rewarded) {
        if (rewarded)
            AnalyseTools::Send("rewardedVideo", success, false);
        else
            AnalyseTools::Send("rewardedVideoFail", Parameters{{"action", "fail"}, {"reason", "cancel"}},
                               false);
        if (!alive) return;
        if (completed) completed(rewarded);
    };
    if (tagged)
        facade->ShowIncentivizedAdForTag(tag, std::move(handler));
    else
        facade->ShowIncentivizedAd(std::move(handler));
    return true;
}

void AdManager::ReportNotReady(const std::string& adsKey) {
    // Only the immediately preceding key is compared: failures on A, A, B, A send three reports,
    // for A, B and A.
    if (adsKey == lastFailType) return;
    lastFailType = adsKey;
    AnalyseTools::Send(
        "rewardedVideoFail",
        Parameters{{"action", "fail"}, {"reason", "notready"}, {"network", NetworkReachability()}}, false);
}

}  // namespace game
