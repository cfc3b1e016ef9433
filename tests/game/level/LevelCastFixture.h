#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "content/builders/BuildContext.h"
#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/rig/PathCart.h"
#include "game/data/Archives.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameManager.h"
#include "game/level/LevelCast.h"
#include "support/Harness.h"

namespace level_test {

// An enemy stand-in: records what the level asks of it and lets a test kill it or finish an attack.
class TestEnemy : public game::CommonInheritTool {
public:
    int kind = 0;  // LevelCast::Kind
    bool b_Start = false;
    bool b_IsDie = false;
    bool b_Move = true;
    int startMoves = 0;
    int attacks = 0;
    engine::Ref<engine::Transform> attackTarget;
    engine::Ref<engine::Animator> an_CharacterAn;
    engine::ED_Void ED_OnDie;
    engine::ED_Void ED_ActionComplete;

    void Die() {
        if (b_IsDie) return;
        b_IsDie = true;
        engine::ED_Void die = ED_OnDie;
        ED_OnDie.Clear();
        die.Invoke();
    }
    void CompleteAttack() { ED_ActionComplete.Invoke(); }
    void Fields(engine::FieldArchive& archive) override;
};

// A small-human stand-in.
class TestHuman : public game::CommonInheritTool {
public:
    bool b_CanDie = true;
    bool b_die = false;
    float f_MaxSpeed = 1;
    int looks = 0, giantsLooks = 0, movieEnds = 0, readies = 0;
    engine::Ref<engine::Animator> an_SmallHuman;
    engine::Ref<engine::PathCart> dollyCart;

    void DoDie() {
        if (b_CanDie) b_die = true;
    }
    void Fields(engine::FieldArchive& archive) override;
};

// Installs into `world` the level's view of the stand-ins, in place of the real characters'.
void InstallTestCast(engine::World& world);

// A world with an in-memory store, the shipped tables and a resource folder of its own to which tests
// write level templates.
class LevelWorldTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;

    void SetUp() override;

    // Builds an object tree in a builder world with `build` and writes it as the template
    // `resourcePath` (authoring steps run, as in the content build).
    void WriteTemplate(const std::string& resourcePath,
                       const std::function<engine::GameObject*(engine::World&)>& build);
    // A level root "name" with a MapController, an "env" child and `enemies` enemies of `kind` and
    // `humans` small humans, written under "Entities/Prefabs/Map_1/".
    void WriteLevel(const std::string& name, int enemies, int humans = 1, int maxHp = 1);

    static std::filesystem::path ContentDir();
};

}  // namespace level_test
