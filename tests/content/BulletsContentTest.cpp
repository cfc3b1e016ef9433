/*
 * Checks the bullets and effects that the content builders write against the ammunition and weapon
 * tables. The builders run once for the whole suite, in a world of their own, and leave their
 * prefabs in a temporary folder and their errors in a static list. Each test then reads that
 * folder through its own world, parses both tables anew and instantiates bullets by the names in
 * the rows. The components found on a bullet tell its family, and its effect is looked up as a
 * file. No test steps the world, so bullets are judged as they are instantiated.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/data/BulletTemplate.h"
#include "game/data/ConfigManager.h"
#include "game/data/WeaponTemplate.h"
#include "game/enemies/BulletController.h"
#include "game/player/BulletArrowF.h"
#include "game/player/BulletCommon.h"
#include "game/player/BulletGun.h"
#include "game/player/BulletGunBomb.h"
#include "game/player/BulletPan.h"
#include "game/player/BulletRPG.h"
#include "game/player/BulletXOne.h"
#include "game/player/FpsBulletController.h"
#include "support/Harness.h"

namespace {

// Climbs two levels from the fixtures folder and goes down into content: /r/tests/fixtures gives
// /r/content. This counts on a path without a trailing slash, which would use up one of the two
// climbs.
std::filesystem::path ContentDir() {
    return std::filesystem::path(COLOSSUS_TEST_FIXTURES).parent_path().parent_path() / "content";
}

// A file that cannot be opened gives an empty string and no error, so a missing table shows only
// in the rows parsed from it.
std::string ReadTable(const char* name) {
    std::ifstream in(ContentDir() / "tables" / (std::string(name) + ".txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bullet and effect builders run once into a shared folder, with the shipped tables.
class BulletsContentTest : public testing_support::WorldTest {
protected:
    // Held by pointer so that the suite's teardown can delete the folder, instead of leaving that
    // to the end of the program.
    static inline std::unique_ptr<testing_support::TempDir> s_dir;
    static inline std::vector<std::string> s_errors;

    static void SetUpTestSuite() {
        s_dir = std::make_unique<testing_support::TempDir>();
        // Local to this function, so the tests share nothing with the builders but the files and
        // the copied errors. Its root is the output folder, so what one builder has written can be
        // loaded by another.
        engine::World builderWorld;
        builderWorld.resources().SetRoot(s_dir->path());
        content::BuildContext ctx(builderWorld, s_dir->path(), ContentDir());
        content::BuilderRegistry::RunAll(ctx, {"KitMaterials", "EnemyEffects", "Bullets"});
        s_errors = ctx.errors();
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        world.MakeCurrent();
        world.resources().SetRoot(s_dir->path());
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        // The manager outlives a single test, so only the first test in the process initializes
        // it.
        if (!game::ConfigManager::IsInitialized()) game::ConfigManager::Initialize();
        game::WeaponTemplate::SetSerializeCsv(ReadTable("WeaponTemplate"));
        game::BulletTemplate::SetSerializeCsv(ReadTable("BulletTemplate"));
    }
    engine::GameObject* Bullet(const std::string& name) {
        auto tmpl = world.resources().Load<engine::Template>("Entities/Prefabs/Bullet/" + name);
        return tmpl ? world.Instantiate(*tmpl) : nullptr;
    }
    // Looks only for the file, Effect/Prefabs/hit_spark.prefab for hit_spark, and does not load
    // it.
    bool HasEffect(const std::string& name) {
        return std::filesystem::exists(s_dir->path() / ("Effect/Prefabs/" + name + ".prefab"));
    }
    // The effect a bullet shows, whichever kind it is.
    static std::string EffectOf(engine::GameObject& go) {
        // The first kind found gives the answer. An empty string means that none of these kinds is
        // present or that the bullet names no effect, and callers then skip the effect check.
        if (auto* b = go.GetComponent<game::BulletCommon>()) return b->str_EffectName;
        if (auto* b = go.GetComponent<game::BulletPan>()) return b->str_EffectName;
        if (auto* b = go.GetComponent<game::BulletArrowF>()) return b->str_EffectName;
        if (auto* b = go.GetComponent<game::BulletPlane>()) return b->str_EffectName;
        if (auto* b = go.GetComponent<game::FpsBulletController>()) return b->str_EffectName;
        return {};
    }
};

TEST_F(BulletsContentTest, EveryAmmunitionRowHasAPredictedBulletOfItsName) {
    // Builder errors stop the test first, since missing prefabs further down would only be their
    // consequence.
    ASSERT_TRUE(s_errors.empty()) << s_errors.front();
    const auto rows = game::BulletTemplate::Lis();
    // Without a minimum, an empty table would pass, because the loop below would check nothing.
    ASSERT_GE(rows.size(), 12u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row->key);
        EXPECT_EQ(row->BulletPrefab, row->key) << "the key in use is the pool name";
        engine::GameObject* go = Bullet(row->BulletPrefab);
        ASSERT_NE(go, nullptr);
        EXPECT_NE(go->GetComponent<game::BulletController>(), nullptr);
        const std::string effect = EffectOf(*go);
        if (!effect.empty()) {
            EXPECT_TRUE(HasEffect(effect)) << effect;
        }
    }
}

TEST_F(BulletsContentTest, EachWeaponsBulletIsOfTheFamilyItsSightFires) {
    for (const auto& row : game::WeaponTemplate::Lis()) {
        SCOPED_TRACE(row->key + " -> " + row->BulletPrefab);
        engine::GameObject* go = Bullet(row->BulletPrefab);
        ASSERT_NE(go, nullptr);
        // These two sights need an FpsBulletController on the bullet; a weapon with any other
        // sight needs a BulletController.
        const bool firstPerson =
            row->en_SightType == game::SightType::HipShot || row->en_SightType == game::SightType::Holographic;
        if (firstPerson) {
            EXPECT_NE(go->GetComponent<game::FpsBulletController>(), nullptr);
        } else {
            EXPECT_NE(go->GetComponent<game::BulletController>(), nullptr) << "a throw or scope bullet is predicted";
        }
        const std::string effect = EffectOf(*go);
        if (!effect.empty()) {
            EXPECT_TRUE(HasEffect(effect)) << effect;
        }
    }
    auto* rocket = Bullet("bullet_rpg")->GetComponent<game::BulletRPG>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(rocket->Effect) << "the flame it lights";
}

TEST_F(BulletsContentTest, TheFuseTheStuckArrowAndTheOtherFirstPersonKindsAreThere) {
    for (const char* effect : {"Effect_Glow", "Effect_DelayBomb", "hit_spark"})
        EXPECT_TRUE(HasEffect(effect)) << effect;
    EXPECT_NE(Bullet("bullet_arrow_vestigital"), nullptr);
    EXPECT_NE(Bullet("fps_arrow")->GetComponent<game::FpsBulletController>(), nullptr);
    EXPECT_NE(Bullet("fps_bomb")->GetComponent<game::BulletGunBomb>(), nullptr);
    auto* bomb = Bullet("bullet_9")->GetComponent<game::BulletCommon>();
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->srenderer);
    // A delay above zero is not enough: it has to be longer than the charge lead.
    EXPECT_GT(bomb->f_delayExplosionTime, game::BulletCommon::kChargeLead) << "it explodes by itself";
    ASSERT_TRUE(bomb->srenderer->sharedMesh());
    EXPECT_EQ(bomb->srenderer->sharedMesh()->blendShapes().size(), 1u) << "the swelling shape";
}

}  // namespace
