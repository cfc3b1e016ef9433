/*
 * Checks what the enemy, prop, effect and level builders write, first as structure and then in
 * motion. The builders run once, in a world that is gone before the first test, and the tests meet
 * their work only through the prefabs in a shared temporary folder. Some tests load a prefab and
 * check its references, animator parameters and body parts without running it. Others let the
 * world step so that components can start, then release a character or blow up a building and
 * compare the state before and after. Each test has its own world, so damage done in one does not
 * reach the next.
 */
#include <filesystem>
#include <memory>
#include <set>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/PathCart.h"
#include "engine/rig/RagdollRoot.h"
#include "game/data/Archives.h"
#include "game/enemies/BulletGrenade.h"
#include "game/enemies/BulletLaser.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/CharacterKingKong.h"
#include "game/enemies/CharacterSiren.h"
#include "game/enemies/PropAircraft.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"
#include "game/enemies/PropStatic.h"
#include "game/enemies/SmallHumanController.h"
#include "support/Harness.h"

using namespace engine;
using game::BodyPart;

namespace {

// The enemy, prop and level builders run once into a shared folder; each test loads what they wrote
// into a fresh world.
class EnemyContentTest : public testing_support::WorldTest {
protected:
    static inline std::unique_ptr<testing_support::TempDir> s_dir;
    // Copied out of the build context, which ends with the suite's set-up, so that a test can
    // still report the errors.
    static inline std::vector<std::string> s_errors;

    static void SetUpTestSuite() {
        s_dir = std::make_unique<testing_support::TempDir>();
        World builderWorld;
        builderWorld.resources().SetRoot(s_dir->path());
        content::BuildContext ctx(builderWorld, s_dir->path(), "content");
        content::BuilderRegistry::RunAll(ctx, {"KitMaterials", "EnemyEffects", "CityProps", "Giants", "Creatures", "LevelTest"});
        s_errors = ctx.errors();
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        world.MakeCurrent();
        world.resources().SetRoot(s_dir->path());
        world.SetPreferenceStore(PreferenceStore::OpenInMemory());
    }
    // Gives null when the template cannot be loaded. The path is relative to the shared folder and
    // has no file extension.
    GameObject* Load(const std::string& path) {
        auto tmpl = world.resources().Load<Template>(path);
        return tmpl ? world.Instantiate(*tmpl) : nullptr;
    }
    // Adding 0.5 rounds to the nearest whole frame. A quotient of 29.9999 gives 30 frames, where a
    // plain cast would drop to 29.
    void Run(double seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5)); }
};

TEST_F(EnemyContentTest, TheBuildersWriteWithoutErrors) {
    EXPECT_TRUE(s_errors.empty()) << (s_errors.empty() ? "" : s_errors.front());
    // A sample of the effects, bullets, levels and shard sets. Only their presence is checked
    // here, so a prefab that exists but is wrongly put together has to be caught by the tests
    // below.
    for (const char* path : {"Effect/Prefabs/Effect_Smoke", "Effect/Prefabs/giants_meshgold",
                             "Effect/Prefabs/bullet_hit_character", "Effect/Prefabs/bullet_hit_character_cn",
                             "Effect/Prefabs/bullet_hit_character_Award", "Entities/Prefabs/Bullet/zhishengji",
                             "Entities/Prefabs/Bullet/bullet_planel", "Entities/Prefabs/map/level_test",
                             "Entities/Prefabs/Shatter/tower_a_shatter"})
        EXPECT_TRUE(world.resources().Exists<Template>(path)) << path;
}

