/*
 * Keeps one accessory's look in step with the stored level and muffler state. DOLevelUp and
 * UpdateMuffler only decide whether a swap is due; PlaySwap starts the clip or swaps at once, and
 * Switchover changes the objects. Switchover reads the state afresh when it runs, so the archive
 * must be written before either is called, and DoLoadLevel must have set the weapon first.
 */
#include "game/screens/WeaponACC.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/Upgrades.h"

namespace game {

COLOSSUS_COMPONENT(WeaponACC);

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void WeaponACC::Stage::Fields(engine::FieldArchive& archive) {
    archive.Field("i_Level", i_Level);
    archive.Field("go_Acc", go_Acc);
}

void WeaponACC::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("weaponUpType", weaponUpType);
    archive.Field("lis_ACC", lis_ACC);
    archive.Field("go_Muffler", go_Muffler);
    archive.Field("an_Level", an_Level);
    archive.Field("sUAE", sUAE);
}

void WeaponACC::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    if (lis_ACC.empty()) {
        for (int i = 0; i < kStages; ++i) {
            Stage stage;
            stage.i_Level = i;
            if (engine::Transform* t = root.transform()->Find("Level_" + std::to_string(i))) stage.go_Acc = t->gameObject();
            // A stage without a child is still added, so that entry i stands for level i, which
            // DOLevelUp relies on when it indexes the list.
            lis_ACC.push_back(stage);
        }
    }
    if (!go_Muffler)
        if (engine::Transform* t = root.transform()->Find("Muffler")) go_Muffler = t->gameObject();
    if (!an_Level) an_Level = GetComponent<engine::Animator>();
    if (!sUAE) sUAE = GetComponent<UGUIAnimationEvent>();
    // Start hangs Switchover on this relay, so one is added when the object has none.
    if (!sUAE) sUAE = gameObject()->AddComponent<UGUIAnimationEvent>();
}

void WeaponACC::Start() {
    if (!sUAE) return;
    engine::Ref<WeaponACC> self(this);
    sUAE->SetCallBackEvent(kSwitchoverEvent, [self] {
        if (self) self->Switchover();
    });
}

void WeaponACC::DoLoadLevel(const WeaponTemplate::RowPtr& weapon) {
    temp_Weapon = weapon;
}

int WeaponACC::ReadLevel() const {
    return Upgrades::Level(weaponUpType, temp_Weapon ? temp_Weapon->key : std::string());
}

bool WeaponACC::MufflerFitted() const {
    return weaponUpType == WeaponUpType::Damage && temp_Weapon && Upgrades::MufflerFitted(temp_Weapon->key);
}

void WeaponACC::Switchover() {
    b_muffler = MufflerFitted();
    if (b_muffler) {
        Show(go_Muffler, true);
        Show(go_SelectACC, false);
        return;
    }
    Show(go_Muffler, false);
    // Brings back the stage the muffler had hidden; the loop then corrects it if the level or
    // weapon has changed.
    Show(go_SelectACC, true);
    level = ReadLevel();
    // Relies on ascending stages: each one reached replaces the one before. With objects at 0, 2
    // and 5 and level 3, stage 0 is shown, 2 replaces it and 5 is hidden.
    for (const Stage& stage : lis_ACC) {
        if (!stage.go_Acc) continue;
        if (stage.i_Level <= level) {
            if (go_SelectACC && go_SelectACC != stage.go_Acc) go_SelectACC->SetActive(false);
            stage.go_Acc->SetActive(true);
            go_SelectACC = stage.go_Acc;
        } else {
            stage.go_Acc->SetActive(false);
        }
    }
}

void WeaponACC::DOLevelUp() {
    if (MufflerFitted()) return;
    const int now = ReadLevel();
    // The shared damage level may run past the last stage; the look then stays as it is and no
    // clip plays.
    if (now < 0 || now >= static_cast<int>(lis_ACC.size())) return;
    if (!lis_ACC[static_cast<std::size_t>(now)].go_Acc) return;
    PlaySwap();
}

void WeaponACC::UpdateMuffler() {
    if (weaponUpType != WeaponUpType::Damage) return;
    // b_muffler changes only in Switchover. Fitting and removing the muffler before the clip
    // reaches its event therefore starts no second swap, and the event shows the final state.
    if (MufflerFitted() != b_muffler) PlaySwap();
}

void WeaponACC::PlaySwap() {
    // A disabled animator would never reach the clip's event, so the swap is made directly.
    if (an_Level && an_Level->isActiveAndEnabled())
        an_Level->SetTrigger(kPlayTrigger);
    else
        Switchover();
}

}  // namespace game
