/*
 * Keeps a reward weapon's button in step with two archive counts stored under WeaponKey:
 * WeaponDebris, which holds the kills, and RewardWeapons, which holds the uses owned. InitShow
 * picks the display from the owned count and subscribes the handler that refreshes it. A click
 * reaches UseRpg directly when the activation is free, or through the ad callback when a video
 * succeeds; UseRpg then changes both counts and calls InitShow again. UpdateBullet goes back the
 * same way once the uses run out. Both drop the old display's subscription before InitShow adds
 * the next one.
 */
#include "game/player/RPGButton.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/platform/AdManager.h"
#include "game/player/PlayerView.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

COLOSSUS_COMPONENT(RPGButton);

void RPGButton::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("WeaponKey", WeaponKey);
    archive.Field("level", level);
    archive.Field("AddBulletCount", AddBulletCount);
    archive.Field("NeedKillEnemy", NeedKillEnemy);
    archive.Field("b_firstFree", b_firstFree);
    archive.Field("b_superposition", b_superposition);
    archive.Field("slider_progress", slider_progress);
    archive.Field("slider_bullet", slider_bullet);
    archive.Field("btn_Self", btn_Self);
    archive.Field("go_AdsImage", go_AdsImage);
    archive.Field("go_Mask", go_Mask);
    archive.Field("go_Rpg", go_Rpg);
    archive.Field("an_RPGButton", an_RPGButton);
}

void RPGButton::SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void RPGButton::SuperOnAwake() {
    const PlayerLevel* playing = PlayerLevel::Of(gameObject()->world());
    const bool bonus = playing && playing->IsBonusLevel();
    // With the default level of 4, chapter 3 hides the button and chapter 4 shows it, unless a
    // bonus level is being played. The set-up below runs on a hidden button too.
    if (GameManager::Inst().Chapter() < level || bonus) gameObject()->SetActive(false);
    // At least 1, so the bar keeps a range above zero when NeedKillEnemy is 0.
    if (slider_progress) slider_progress->MaxValue = static_cast<float>(std::max(1, NeedKillEnemy));
    if (slider_bullet) slider_bullet->LoadMaxValue(AddBulletCount);
    if (btn_Self) {
        // Removing first keeps a repeated awake from making one click run the handler twice.
        btn_Self->onClick.Remove(this, &RPGButton::OnClickBtn);
        btn_Self->onClick.Add(this, &RPGButton::OnClickBtn);
    }
}

void RPGButton::SuperOnStart() {
    InitShow();
    UpdateAllRewardWeapon();
}

void RPGButton::OnDestroy() {
    Archives::RemoveCallbacksOf(this);
    if (btn_Self) btn_Self->onClick.Remove(this, &RPGButton::OnClickBtn);
    UITool::OnDestroy();
}

// With `category` set, `method` listens to the whole archive type and itemKey is ignored;
// otherwise it listens to that one item. The key is built from this object and the method, so
// Unsubscribe can rebuild it later without storing anything.
void RPGButton::Subscribe(bool category, const std::string& itemKey, void (RPGButton::*method)(), bool debris) {
    const engine::DelegateKey key = engine::DelegateKey::ForMethod(this, method);
    // The callback holds a Ref instead of `this` and resolves it when called, so a late
    // notification does nothing once the button is gone.
    engine::Ref<RPGButton> self(this);
    auto fn = [self, method] {
        if (RPGButton* b = self.Get()) (b->*method)();
    };
    auto alive = [self] { return static_cast<bool>(self); };
    const ArchivesType type = debris ? ArchivesType::WeaponDebris : ArchivesType::RewardWeapons;
    // At most one subscription per handler: a repeated InitShow replaces rather than adds.
    if (category) {
        Archives::RemoveCallback(type, key);
        Archives::AddCallback(type, key, fn, alive);
    } else {
        Archives::RemoveCallback(type, std::string_view(itemKey), key);
        Archives::AddCallback(type, std::string_view(itemKey), key, fn, alive);
    }
}

void RPGButton::Unsubscribe(void (RPGButton::*method)(), bool debris) {
    const ArchivesType type = debris ? ArchivesType::WeaponDebris : ArchivesType::RewardWeapons;
    Archives::RemoveCallback(type, std::string_view(WeaponKey), engine::DelegateKey::ForMethod(this, method));
}

int RPGButton::OwnedCount() const {
    return Archives::GetArchiveCount(ArchivesType::RewardWeapons, WeaponKey);
}

bool RPGButton::KillTargetReached() const {
    return NeedKillEnemy > 0 && Archives::GetArchiveCount(ArchivesType::WeaponDebris, WeaponKey) >= NeedKillEnemy;
}

bool RPGButton::FirstFreeAvailable() const {
    return b_firstFree && !GamePlayerPrefs::GetBool("Free" + WeaponKey);
}

