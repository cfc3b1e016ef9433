/*
 * Turns named host messages into state changes, delegate calls and analytics events, and keeps one
 * registered facade per world. SendHostMessage picks a callback by name; the ad callbacks update
 * time scale, listener volume or reward flag before they invoke their delegate, so handlers see
 * the new state. Register puts the facade into a per-world slot that Current reads and installs a
 * haptics adapter forwarding to it; OnDestroy undoes both. The vibration switch lives in the
 * preferences, with a cached copy in that same slot.
 */
#include "game/platform/VornApplication.h"

#include <algorithm>
#include <cctype>

#include "engine/analytics/AnalyticsService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/platform/PlatformSdks.h"
#include "game/services/Haptics.h"
#include "game/services/MusicPlayer.h"
#include "game/services/SampleSound2D.h"
#include "game/services/Sound2D.h"
#include "game/services/Sound3D.h"

namespace game {

namespace {

// The current world's facade and the run's vibration cache.
struct FacadeSlot {
    explicit FacadeSlot(engine::World&) {}
    engine::Ref<VornApplication> facade;
    // Kept beside the facade, not in it: OnDestroy resets only `facade`, so a replacement facade
    // in the same world finds the switch already read.
    int tapticImapct = -1;
};

// Null without a current world, and each caller has its own answer for that: no facade, -1, or a
// direct read of the preference.
FacadeSlot* Slot() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->Service<FacadeSlot>() : nullptr;
}

// The world's haptics while a facade lives: impacts and the switch go to the facade.
class FacadeHaptics final : public Haptics {
public:
    // With an empty reference, impacts and switch changes are dropped and CanTapticImpact answers
    // false.
    explicit FacadeHaptics(VornApplication* facade) : m_facade(facade) {}
    void TapticImpact(TapticImpactType type) override {
        if (m_facade) m_facade->TapticImpact(type);
    }
    bool CanTapticImpact() override { return m_facade && m_facade->CanTapticImpact(); }
    void ChangeTapticImpact(bool enable) override {
        if (m_facade) m_facade->ChangeTapticImpact(enable);
    }

private:
    engine::Ref<VornApplication> m_facade;
};

void LogCallback(std::string_view name, const std::string& tag) {
    engine::Log::Info("NAV-callback_" + std::string(name) + " " + tag);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

VornApplication* VornApplication::Current() {
    FacadeSlot* slot = Slot();
    return slot ? slot->facade.Get() : nullptr;
}

int VornApplication::tapticImapct() {
    FacadeSlot* slot = Slot();
    return slot ? slot->tapticImapct : -1;
}

// The last facade to register wins: slot and haptics are replaced together, so both point to the
// same object. Without a world neither is touched.
void VornApplication::Register() {
    FacadeSlot* slot = Slot();
    if (!slot) return;
    slot->facade = this;
    Haptics::Install(std::make_shared<FacadeHaptics>(this));
}

void VornApplication::OnDestroy() {
    CommonInheritTool::OnDestroy();
    FacadeSlot* slot = Slot();
    // Only the facade still in the slot may clear it. If A registers, then B, destroying A must
    // leave B and B's haptics in force.
    if (slot && slot->facade.Get() == this) {
        slot->facade.Reset();
        Haptics::Install(nullptr);
    }
}

bool VornApplication::RemoteSettingBool(const std::string& key, bool defaultValue) {
    if (!engine::World::CurrentOrNull()) return defaultValue;
    // Through the publisher's remote configuration, as the other remote values: "remote.json" in the
    // data directory, overridden by --remote.
    const std::string v =
        Lower(PlatformSdks::Get().Publisher().GetConfigValue(key, defaultValue ? "true" : "false"));
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    return defaultValue;
}

void VornApplication::CreateStep() {
    engine::GameObject* go = gameObject();
    // Players already on the object are kept, so their settings survive and none is added twice.
    if (!go->GetComponent<Sound2D>()) go->AddComponent<Sound2D>();
    if (!go->GetComponent<SampleSound2D>()) go->AddComponent<SampleSound2D>();
    if (!go->GetComponent<Sound3D>()) go->AddComponent<Sound3D>();
    if (!go->GetComponent<MusicPlayer>()) go->AddComponent<MusicPlayer>();
    CanAdsByRemote = RemoteSettingBool(kCanAdsByRemoteKey, true);
    // Only a root object is marked to survive scene loads; a child shares the fate of its parent.
    if (!go->transform()->parent()) go->world().DontDestroyOnLoad(go);
    // An implementation that becomes ready later has to set this back to false after the base step
    // returns.
    isInitFinish = true;
}

bool VornApplication::CanTapticImpact() {
    FacadeSlot* slot = Slot();
    if (!slot) return GamePlayerPrefs::GetInt(kVibrateKey, 1) != 0;
    // Any nonzero preference is cached as 1, so the comparison below holds for a stored 5 as well.
    // Without a world there is no cache, and the preference is read on each call.
    if (slot->tapticImapct == -1) slot->tapticImapct = GamePlayerPrefs::GetInt(kVibrateKey, 1) != 0 ? 1 : 0;
    return slot->tapticImapct == 1;
}

void VornApplication::ChangeTapticImpact(bool enable) {
    GamePlayerPrefs::SetInt(kVibrateKey, enable ? 1 : 0);
    // The cache must change with the preference, or CanTapticImpact would go on answering with the
    // value it read earlier.
    if (FacadeSlot* slot = Slot()) slot->tapticImapct = enable ? 1 : 0;
}

void VornApplication::EngineAnalyticsCustom(const std::string& eventName, const Parameters* parameters) {
    // Without a world only the engine's service is skipped; AnalyticsCustom still gets the event.
    if (engine::World* world = engine::World::CurrentOrNull())
        world->Service<engine::AnalyticsService>().CustomEvent(eventName, parameters);
    AnalyticsCustom(eventName, parameters);
}

std::optional<VornApplication::Channel> VornApplication::ParseChannel(std::string_view name) {
    static constexpr std::pair<std::string_view, Channel> kNames[] = {
        {"ios_appstore", Channel::ios_appstore},
        {"android_googleplay", Channel::android_googleplay},
        {"oppo", Channel::oppo},
        {"vivo", Channel::vivo},
        {"m4399", Channel::m4399},
        {"pellquist", Channel::pellquist},
        {"oppo_mini", Channel::oppo_mini},
        {"unknown", Channel::unknown},
    };
    // Only the argument is lowered, so the names in the table must stay lower case. "OPPO_Mini"
    // gives oppo_mini; "unknown" gives the channel of that name, not an empty result.
    const std::string lower = Lower(name);
    for (const auto& [text, value] : kNames)
        if (lower == text) return value;
    return std::nullopt;
}

// --- host entry points

void VornApplication::callback_didShowAdWithTag(const std::string& tag) {
    LogCallback("didShowAdWithTag", tag);
    // Cleared at each opening, so a reward from an earlier video cannot count for this one.
    HasGettedADRewards = false;
    engine::AudioListener::SetVolume(0);
    engine::Time& time = gameObject()->world().time();
    // A second "opened" before its "closed" must not save the paused scale, or the close would keep
    // the game frozen.
    if (!m_adPaused) saveTimeScale = time.timeScale();
    m_adPaused = true;
    time.SetTimeScale(0);
    onDidShowAd.Invoke();
}

void VornApplication::callback_didHideAdWithTag(const std::string& tag) {
    LogCallback("didHideAdWithTag", tag);
    engine::AudioListener::SetVolume(1);
    // Opened at scale 0.5, the game goes to 0 with 0.5 saved; a second opening leaves the 0.5
    // alone, and this line brings it back.
    gameObject()->world().time().SetTimeScale(saveTimeScale);
    m_adPaused = false;
    onDidHideAd.Invoke();
}

void VornApplication::callback_didCompleteAdWithTag(const std::string& tag) {
    LogCallback("didCompleteAdWithTag", tag);
    // Records the reward but does not resume the game; that is left to the hide callback, so a
    // reward may come before or after the close.
    HasGettedADRewards = true;
    onDidCompleteAdRewards.Invoke();
}

void VornApplication::callback_didFailToCompleteAdWithTag(const std::string& tag) {
    LogCallback("didFailToCompleteAdWithTag", tag);
    HasGettedADRewards = false;
    onDidCompleteAdRewardsFailed.Invoke();
}

void VornApplication::callback_didClickAdWithTag(const std::string& tag) {
    LogCallback("didClickAdWithTag", tag);
    onADWasClicked.Invoke();
}

void VornApplication::callback_completeFacebookLogin(const std::string& userId) {
    LogCallback("completeFacebookLogin", userId);
    onFacebookLogin.Invoke(true, userId);
}

void VornApplication::callback_failedFacebookLogin() {
    LogCallback("failedFacebookLogin", "");
    // Failure shares the delegate with success, so handlers must test the flag before they use the
    // id.
    onFacebookLogin.Invoke(false, "");
}

void VornApplication::callback_didInstallShortcut() {
    LogCallback("didInstallShortcut", "");
    onInstallShortcutSuccess.Invoke();
}

void VornApplication::callback_registerNotificationResult(const std::string& result) {
    LogCallback("registerNotificationResult", result);
    // The key's presence, not its value, marks the result as reported: a stored refusal (0) blocks
    // later results just as a grant does.
    if (GamePlayerPrefs::HasKey(kNotifyResultKey)) return;
    // Other text leaves the key unset, so a later "1" or "0" can still be recorded.
    if (result != "1" && result != "0") return;
    const bool granted = result == "1";
    const Parameters parameters{{"result", granted}};
    // Recorded and committed before the event goes out: a run killed after the send never sends it
    // a second time.
    GamePlayerPrefs::SetInt(kNotifyResultKey, granted ? 1 : 0);
    GamePlayerPrefs::Save();
    EngineAnalyticsCustom(kNotifyResultKey, &parameters);
}

void VornApplication::callback_registerNotification_launch() {
    LogCallback("registerNotification_launch", "");
    // Nothing is stored here, unlike for the result event: each call sends the event again.
    EngineAnalyticsCustom("regNotifyLanuch", nullptr);
}

// Names match exactly, including case, and entry points without a parameter ignore `argument`.
// True means the name was known, not that anything happened: a notification result of "2" is
// dropped, yet returns true.
bool VornApplication::SendHostMessage(std::string_view method, const std::string& argument) {
    if (method == "callback_didShowAdWithTag")
        callback_didShowAdWithTag(argument);
    else if (method == "callback_didHideAdWithTag")
        callback_didHideAdWithTag(argument);
    else if (method == "callback_didCompleteAdWithTag")
        callback_didCompleteAdWithTag(argument);
    else if (method == "callback_didFailToCompleteAdWithTag")
        callback_didFailToCompleteAdWithTag(argument);
    else if (method == "callback_didClickAdWithTag")
        callback_didClickAdWithTag(argument);
    else if (method == "callback_completeFacebookLogin")
        callback_completeFacebookLogin(argument);
    else if (method == "callback_failedFacebookLogin")
        callback_failedFacebookLogin();
    else if (method == "callback_didInstallShortcut")
        callback_didInstallShortcut();
    else if (method == "callback_registerNotificationResult")
        callback_registerNotificationResult(argument);
    else if (method == "callback_registerNotification_launch")
        callback_registerNotification_launch();
    else
        return false;
    return true;
}

}  // namespace game
