#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/platform/HostBridge.h"
#include "game/platform/VornApplication.h"

namespace game {

class AdMediationSdk;
class PublisherSdk;

// The facade over the ad-mediation SDK, the publisher SDK, the game-analytics SDK and the host bridge
// (the services of PlatformSdks). Not ready at creation: `isInitFinish` turns true one frame after the
// publisher reports ready, or when the 10-second time-out of game time runs out, whichever is first.
//
// A rewarded-video request lives from its show call to its completion; a new request replaces the
// stored callback. A show that fails completes the request at once with false.
class VornApplicationMediationImp : public VornApplication {
public:
    static constexpr float kInitTimeout = 10.0f;
    static constexpr const char* kActivity = "desktop";

    // The host's current activity, handed to the bridge's "Start".
    std::string mJavaClassAppActivity;
    Completed _lastCompleteIncentivizedADCallback;
    float _DelayCompleted = 0;

    bool IsIncentivizedAdAvailable() override;
    bool IsIncentivizedAdAvailableForTag(const std::string& tag) override;
    using VornApplication::ShowIncentivizedAd;
    using VornApplication::ShowIncentivizedAdForTag;
    void ShowIncentivizedAd(Completed completed, float maxWaitingtimeForRewards) override;
    void ShowIncentivizedAdForTag(const std::string& tag, Completed completed,
                                  float maxWaitingtimeForRewards) override;

    void TapticImpact(TapticImpactType type) override;

    bool IsNeedShowPrivacy() override { return true; }
    bool IsNeedShowFeedBack() override;
    bool IsNeedShowMoreGame() override;
    void ShowPrivacy(PrivacyType privacyType) override;
    void MoreGameClick() override;
    bool CanRateInGame() override;
    void RateInGame() override;
    void RateByUrl() override;
    void QuitApp() override;

    int GetSystemVersion() override;
    std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue) override;
    // The level text is parsed as a 32-bit (start) or 64-bit (finish, fail) integer; text that is not a
    // number is logged and not reported.
    void UmengLevelStart(const std::string& level) override;
    void UmengLevelFinish(const std::string& level) override;
    void UmengLevelFail(const std::string& level) override;
    Channel channel() override;
    std::string udid() override;
    void Login() override;

    // Bridge "AnalyticsCustom" with the flat text (no second argument without a map), then both
    // analytics SDKs.
    void AnalyticsCustom(const std::string& eventName, const Parameters* parameters) override;
    void AnalyticsCustomSingleParam(const std::string& eventName, const std::string& value);

    // Local notifications and game services, straight to the bridge.
    void RegisterLocalNotification();
    void ClearAllLocalNotifications();
    void AddLocalNotification(const std::string& text, int seconds);
    bool IsLeaderboardSupported();
    void ShowLeaderboard();
    void ShowAchievement();
    void ReportScoreToLeaderboard(const std::string& leaderboard, std::int64_t score);
    void ReportAchievement(const std::string& achievement, double progress);
    void SendEmail(const std::string& address, const std::string& subject, const std::string& body);
    void Share(const std::string& text);

    // Whether a rewarded-video request waits for its completion.
    bool HasPendingRequest() const { return m_requestPending; }

protected:
    // Takes the bridge and the activity, registers with the publisher and mediation SDKs, starts the
    // host side, runs the base step, then: not ready, no video known, the time-out running.
    void CreateStep() override;
    // Gives the game-analytics SDK its custom dimensions, then initialises the publisher SDK.
    void StartStep() override;
    void OnDestroy() override;

private:
    HostBridge::Value CallBridge(const std::string& method, std::vector<HostBridge::Value> arguments = {});
    void Show(const std::string& tag, Completed completed, float maxWaitingtimeForRewards);
    void AttachCompletionHandlers();
    void DetachCompletionHandlers();
    void OnAdHidden();
    void OnAdRewardResult();
    void Complete();
    void OnPublisherReady();
    void OnShowFailed(int code, const std::string& description);
    engine::Routine InitTimeout();
    engine::Routine ReadyRoutine();
    engine::Routine DelayedCompletion(float seconds);

    HostBridge* mJavaClassUBridge = nullptr;
    engine::RoutineHandle m_delayedCompletion;
    bool m_requestPending = false;
};

}  // namespace game