void RPGButton::InitShow() {
    // Listens to the whole category because the progress bar depends on the other weapon's count,
    // not on this one's.
    Subscribe(true, "", &RPGButton::UpdateAllRewardWeapon, false);
    if (OwnedCount() <= 0) {
        SetActive(go_Mask.Get(), false);
        SetActive(go_Rpg.Get(), true);
        if (slider_bullet) SetActive(slider_bullet->gameObject(), false);
        UpdateRPGData();
        Subscribe(false, WeaponKey, &RPGButton::UpdateRPGData, true);
    } else {
        SetActive(go_AdsImage.Get(), false);
        SetActive(go_Mask.Get(), true);
        SetActive(go_Rpg.Get(), false);
        if (slider_bullet) SetActive(slider_bullet->gameObject(), true);
        UpdateBullet();
        Subscribe(false, WeaponKey, &RPGButton::UpdateBullet, false);
    }
}

// Tests the kill target first, then the first free use. With a target of 40, 40 kills fill the bar
// and hide the ad badge; 12 kills with no free use left move the bar to 12 and show the badge.
// While the first use is free the bar is left as it was.
void RPGButton::UpdateRPGData() {
    const int kills = Archives::GetArchiveCount(ArchivesType::WeaponDebris, WeaponKey);
    if (KillTargetReached()) {
        if (an_RPGButton) an_RPGButton->SetBool("b_free", true);
        if (slider_progress) slider_progress->SetValue(static_cast<float>(kills));
        SetActive(go_AdsImage.Get(), false);
    } else if (!FirstFreeAvailable()) {
        if (an_RPGButton) an_RPGButton->SetBool("b_free", false);
        if (slider_progress) slider_progress->LerpAdd(static_cast<float>(kills));
        SetActive(go_AdsImage.Get(), true);
    } else {
        if (an_RPGButton) an_RPGButton->SetBool("b_free", true);
        SetActive(go_AdsImage.Get(), false);
    }
}

void RPGButton::UpdateBullet() {
    const int owned = OwnedCount();
    if (slider_bullet) slider_bullet->LoadValue(owned);
    // The last use is gone: this handler is dropped before InitShow, which now takes the kill
    // branch and subscribes UpdateRPGData instead.
    if (owned <= 0) {
        Unsubscribe(&RPGButton::UpdateBullet, false);
        InitShow();
    }
}

void RPGButton::UpdateAllRewardWeapon() {
    // The two weapons are a pair: owning uses of one hides the kill bar on the other's button. Any
    // other key has no partner and leaves the bar alone.
    const char* other = WeaponKey == "rpg" ? "det" : WeaponKey == "det" ? "rpg" : nullptr;
    if (!other || !slider_progress) return;
    SetActive(slider_progress->gameObject(), Archives::GetArchiveCount(ArchivesType::RewardWeapons, other) <= 0);
}

void RPGButton::OnClickBtn() {
    if (KillTargetReached() || FirstFreeAvailable()) {
        Archives::ExpendAllArchiveItem(ArchivesType::WeaponDebris, WeaponKey, "null");
        UseRpg();
        return;
    }
    // Uses still in hand block another video unless b_superposition lets them stack.
    if (!b_superposition && OwnedCount() > 0) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    std::string tag = WeaponKey;
    // "rpg" gives the tag "Gift_RPG". The unsigned char parameter matters because toupper is
    // undefined for negative values.
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The video can outlast the button, so the result goes through a Ref and is dropped if the
    // button no longer exists.
    engine::Ref<RPGButton> self(this);
    ads->PlayIncentivizedAndTag(
        kAdsKey, "Gift_" + tag,
        [self](bool ok) {
            if (RPGButton* b = self.Get()) b->CallBackRewardWeapons(ok);
        },
        nullptr, false, this);
}

void RPGButton::CallBackRewardWeapons(bool ok) {
    if (ok)
        UseRpg();
    else
        UGUITipsPanel::PopupForTemp("@adsfail");
}

void RPGButton::UseRpg() {
    // An activation earned by kills or a video also uses up the first free one.
    if (b_firstFree) GamePlayerPrefs::SetBool("Free" + WeaponKey, true);
    // Dropped before the kills are spent below, so that change no longer reaches the kill display.
    Unsubscribe(&RPGButton::UpdateRPGData, true);
    Archives::AddArchiveCount(ArchivesType::RewardWeapons, WeaponKey, AddBulletCount, "null");
    Archives::ExpendAllArchiveItem(ArchivesType::WeaponDebris, WeaponKey, "null");
    if (PlayerView* view = gameObject()->world().FindObjectOfType<PlayerView>(true)) view->LoadWeapon(true);
    // Has to follow the count change: InitShow reads the owned count to choose the display.
    InitShow();
}

}  // namespace game
