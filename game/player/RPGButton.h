#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/SliderItem.h"
#include "game/ui/SliderProgressBars.h"
#include "game/ui/UITool.h"

namespace game {

// The in-game button of a reward weapon ("rpg" the rocket, "det" the detonator). With no uses owned it
// shows the kill progress towards a free activation and the ad badge; with uses owned, the remaining
// uses as pips. A click activates the weapon for free (kills reached, or the first free use), or for a
// rewarded video (placement "RewardWeapons", tag "Gift_" + the key in upper case), and puts it in hand.
//
// The two displays switch through InitShow whenever the owned count crosses 0; its archive
// subscriptions are keyed per handler, so running it again never adds a second one.
class RPGButton : public UITool {
public:
    static constexpr const char* kAdsKey = "RewardWeapons";

    std::string WeaponKey = "rpg";
    int level = 4;
    int AddBulletCount = 3;
    // Kills that earn a free activation; 0 means never.
    int NeedKillEnemy = 40;
    bool b_firstFree = false;
    bool b_superposition = true;
    engine::Ref<SliderProgressBars> slider_progress;
    engine::Ref<SliderItem> slider_bullet;
    engine::Ref<engine::Button> btn_Self;
    engine::Ref<engine::GameObject> go_AdsImage;
    engine::Ref<engine::GameObject> go_Mask;
    engine::Ref<engine::GameObject> go_Rpg;
    engine::Ref<engine::Animator> an_RPGButton;

    void OnClickBtn();
    void UseRpg();
    void InitShow();
    void UpdateRPGData();
    void UpdateBullet();
    void UpdateAllRewardWeapon();
    void CallBackRewardWeapons(bool ok);

    // Kills counted towards the free activation have reached NeedKillEnemy (never when it is 0).
    bool KillTargetReached() const;
    // The first activation is free and has not been used ("Free" + key not set).
    bool FirstFreeAvailable() const;
    int OwnedCount() const;

    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;
    void OnDestroy() override;

private:
    void Subscribe(bool category, const std::string& itemKey, void (RPGButton::*method)(), bool debris);
    void Unsubscribe(void (RPGButton::*method)(), bool debris);
    static void SetActive(engine::GameObject* go, bool on);
};

}  // namespace game
