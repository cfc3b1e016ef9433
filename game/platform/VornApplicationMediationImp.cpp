/*
 * Implements the facade on top of the world's SDKs and the host bridge. CreateStep connects the
 * listeners, and StartStep then starts the publisher; isInitFinish turns true on its readiness or
 * after a timeout, whichever comes first. A video request goes from Show through the ad callbacks
 * to OnAdHidden and OnAdRewardResult, which may arrive in either order, and ends in Complete,
 * where the requester's callback is invoked. _DelayCompleted and m_delayedCompletion carry the
 * state between these steps. Service calls are forwarded to the publisher or, by method name, to
 * the bridge.
 */
#include "game/platform/VornApplicationMediationImp.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/platform/PlatformSdks.h"
#include "game/platform/VornAnalyticsCustom.h"

namespace game {

namespace {

// The whole text must be a decimal number in the range of T. from_chars stops at the first
// character it cannot use, so "12a" leaves ptr short of the end and gives no value; "", " 5" and
// "+5" fail too, while "-5" is accepted.
template <class T>
std::optional<T> ParseInteger(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<std::string>& CustomDimensions() {
    static const std::vector<std::string> kDimensions = {"ctrl", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                         "A",    "B", "C", "D", "E", "F", "G", "H", "I"};
    return kDimensions;
}

}  // namespace

HostBridge::Value VornApplicationMediationImp::CallBridge(const std::string& method,
                                                          std::vector<HostBridge::Value> arguments) {
    // Until CreateStep has stored the pointer, the bridge is taken from the world's services. The
    // pointer does not own the bridge; PlatformSdks does.
    HostBridge* bridge = mJavaClassUBridge ? mJavaClassUBridge : &PlatformSdks::Get().Host();
    return bridge->CallStatic(method, arguments);
}

void VornApplicationMediationImp::CreateStep() {
    PlatformSdks& sdks = PlatformSdks::Get();
    mJavaClassUBridge = &sdks.Host();
    mJavaClassAppActivity = kActivity;
    // The callbacks below capture this Ref and test it before use, rather than relying on a bare
    // pointer.
    const engine::Ref<VornApplicationMediationImp> self(this);
    mJavaClassUBridge->SetCallback([self](const std::string& method, const std::string& argument) {
        if (self) self->SendHostMessage(method, argument);
    });

    // The second function is empty because nothing waits for the configuration:
    // GetRemoteValueString asks the publisher at each call.
    sdks.Publisher().SetListener(
        [self] {
            if (self) self->OnPublisherReady();
        },
        [] {});

    AdMediationSdk::Listener listener;
    // The tags passed on from here are empty; the entry points use them only for their log line.
    listener.opened = [self] {
        if (self) self->callback_didShowAdWithTag("");
    };
    listener.rewarded = [self](const std::string&) {
        if (self) self->callback_didCompleteAdWithTag("");
    };
    listener.closed = [self] {
        if (self) self->callback_didHideAdWithTag("");
    };
    listener.clicked = [self](const std::string&) {
        if (self) self->callback_didClickAdWithTag("");
    };
    // Feeds the flag that ad buttons poll. IsIncentivizedAdAvailable does not use it and asks the
    // SDK directly.
    listener.availabilityChanged = [self](bool available) {
        if (self) self->IsRewardedVideoAvailable = available;
    };
    listener.started = [] { engine::Log::Info("RewardedVideoAdStartedEvent"); };
    listener.ended = [] { engine::Log::Info("RewardedVideoAdEndedEvent"); };
    listener.showFailed = [self](int code, const std::string& description) {
        if (self) self->OnShowFailed(code, description);
    };
    // Set before Init, so that nothing the SDK reports while starting is missed.
    sdks.Ads().SetListener(std::move(listener));
    sdks.Ads().Init();

    CallBridge("Start", {mJavaClassAppActivity});

    VornApplication::CreateStep();

    // The base step has just set this to true, so the reset must follow it. Here initialisation
    // ends only with InitTimeout or ReadyRoutine.
    isInitFinish = false;
    // The field starts out true in the base; here videos count as unavailable until the SDK next
    // reports a change.
    IsRewardedVideoAvailable = false;
    StartRoutine(InitTimeout());
}

void VornApplicationMediationImp::StartStep() {
    PlatformSdks& sdks = PlatformSdks::Get();
    sdks.GameAnalytics().ConfigureAvailableCustomDimensions(CustomDimensions());
    // Needs the listener set in CreateStep, because the readiness that follows ends the
    // initialisation.
    sdks.Publisher().Init();
}

void VornApplicationMediationImp::OnDestroy() {
    if (engine::World::CurrentOrNull()) {
        // The SDKs outlive this object (they belong to the world): nothing may call back into it.
        PlatformSdks& sdks = PlatformSdks::Get();
        // The members are tested directly, since Ads(), Publisher() and Host() would create an
        // implementation merely to detach from it.
        if (sdks.adMediation) sdks.adMediation->SetListener({});
        if (sdks.publisher) sdks.publisher->SetListener({}, {});
        if (sdks.host) sdks.host->SetCallback({});
    }
    VornApplication::OnDestroy();
}

// Keeps isInitFinish from staying false when the publisher does not report. It also runs out after
// a normal start, where setting the flag again changes nothing.
engine::Routine VornApplicationMediationImp::InitTimeout() {
    co_await engine::WaitSeconds(kInitTimeout);
    isInitFinish = true;
}

void VornApplicationMediationImp::OnPublisherReady() {
    StartRoutine(ReadyRoutine());
}

engine::Routine VornApplicationMediationImp::ReadyRoutine() {
    // Moves the rest to the next frame, outside the publisher's own call.
    co_await engine::NextFrame{};
    isInitFinish = true;
    // Whole seconds with the fraction cut off: 7.9 is reported as 7.
    const int seconds = static_cast<int>(gameObject()->world().time().realtimeSinceStartup());
    const Parameters parameters{{"time", seconds}};
    EngineAnalyticsCustom("GameLaunchTime", &parameters);
}

// --- rewarded videos

bool VornApplicationMediationImp::IsIncentivizedAdAvailable() {
    // The remote switch can turn videos off even when the SDK has one ready.
    return CanAdsByRemote && PlatformSdks::Get().Ads().IsRewardedVideoAvailable();
}

// Availability is not kept per tag, so the tag is ignored.
bool VornApplicationMediationImp::IsIncentivizedAdAvailableForTag(const std::string&) {
    return IsIncentivizedAdAvailable();
}

void VornApplicationMediationImp::ShowIncentivizedAd(Completed completed, float maxWaitingtimeForRewards) {
    Show("", std::move(completed), maxWaitingtimeForRewards);
}

void VornApplicationMediationImp::ShowIncentivizedAdForTag(const std::string& tag, Completed completed,
                                                           float maxWaitingtimeForRewards) {
    Show(tag, std::move(completed), maxWaitingtimeForRewards);
}

void VornApplicationMediationImp::Show(const std::string& tag, Completed completed,
                                       float maxWaitingtimeForRewards) {
    // Also serves as state: a positive value means a close still has to wait for the result, 0
    // means it can complete at once.
    _DelayCompleted = maxWaitingtimeForRewards;
    _lastCompleteIncentivizedADCallback = std::move(completed);
    m_requestPending = true;
    // Detached first, so handlers still attached from an earlier request do not run twice for one
    // event.
    DetachCompletionHandlers();
    AttachCompletionHandlers();
    // A wait still running belongs to the earlier request; left alone, it would complete this one
    // too soon.
    if (m_delayedCompletion) {
        StopRoutine(m_delayedCompletion);
        m_delayedCompletion = {};
    }
    // Comes last, so the request is fully set up if the SDK reports back during the call.
    PlatformSdks::Get().Ads().ShowRewardedVideo(tag);
}

void VornApplicationMediationImp::AttachCompletionHandlers() {
    onDidHideAd.Add(this, &VornApplicationMediationImp::OnAdHidden);
    onDidCompleteAdRewards.Add(this, &VornApplicationMediationImp::OnAdRewardResult);
    onDidCompleteAdRewardsFailed.Add(this, &VornApplicationMediationImp::OnAdRewardResult);
}

void VornApplicationMediationImp::DetachCompletionHandlers() {
    onDidHideAd.Remove(this, &VornApplicationMediationImp::OnAdHidden);
    onDidCompleteAdRewards.Remove(this, &VornApplicationMediationImp::OnAdRewardResult);
    onDidCompleteAdRewardsFailed.Remove(this, &VornApplicationMediationImp::OnAdRewardResult);
}

// Completes at once when the result came before the close or the requester allowed no wait.
// Otherwise the requester hears back after the result or the wait, whichever ends first.
void VornApplicationMediationImp::OnAdHidden() {
    if (_DelayCompleted > 0)
        m_delayedCompletion = StartRoutine(DelayedCompletion(_DelayCompleted));
    else
        Complete();
}

// Serves reward and failure alike; HasGettedADRewards tells them apart. With a wait of 2, a reward
// before the close sets the delay to 0 and the close completes at once. If the close comes first
// and the reward 0.5 seconds later, the wait is stopped and the request completes then.
void VornApplicationMediationImp::OnAdRewardResult() {
    if (m_delayedCompletion) {
        StopRoutine(m_delayedCompletion);
        m_delayedCompletion = {};
        Complete();
    } else {
        _DelayCompleted = 0;
    }
}

engine::Routine VornApplicationMediationImp::DelayedCompletion(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // Cleared before Complete, whose callback may request another video: Show would otherwise find
    // this handle and stop the routine it is running in.
    m_delayedCompletion = {};
    Complete();
}

void VornApplicationMediationImp::Complete() {
    // The request's state is cleared before the callback runs, because the callback may call Show;
    // clearing afterwards would wipe out the new request.
    DetachCompletionHandlers();
    m_requestPending = false;
    Completed completed = std::move(_lastCompleteIncentivizedADCallback);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly.
    _lastCompleteIncentivizedADCallback = nullptr;
    if (completed) completed(HasGettedADRewards);
}

void VornApplicationMediationImp::OnShowFailed(int code, const std::string& description) {
    engine::Log::Info("RewardedVideoAdShowFailedEvent " + std::to_string(code) + " " + description);
    // No "opened" or "closed" follows a failed show: complete now, so the requester is not left waiting.
    if (!m_requestPending) return;
    // Normally the opening clears this flag. Here it may still be true from an earlier video, and
    // Complete would report that as a reward.
    HasGettedADRewards = false;
    Complete();
}

// --- the rest of the facade

void VornApplicationMediationImp::TapticImpact(TapticImpactType type) {
    // Reads the preference itself on each impact, not the cache behind CanTapticImpact.
    if (GamePlayerPrefs::GetInt(kVibrateKey, 1) == 0) return;
    // The strength crosses the bridge as its number, so Heavy is sent as 2.
    CallBridge("TapticImpact", {static_cast<int>(type)});
}

bool VornApplicationMediationImp::IsNeedShowFeedBack() {
    return HostBridge::AsBool(CallBridge("IsNeedShowFeedBack"), false);
}
bool VornApplicationMediationImp::IsNeedShowMoreGame() {
    return HostBridge::AsBool(CallBridge("IsNeedShowMoreGame"), false);
}
void VornApplicationMediationImp::ShowPrivacy(PrivacyType) {
    // The requested type is ignored; Privacy, Rules and Feedback lead to the same publisher call.
    PlatformSdks::Get().Publisher().ShowPrivacy();
}
void VornApplicationMediationImp::MoreGameClick() {
    CallBridge("MoreGameClick");
}
bool VornApplicationMediationImp::CanRateInGame() {
    return HostBridge::AsBool(CallBridge("CanRateInGame"), false);
}
void VornApplicationMediationImp::RateInGame() {
    PlatformSdks::Get().Publisher().ShowRateUs();
}
void VornApplicationMediationImp::RateByUrl() {
    CallBridge("RateByUrl");
}
void VornApplicationMediationImp::QuitApp() {
    CallBridge("QuitApp");
}
int VornApplicationMediationImp::GetSystemVersion() {
    // The -1 matches the base class's answer for a platform that reports no level.
    return HostBridge::AsInt(CallBridge("GetAndroidSDKVersion"), -1);
}
std::string VornApplicationMediationImp::udid() {
    return HostBridge::AsString(CallBridge("GetUDID"));
}
void VornApplicationMediationImp::Login() {
    CallBridge("Login");
}

VornApplication::Channel VornApplicationMediationImp::channel() {
    // A name that ParseChannel does not know becomes Channel::unknown, so callers always get a
    // channel.
    return ParseChannel(HostBridge::AsString(CallBridge("GetChannel"))).value_or(Channel::unknown);
}

std::string VornApplicationMediationImp::GetRemoteValueString(const std::string& key,
                                                              const std::string& defaultValue) {
    return PlatformSdks::Get().Publisher().GetConfigValue(key, defaultValue);
}

void VornApplicationMediationImp::UmengLevelStart(const std::string& level) {
    // Starts are 32-bit, finishes and fails 64-bit: "3000000000" is reported by the other two, but
    // here it only logs a warning.
    if (const auto n = ParseInteger<std::int32_t>(level))
        PlatformSdks::Get().Publisher().LevelStarted(*n);
    else
        engine::Log::Warning("level start '" + level + "' is not a number; not reported");
}

void VornApplicationMediationImp::UmengLevelFinish(const std::string& level) {
    if (const auto n = ParseInteger<std::int64_t>(level))
        PlatformSdks::Get().Publisher().LevelCompleted(*n);
    else
        engine::Log::Warning("level finish '" + level + "' is not a number; not reported");
}

void VornApplicationMediationImp::UmengLevelFail(const std::string& level) {
    if (const auto n = ParseInteger<std::int64_t>(level))
        PlatformSdks::Get().Publisher().LevelFailed(*n);
    else
        engine::Log::Warning("level fail '" + level + "' is not a number; not reported");
}

void VornApplicationMediationImp::AnalyticsCustom(const std::string& eventName,
                                                  const Parameters* parameters) {
    // The bridge takes the map as one flat text, such as "a,1,b,x". Without a map that argument is
    // left out, not sent empty.
    if (parameters)
        CallBridge("AnalyticsCustom", {eventName, VornAnalyticsCustom::FlatText(*parameters)});
    else
        CallBridge("AnalyticsCustom", {eventName});
    // Passes on the map itself rather than the flat text, so the first SDK still gets typed
    // values.
    VornAnalyticsCustom::AnalyticsCustom(eventName, parameters);
}

void VornApplicationMediationImp::AnalyticsCustomSingleParam(const std::string& eventName,
                                                             const std::string& value) {
    // Goes to the host alone; neither the engine's analytics service nor the two SDKs receive this
    // event.
    CallBridge("AnalyticsCustomSingleParam", {eventName, value});
}

void VornApplicationMediationImp::RegisterLocalNotification() {
    CallBridge("RegisterLocalNotification");
}
void VornApplicationMediationImp::ClearAllLocalNotifications() {
    CallBridge("ClearAllLocalNotifications");
}
void VornApplicationMediationImp::AddLocalNotification(const std::string& text, int seconds) {
    CallBridge("AddLocalNotification", {text, seconds});
}
bool VornApplicationMediationImp::IsLeaderboardSupported() {
    return HostBridge::AsBool(CallBridge("IsLeaderboardSupported"), false);
}
void VornApplicationMediationImp::ShowLeaderboard() {
    CallBridge("ShowLeaderboard");
}
void VornApplicationMediationImp::ShowAchievement() {
    CallBridge("ShowAchievement");
}
void VornApplicationMediationImp::ReportScoreToLeaderboard(const std::string& leaderboard,
                                                           std::int64_t score) {
    // Sent as a double, which holds whole numbers exactly up to 9007199254740992; larger scores
    // may be rounded.
    CallBridge("ReportScoreToLeaderboard", {leaderboard, static_cast<double>(score)});
}
void VornApplicationMediationImp::ReportAchievement(const std::string& achievement, double progress) {
    // Progress is passed on as given, neither scaled nor clamped.
    CallBridge("ReportAchievement", {achievement, progress});
}
void VornApplicationMediationImp::SendEmail(const std::string& address, const std::string& subject,
                                            const std::string& body) {
    // Arguments reach the bridge by position, so their order must stay address, subject, body.
    CallBridge("SendEmail", {address, subject, body});
}
void VornApplicationMediationImp::Share(const std::string& text) {
    CallBridge("Share", {text});
}

}  // namespace game