TEST_F(EnemyContentTest, AGiantTemplateHasItsPartsMusclesCarriersAndHealthBarPoint) {
    // The same demands hold for plain and attacking giants, so a change to the parts they have in
    // common is tried on each of these.
    for (const char* name : {"giant_slate", "giant_moss", "giant_clay", "giant_violet", "giant_attack_0",
                             "giant_attack_4", "giant_attack_6"}) {
        SCOPED_TRACE(name);
        GameObject* go = Load(std::string("Entities/Prefabs/Character/") + name);
        ASSERT_NE(go, nullptr);
        auto* giant = go->GetComponent<game::CharacterGiants>();
        ASSERT_NE(giant, nullptr);
        EXPECT_EQ(giant->f_Hp, 110);
        ASSERT_TRUE(giant->an_CharacterAn);
        // Parameters are looked up by name, so renaming one in the builder fails here with the
        // name in the message.
        for (const char* p : {"Move", "f_speed", "LeftArm", "t_slap_l", "t_pick_r", "t_throw_l", "t_fists_foot",
                              "t_trample", "t_laser", "t_drift", "t_sprint"})
            EXPECT_TRUE(giant->an_CharacterAn->HasParameter(p)) << p;
        EXPECT_TRUE(giant->tran_Throw_l);
        EXPECT_TRUE(giant->tran_Throw_r);
        // A reference that is set could still point to the wrong hand; the name tells the left
        // carrier from the right one.
        EXPECT_EQ(giant->tran_Throw_l->gameObject()->name(), "throw_l");
        EXPECT_TRUE(giant->tran_HUD);
        EXPECT_TRUE(giant->ragdollRoot);
        EXPECT_TRUE(giant->sBalance);
        // A set, so several parts of one kind count once. The six kinds below must be among them,
        // and further kinds are allowed.
        std::set<BodyPart> kinds;
        for (const auto& ref : giant->s_PropGiantsBody) {
            game::PropGiantsBody* part = ref.Get();
            // Ends the test before an empty reference is used in the lines below.
            ASSERT_NE(part, nullptr);
            kinds.insert(part->en_BodyPart);
            EXPECT_TRUE(part->gameObject()->layer() == 12 || part->gameObject()->layer() == 11);
            EXPECT_TRUE(part->go_ForceBody) << part->gameObject()->name() << " has a muscle of its name";
            EXPECT_TRUE(part->MeshRenderer);
            // The link back has to lead to this very instance, so a part still tied to another
            // giant fails.
            EXPECT_EQ(part->sPropCharacter.Get(), giant);
        }
        for (BodyPart k : {BodyPart::Body, BodyPart::Head, BodyPart::LeftArm, BodyPart::RightArm,
                           BodyPart::LeftThigh, BodyPart::RightThigh})
            EXPECT_TRUE(kinds.count(k)) << game::BodyPartName(k);
        // Removes the giant at once, so the next one is loaded into a world without it.
        world.DestroyImmediate(go);
    }
    // The loop has destroyed its own copy, so this giant is loaded again. It is the one that must
    // carry a laser.
    GameObject* laser = Load("Entities/Prefabs/Character/giant_attack_4");
    EXPECT_TRUE(laser->GetComponent<game::CharacterGiants>()->sBulletLaser);
}

TEST_F(EnemyContentTest, LevelTestHoldsEveryMoveTypeHumansPropsAndAHelicopter) {
    GameObject* level = Load("Entities/Prefabs/map/level_test");
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->transform()->Find("env"), nullptr);
    std::set<int> moves;
    for (auto* g : level->GetComponentsInChildren<game::CharacterGiants>(true)) {
        moves.insert(static_cast<int>(g->en_GiantsMoveType));
        // A giant needs a cart to follow unless it has one of the two move types named here.
        EXPECT_TRUE(g->dollyCartFollow || g->en_GiantsMoveType == game::GiantsMoveType::直奔目标攻击 ||
                    g->en_GiantsMoveType == game::GiantsMoveType::直接移动到一个坐标攻击标记坐标);
    }
    // Compares the whole set: each value from 0 to 4 must occur in the level, and a giant with any
    // other value fails as well.
    EXPECT_EQ(moves, (std::set<int>{0, 1, 2, 3, 4}));
    std::set<int> actions;
    for (auto* h : level->GetComponentsInChildren<game::SmallHumanController>(true))
        actions.insert(static_cast<int>(h->en_SmallHumanAction));
    // Looser than the check on moves: the actions 0 to 5 must each occur, but further ones would
    // pass.
    for (int a = 0; a <= 5; ++a)
        EXPECT_TRUE(actions.count(a)) << "action " << a;
    // Lower limits, so the level can gain buildings and props without a change here.
    EXPECT_GE(level->GetComponentsInChildren<game::PropShatterMain>(true).size(), 5u);
    EXPECT_GE(level->GetComponentsInChildren<game::PropStatic>(true).size(), 3u);
    auto* heli = level->GetComponentInChildren<game::PropAircraft>(true);
    ASSERT_NE(heli, nullptr);
    EXPECT_TRUE(heli->smallHumanController);
    EXPECT_TRUE(heli->go_Effect);
    EXPECT_TRUE(heli->render_Model);
    // Each building took its shard set from the pool.
    for (auto* prop : level->GetComponentsInChildren<game::PropShatterMain>(true))
        EXPECT_FALSE(prop->Shards().empty()) << prop->transform()->parent()->gameObject()->name();
}

