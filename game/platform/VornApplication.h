#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/analytics/AnalyticsParameters.h"
#include "engine/core/Callbacks.h"
#include "game/data/CommonInheritTool.h"
#include "game/services/TapticImpactType.h"

namespace game {

// The one object through which the game reaches everything outside itself: rewarded videos, haptics,
// the privacy page and service links, the rating prompt, remote configuration, level notifications,
// analytics, platform facts and the platform login. Abstract: the base gives do-nothing or constant
// answers, an implementation (VornApplicationMediationImp) overrides them. Every caller reaches it
// as GameApplication::Instance(); platform code that cannot name the application uses Current().
//
// Host entry points (`callback_...`) turn the host's and the SDKs' notifications into the events below;
// all of it runs on the main thread.
class VornApplication : public CommonInheritTool {
public:
    using TapticImpactType = game::TapticImpactType;
    enum class PrivacyType { Privacy = 1, Rules = 2, Feedback = 3 };
    enum class Channel {
        ios_appstore = 0,
        android_googleplay = 1,
        oppo = 2,
        vivo = 3,
        m4399 = 4,
        pellquist = 5,
        oppo_mini = 6,
        unknown = 7,
    };
    using Completed = std::function<void(bool rewarded)>;
    using Parameters = engine::AnalyticsParameters;

    static constexpr const char* kVibrateKey = "is_vibrate_on";
    static constexpr const char* kCanAdsByRemoteKey = "CanAdsByRemote";
    static constexpr const char* kNotifyResultKey = "regRealNotifyResult";
    static constexpr float kDefaultRewardWait = 2.0f;

    // The facade registered in the current world (at its creation), or null.
    static VornApplication* Current();

    // --- events
    engine::ED_Void onDidShowAd;
    engine::ED_Void onDidHideAd;
    engine::ED_Void onDidCompleteAdRewards;
    engine::ED_Void onDidCompleteAdRewardsFailed;
    engine::ED_Void onADWasClicked;
    engine::Delegate<void(bool success, const std::string& userId)> onFacebookLogin;
    engine::ED_Void onInstallShortcutSuccess;

    // --- state
    bool HasGettedADRewards = false;
    bool CanAdsByRemote = true;
    bool isInitFinish = false;
    bool IsRewardedVideoAvailable = true;
    float saveTimeScale = 1;
    // The cached vibration switch of this run: -1 not read yet, 1 on, 0 off.
    static int tapticImapct();

    // --- rewarded videos. `completed(rewarded)` is called exactly once, after the video was closed:
    // true when the reward came before the close or within `maxWaitingtimeForRewards` seconds of game
    // time after it.
    virtual bool IsIncentivizedAdAvailable() = 0;
    virtual bool IsIncentivizedAdAvailableForTag(const std::string& tag) = 0;
    void ShowIncentivizedAd(Completed completed) {
        ShowIncentivizedAd(std::move(completed), kDefaultRewardWait);
    }
    virtual void ShowIncentivizedAd(Completed completed, float maxWaitingtimeForRewards) = 0;
    void ShowIncentivizedAdForTag(const std::string& tag, Completed completed) {
        ShowIncentivizedAdForTag(tag, std::move(completed), kDefaultRewardWait);
    }
    virtual void ShowIncentivizedAdForTag(const std::string& tag, Completed completed,
                                          float maxWaitingtimeForRewards) = 0;

    // --- haptics: the preference "is_vibrate_on" (int, absent = 1) is the one switch.
    virtual void TapticImpact(TapticImpactType type) = 0;
    // Reads the switch once per run, then trusts the cache that ChangeTapticImpact keeps in step.
    virtual bool CanTapticImpact();
    virtual void ChangeTapticImpact(bool enable);

    // --- service pages
    virtual bool IsNeedShowPrivacy() { return false; }
    virtual bool IsNeedShowFeedBack() { return false; }
    virtual bool IsNeedShowMoreGame() { return false; }
    virtual void ShowPrivacy(PrivacyType /*privacyType*/) {}
    virtual void MoreGameClick() {}
    virtual bool CanRateInGame() = 0;
    virtual void RateInGame() = 0;
    virtual void RateByUrl() = 0;
    virtual void QuitApp() = 0;

    // --- platform facts and services
    // The Android API level; -1 when the platform reports none.
    virtual int GetSystemVersion() { return -1; }
    virtual std::string GetRemoteValueString(const std::string& /*key*/, const std::string& defaultValue) {
        return defaultValue;
    }
    // `level` is a decimal number as text.
    virtual void UmengLevelStart(const std::string& /*level*/) {}
    virtual void UmengLevelFinish(const std::string& /*level*/) {}
    virtual void UmengLevelFail(const std::string& /*level*/) {}
    virtual Channel channel() = 0;
    virtual std::string udid() = 0;
    virtual void Login() {}

    // --- analytics. `parameters` may be null (an event without a map).
    virtual void AnalyticsCustom(const std::string& eventName, const Parameters* parameters) = 0;
    // The single entry of every game event: the engine's analytics service, then AnalyticsCustom.
    void EngineAnalyticsCustom(const std::string& eventName, const Parameters* parameters);

    // --- host entry points
    void callback_didShowAdWithTag(const std::string& tag);
    void callback_didHideAdWithTag(const std::string& tag);
    void callback_didCompleteAdWithTag(const std::string& tag);
    void callback_didFailToCompleteAdWithTag(const std::string& tag);
    void callback_didClickAdWithTag(const std::string& tag);
    void callback_completeFacebookLogin(const std::string& userId);
    void callback_failedFacebookLogin();
    void callback_didInstallShortcut();
    void callback_registerNotificationResult(const std::string& result);
    void callback_registerNotification_launch();
    // Calls the entry point named `method` with its argument, as the host does; false for an unknown name.
    bool SendHostMessage(std::string_view method, const std::string& argument);

    // Whether the ad pause (time scale 0, listener muted) is in force.
    bool IsAdPaused() const { return m_adPaused; }

    // A channel name in any letter case; none when it names no channel.
    static std::optional<Channel> ParseChannel(std::string_view name);

protected:
    // Makes this the current world's facade and the world's haptics.
    void Register();
    // The base creation step: sound players on this object, the remote switch, survival across scene
    // loads, isInitFinish := true. Implementations run it from their own creation step.
    virtual void CreateStep();
    // The step before the first frame; nothing in the base.
    virtual void StartStep() {}
    void OnDestroy() override;

    // A remote switch of the engine's remote settings (the `--remote` pairs on the desktop).
    static bool RemoteSettingBool(const std::string& key, bool defaultValue);

private:
    bool m_adPaused = false;
};

}  // namespace game
