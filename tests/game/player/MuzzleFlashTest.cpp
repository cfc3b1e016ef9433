#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/fx/ParticleSystem.h"
#include "game/data/Archives.h"
#include "game/data/WeaponTemplate.h"
#include "game/player/PlayerFixture.h"
#include "game/player/PlayerView.h"

namespace {

namespace fs = std::filesystem;
using game::PlayerView;

class MuzzleFlashTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        {
            engine::World builderWorld;
            content::BuildContext ctx(builderWorld, dir.path(), player_test::SourceRoot() / "content");
            EXPECT_EQ(content::BuilderRegistry::RunAll(ctx, {"MuzzleFlash"}), 1);
            EXPECT_TRUE(ctx.errors().empty());
        }
        world.MakeCurrent();
    }
    static engine::GameObject* FlashUnder(engine::Transform* parent, const std::string& key) {
        engine::Transform* t = parent ? parent->Find(PlayerView::kMuzzleFlashPrefix + key) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    void Shoot() {
        input().PressAt(Centre() + glm::vec2(0, -300));
        Run(0.35);
        input().Release();
        Steps(2, kStep);
    }
};

// Every weapon of the table has a flash of its own, drawn with the soft effect pictures (bows and
// spears raise dust instead of fire).
TEST_F(MuzzleFlashTest, EveryWeaponOfTheTableHasItsFlashTemplate) {
    int weapons = 0;
    for (const auto& [key, row] : game::WeaponTemplate::Dic()) {
        const fs::path file = dir.path() / "Effect/Prefabs" / (PlayerView::kMuzzleFlashPrefix + key + ".prefab");
        ASSERT_TRUE(fs::is_regular_file(file)) << key;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const bool cold = row->en_WeaponType == game::WeaponType::Cold;
        EXPECT_NE(text.str().find(cold ? "Kit/FxPuff" : "Kit/FxFlash"), std::string::npos) << key;
        ++weapons;
    }
    EXPECT_GT(weapons, 10);
}

// The flash of the weapon in use rides the rig's shot effect, so every shot shows it; a weapon
// change puts the old one away and mounts the new weapon's.
TEST_F(MuzzleFlashTest, TheWeaponInUseFlashesOnEachShotAndAChangeSwapsTheFlash) {
    PlayerView* view = MakeRig();
    ASSERT_EQ(view->temp_Weapon->key, "98k");
    ASSERT_TRUE(view->pa_ShotEffect);
    engine::GameObject* flash = FlashUnder(view->pa_ShotEffect->transform(), "98k");
    ASSERT_NE(flash, nullptr);
    auto* ps = flash->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->particleCount(), 0);
    Shoot();
    EXPECT_GT(ps->particleCount(), 0) << "the shot fired the flash";

    game::Archives::AddArchiveCount(game::ArchivesType::RewardWeapons, "rpg", 1, "null");
    view->LoadWeapon(true);
    ASSERT_EQ(view->temp_Weapon->key, "rpg");
    EXPECT_FALSE(flash->activeSelf()) << "the rifle's flash went back to the pool";
    engine::GameObject* rocket = FlashUnder(view->pa_ShotEffect->transform(), "rpg");
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(rocket->activeInHierarchy());
}

}  // namespace