TEST_F(EnemyContentTest, AGiantOfTheLevelWalksLosesAnArmAndDies) {
    GameObject* level = Load("Entities/Prefabs/map/level_test");
    ASSERT_NE(level, nullptr);
    // Lets the level's components run their first frames before a giant is picked and released.
    Steps(2);
    game::CharacterGiants* walker = nullptr;
    // The loop does not stop at a match, so with several giants of this move type the last one is
    // used.
    for (auto* g : level->GetComponentsInChildren<game::CharacterGiants>())
        if (g->en_GiantsMoveType == game::GiantsMoveType::纯移动) walker = g;
    ASSERT_NE(walker, nullptr);
    const glm::vec3 start = walker->tran_Body->position();
    walker->StartMove();
    Run(4);
    // Measures the straight line from the start, not the way walked, so a path that bends back
    // shows less than the giant covered.
    EXPECT_GT(glm::length(walker->tran_Body->position() - start), 1.0f) << "it walks its path";

    game::PropGiantsBody* arm = nullptr;
    for (const auto& ref : walker->s_PropGiantsBody)
        if (ref->gameObject()->name() == "LeftArm") arm = ref.Get();
    ASSERT_NE(arm, nullptr);
    arm->DoImpactForce({0, 0, 300}, arm->transform()->position(), 20, false, false);
    EXPECT_TRUE(arm->b_Stump);
    // The loss has to be known in two places, on the part itself and on its giant, and both are
    // asked straight after the hit.
    EXPECT_TRUE(walker->LimbLost(BodyPart::LeftArm));
    ASSERT_TRUE(arm->HitMeshFilter);
    // The parts sit on layer 11 or 12 when loaded; the mesh object of the arm that was hit must be
    // on 21 once it is off.
    EXPECT_EQ(arm->HitMeshFilter->gameObject()->layer(), 21);

    walker->DropOutBody(BodyPart::None, 500, walker->tran_Body->position(), glm::vec3(0));
    EXPECT_TRUE(walker->b_IsDie);
    // The death flag is set within the killing call, but the object gets 1.5 seconds to become
    // inactive.
    Run(1.5);
    EXPECT_FALSE(walker->gameObject()->activeSelf());
}

TEST_F(EnemyContentTest, AShotBuildingCollapsesIntoItsShards) {
    GameObject* level = Load("Entities/Prefabs/map/level_test");
    Steps(2);
    auto props = level->GetComponentsInChildren<game::PropShatterMain>();
    ASSERT_FALSE(props.empty());
    game::PropShatterMain* tower = props.front();
    // The blast is centred 5 units above the building's origin, not at its foot.
    const glm::vec3 at = tower->transform()->position() + glm::vec3(0, 5, 0);
    tower->DoExplode(30, at, 6, engine::ForceMode::Force);
    // The building counts as broken as soon as the call returns. The half second that follows is
    // for its shards.
    EXPECT_TRUE(tower->b_Broken);
    Run(0.5);
    std::size_t flying = 0;
    // Counts broken shards in the whole level, so those of other buildings would count too.
    for (auto* s : level->GetComponentsInChildren<game::PropShatter>())
        flying += s->b_Broken ? 1 : 0;
    EXPECT_GT(flying, 5u);
}

TEST_F(EnemyContentTest, TheApeSirenAndFlyerCarryTheirPointsPathsAndParts) {
    GameObject* ape = Load("Entities/Prefabs/Character/kingkong");
    ASSERT_NE(ape, nullptr);
    auto* kong = ape->GetComponent<game::CharacterKingKong>();
    ASSERT_NE(kong, nullptr);
    // The prefab on its own has five points, while the ape in the built desert level is required
    // to have at least eight.
    EXPECT_EQ(kong->lis_SignPointAction.size(), 5u);
    // The name at index 2 shows that the list keeps the order of the points, which its length
    // alone would not.
    EXPECT_EQ(kong->lis_SignPointAction[2]->gameObject()->name(), "sign_2");
    EXPECT_TRUE(kong->effect_Roar);
    EXPECT_GE(kong->s_PropGiantsBody.size(), 6u);
    EXPECT_TRUE(kong->an_CharacterAn->HasParameter("t_JumpTower"));

    GameObject* sea = Load("Entities/Prefabs/Character/siren");
    auto* siren = sea->GetComponent<game::CharacterSiren>();
    ASSERT_NE(siren, nullptr);
    EXPECT_EQ(siren->lis_SignPointAction.size(), 4u);
    EXPECT_TRUE(siren->an_CharacterAn->HasParameter("i_Attack"));

    GameObject* wings = Load("Entities/Prefabs/Character/flyer");
    auto* fly = wings->GetComponent<game::CharacterFly>();
    ASSERT_NE(fly, nullptr);
    // All five references share one expectation, so a failure does not tell which of them is
    // empty.
    EXPECT_TRUE(fly->node_path && fly->hover_Dolly && fly->land_path && fly->rg_Root && fly->animationEvent);
    std::set<BodyPart> kinds;
    for (const auto& part : fly->s_PropGiantsBody)
        kinds.insert(part->en_BodyPart);
    EXPECT_TRUE(kinds.count(BodyPart::LeftWing) && kinds.count(BodyPart::RightWing));

    // The ape walks its loop once released.
    Steps(2);
    kong->StartMove();
    // Read after StartMove(), so a shift made by that call itself would not pass for walking.
    const glm::vec3 start = kong->tran_Body->position();
    Run(5);
    EXPECT_GT(glm::length(kong->tran_Body->position() - start), 0.5f);
}

}  // namespace
