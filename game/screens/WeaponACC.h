#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/WeaponUpType.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace game {

// One accessory on the workshop's weapon model. It has six stages, "Level_0" … "Level_5"; a stage
// with an object is a new look, and the model shows the highest stage with an object not above the
// level (the damage accessory follows the shared damage level, the others the weapon's accessory
// level). The damage accessory also carries the muffler, shown instead of its stage while fitted.
//
// A level-up plays the trigger "t_play" on `an_Level`; its clip calls the relay's "Switchover" at the
// point where the old part is out of sight, and the stages swap there. An accessory without an
// animator swaps at once.
class WeaponACC : public CommonInheritTool {
public:
    static constexpr int kStages = 6;
    static constexpr const char* kPlayTrigger = "t_play";
    static constexpr const char* kSwitchoverEvent = "Switchover";

    struct Stage {
        int i_Level = 0;
        engine::Ref<engine::GameObject> go_Acc;
        void Fields(engine::FieldArchive& archive);
    };

    WeaponUpType weaponUpType = WeaponUpType::Damage;
    std::vector<Stage> lis_ACC;
    engine::Ref<engine::GameObject> go_Muffler;
    engine::Ref<engine::GameObject> go_SelectACC;
    int level = 0;
    // The fitted state the model shows now.
    bool b_muffler = false;
    WeaponTemplate::RowPtr temp_Weapon;
    engine::Ref<engine::Animator> an_Level;
    engine::Ref<UGUIAnimationEvent> sUAE;

    void DoLoadLevel(const WeaponTemplate::RowPtr& weapon);
    // Shows the stage (or the muffler) the stored state asks for.
    void Switchover();
    // The damage accessory plays its swap when the muffler's fitted state differs from the one shown.
    void UpdateMuffler();
    // Plays the swap when the stage at the current level has an object (unless the muffler hides it).
    void DOLevelUp();

    // The level the accessory follows, read from the archive.
    int ReadLevel() const;
    bool MufflerFitted() const;

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;

private:
    void PlaySwap();
};

}  // namespace game
