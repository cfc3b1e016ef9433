/*
 * Builds the world that the enemy tests share: a level, the templates that the game code loads by
 * path, a ground, and giants and humans put together from plain components. SetUp writes the
 * templates into a temporary directory that serves as the resource root, then creates the level
 * that enemies are parented to. MakeGiant and MakeHuman follow one order: create the root
 * inactive, attach and wire everything, call DoLoadAll, then activate. A change to that order
 * would let components start before their references exist.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollHitBroadcaster.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"
#include "game/data/Archives.h"
#include "game/data/CommonInheritTool.h"
#include "game/enemies/BulletGrenade.h"  // CharacterGiants::Carried needs the whole type
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/SmallHumanCollision.h"
#include "game/enemies/SmallHumanController.h"
#include "game/level/EnemyLevel.h"
#include "game/ui/UGUIAnimationEvent.h"
#include "support/Harness.h"

namespace enemy_test {

// A level that hands its giants the last living small human of its list, as the level controller does.
class TestLevel : public game::CommonInheritTool, public game::EnemyLevel {
public:
    // Filled by MakeHuman. The entries are references that can turn out null, so readers have to
    // check them.
    std::vector<engine::Ref<game::SmallHumanController>> humans;
    engine::Component* FindLiveSmallHuman() override {
        // Searches from the back, so the human added last is the target until it dies, then the
        // one before it. With A and B added in that order, B is returned first. One that can't die
        // yet is passed over like a dead one.
        for (auto it = humans.rbegin(); it != humans.rend(); ++it)
            if (game::SmallHumanController* h = it->Get(); h && h->b_CanDie && !h->b_die) return h;
        return nullptr;
    }
    engine::Transform* LevelTransform() override { return transform(); }
};

// A giant built the way the content builds one, small enough to read: a body animator with every
// parameter of the giant controller, body parts as boxes on layer 12 (arms with a forearm, thighs with
// a shin as child parts), a ragdoll with a muscle of each part's name.
struct GiantRig {
    // Plain pointers into the world, which owns the objects; a rig is valid only as long as its
    // giant is.
    game::CharacterGiants* giant = nullptr;
    engine::Animator* animator = nullptr;
    std::map<game::BodyPart, game::PropGiantsBody*> parts;
    // Kept outside the map because forearm and shin carry the same body part value as the arm and
    // thigh they hang from, and would take the place of those entries.
    game::PropGiantsBody* forearm = nullptr;
    game::PropGiantsBody* shin = nullptr;
    // Throws for a part that was not built instead of adding a null entry, as the map's [] would.
    game::PropGiantsBody* part(game::BodyPart p) { return parts.at(p); }
};

// Base for tests that need enemies. The helpers place everything under `level`, so a derived
// fixture with its own SetUp must call this one first.
class EnemyTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    TestLevel* level = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        // Saved values live in memory for this one test, so no test sees counts or progress stored
        // by another.
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        world.resources().SetRoot(dir.path());
        // A name is enough for these effects: the tests need the templates to load, not to show
        // anything.
        for (const char* effect : {"bullet_hit_character", "bullet_hit_character_cn", "bullet_hit_character_Award",
                                   "Effect_Smoke", "blood", "blood_cn", "boom"})
            WriteTemplate(std::string("Effect/Prefabs/") + effect, {{"name", effect}});
        WriteTemplate("Effect/Prefabs/giants_meshgold",
                      {{"name", "giants_meshgold"},
                       {"components", {{{"type", "ParticleSystem"}}, {{"type", "ParticleSystemFly"}}}}});
        // The helicopter that a giant picks up and throws. Its body is kinematic from the start,
        // and its hit mask holds layers 19 and 25: layer 25 is where MakeHuman puts the human's
        // model, while layer 12 of the giant's parts is not in it.
        WriteTemplate("Entities/Prefabs/Bullet/zhishengji",
                      {{"name", "zhishengji"},
                       {"layer", 9},
                       {"components",
                        {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                         {{"type", "BoxCollider"}},
                         {{"type", "BulletGrenade"}, {"fields", {{"f_Dynamics", 1.0}, {"HitLayer", 1 << 19 | 1 << 25}}}}}}});
        WriteTemplate("Entities/Prefabs/Bullet/bullet_planel",
                      {{"name", "bullet_planel"},
                       {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}}, {{"type", "BulletPlane"}}}}});
        engine::GameObject* lv = world.CreateGameObject("level");
        level = lv->AddComponent<TestLevel>();
    }

    void WriteTemplate(const std::string& path, const nlohmann::json& json) {
        // The ending is added to the text before the path is joined, so "Effect/Prefabs/blood"
        // becomes Effect/Prefabs/blood.prefab under the temporary root.
        const auto file = dir.path() / (path + ".prefab");
        // An output stream does not create missing directories, so without this step the write
        // would quietly produce no file.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json.dump();
    }

    // Adding 0.5 rounds to the nearest whole step, so a quotient of 5.9999 from floating point
    // still gives 6 steps and not 5.
    void Run(double seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5)); }

    engine::GameObject* Ground(float y = 0) {
        engine::GameObject* g = world.CreateGameObject("ground");
        g->SetLayer(18);
        // The slab is 1 thick and its position is its centre, so it is set half a unit lower to
        // put the top face at y. For y = 2 the centre is at 1.5 and the slab reaches from 1 to 2.
        g->transform()->SetPosition(glm::vec3(0, y - 0.5f, 0));
        g->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1000, 1, 1000));
        return g;
    }

    static std::shared_ptr<engine::AnimatorController> GiantController() {
        // Parameters are declared with their types but no transitions are, so a raised trigger
        // stays raised. Tests rely on that when they read a trigger with GetBool long after the
        // attack began.
        nlohmann::json params = nlohmann::json::array();
        for (const char* b : {"Move", "LeftArm", "RightArm", "LeftThigh", "RightThigh", "Head", "b_openEye"})
            params.push_back({{"name", b}, {"type", "bool"}});
        params.push_back({{"name", "f_speed"}, {"type", "float"}});
        for (const char* t : {"t_slap_l", "t_slap_r", "t_pick_l", "t_pick_r", "t_throw_l", "t_throw_r", "t_fists_l",
                              "t_fists_r", "t_fists_foot", "t_trample", "t_laser", "t_drift", "t_sprint"})
            params.push_back({{"name", t}, {"type", "trigger"}});
        std::string error;
        return engine::AnimatorController::FromJson(
            {{"parameters", params}, {"states", {{{"name", "idle"}}}}}, "test/giant", error);
    }

    game::PropGiantsBody* MakePart(engine::Transform* parent, const std::string& name, game::BodyPart kind,
                                   const glm::vec3& localPos, engine::Transform* ragdoll) {
        engine::GameObject* go = world.CreateGameObject(name);
        // With false the part keeps its local values under the new parent, so localPos is counted
        // from the parent and not from the world origin.
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(localPos);
        go->SetLayer(12);
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::SkinnedMeshRenderer>()->SetSharedMesh(engine::Mesh::MakeCube(1.0f));
        auto* part = go->AddComponent<game::PropGiantsBody>();
        part->en_BodyPart = kind;
        part->str_EffectName = "blood";
        // The part gets a partner of the same name in the ragdoll, so the two can be matched by
        // name; renaming one means renaming both.
        engine::GameObject* muscle = world.CreateGameObject(name);
        muscle->transform()->SetParent(ragdoll, false);
        // The same local numbers are used under the ragdoll. The muscle therefore starts level
        // with its part only where the part hangs directly from the body; for forearm and shin the
        // offset is counted from the arm or thigh instead.
        muscle->transform()->SetLocalPosition(localPos);
        // Kinematic, so the bones don't fall apart under gravity while the giant is standing.
        muscle->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        muscle->AddComponent<engine::RagdollMuscle>();
        muscle->AddComponent<engine::RagdollHitBroadcaster>();
        return part;
    }

    GiantRig MakeGiant(const glm::vec3& at, game::GiantsMoveType move = game::GiantsMoveType::纯移动,
                       game::GiantsAttackType attack = game::GiantsAttackType::AttackAir,
                       const std::function<void(engine::GameObject& root)>& beforeActive = {}) {
        using game::BodyPart;
        GiantRig rig;
        engine::GameObject* root = world.CreateGameObject("giant");
        // Stays inactive until the end of the method, so that nothing starts while parts are still
        // missing.
        root->SetActive(false);
        root->transform()->SetParent(level->transform(), false);
        root->transform()->SetPosition(at);
        rig.giant = root->AddComponent<game::CharacterGiants>();
        // The move and attack types are set before the activation, so the giant has them from its
        // first frame.
        rig.giant->en_GiantsMoveType = move;
        rig.giant->en_GiantsAttackType = attack;
        engine::GameObject* body = world.CreateGameObject("body");
        body->transform()->SetParent(root->transform(), false);
        rig.animator = body->AddComponent<engine::Animator>();
        rig.animator->SetController(GiantController());
        // Receives the clip events; tests reach it through the giant's animationEvent and fire the
        // events by name.
        body->AddComponent<game::UGUIAnimationEvent>();
        engine::GameObject* ragdoll = world.CreateGameObject("ragdoll");
        ragdoll->transform()->SetParent(root->transform(), false);
        ragdoll->AddComponent<engine::RagdollRoot>();
        ragdoll->AddComponent<engine::RagdollBalance>();
        engine::Transform* rt = ragdoll->transform();
        engine::Transform* bt = body->transform();
        rig.parts[BodyPart::Body] = MakePart(bt, "Body", BodyPart::Body, {0, 6, 0}, rt);
        rig.parts[BodyPart::Head] = MakePart(bt, "Head", BodyPart::Head, {0, 9, 0}, rt);
        rig.parts[BodyPart::LeftArm] = MakePart(bt, "LeftArm", BodyPart::LeftArm, {-2, 7, 0}, rt);
        rig.parts[BodyPart::RightArm] = MakePart(bt, "RightArm", BodyPart::RightArm, {2, 7, 0}, rt);
        rig.parts[BodyPart::LeftThigh] = MakePart(bt, "LeftThigh", BodyPart::LeftThigh, {-1, 3, 0}, rt);
        rig.parts[BodyPart::RightThigh] = MakePart(bt, "RightThigh", BodyPart::RightThigh, {1, 3, 0}, rt);
        // The forearm is a child of the arm, so it lies at (-2, 7, 0) + (-1, -1, 0) = (-3, 6, 0)
        // from the body. It passes LeftArm as its kind, since it belongs to that limb.
        rig.forearm = MakePart(rig.parts[BodyPart::LeftArm]->transform(), "LeftForeArm", BodyPart::LeftArm,
                               {-1, -1, 0}, rt);
        rig.shin = MakePart(rig.parts[BodyPart::LeftThigh]->transform(), "LeftShin", BodyPart::LeftThigh,
                            {0, -2, 0}, rt);
        // Nesting alone does not make the limb: the upper part also lists its child part here.
        // Only the left side has such children.
        rig.parts[BodyPart::LeftArm]->propGiantsBodies.emplace_back(rig.forearm);
        rig.parts[BodyPart::LeftThigh]->propGiantsBodies.emplace_back(rig.shin);
        for (const char* hand : {"Bip001 L Hand", "Bip001 R Hand"}) {
            engine::GameObject* h = world.CreateGameObject(hand);
            h->transform()->SetParent(bt, false);
            // Index 7 of "Bip001 L Hand" is the side letter, which puts the left hand at x = -3
            // and the right one at 3. The left hand thus meets the forearm built above.
            h->transform()->SetLocalPosition({hand[7] == 'L' ? -3.0f : 3.0f, 6, 0});
        }
        // The last chance to add objects under the root that loading and activation should find,
        // such as a path of marked points. Without a callback the step is skipped.
        if (beforeActive) beforeActive(*root);
        game::CommonInheritTool::DoLoadAll(*root);
        root->SetActive(true);
        return rig;
    }

    // A small human standing at `at`: the body (animator, rigid body, collider, collision) on layer 25
    // with a one-bone ragdoll under it.
    game::SmallHumanController* MakeHuman(const glm::vec3& at, bool addToLevel = true) {
        engine::GameObject* root = world.CreateGameObject("human");
        // Inactive while it is built, for the same reason as the giant.
        root->SetActive(false);
        root->transform()->SetParent(level->transform(), false);
        root->transform()->SetPosition(at);
        auto* human = root->AddComponent<game::SmallHumanController>();
        engine::GameObject* model = world.CreateGameObject("model");
        model->transform()->SetParent(root->transform(), false);
        // Layer 25 is one of the two layers in the helicopter's hit mask, so a human on another
        // layer would not be matched by it.
        model->SetLayer(25);
        model->AddComponent<engine::Animator>();
        // The model is held by a kinematic body, while the bone below it gets an ordinary one that
        // physics can move.
        model->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        model->AddComponent<engine::BoxCollider>();
        model->AddComponent<game::SmallHumanCollision>();
        engine::GameObject* bones = world.CreateGameObject("bones");
        bones->transform()->SetParent(model->transform(), false);
        bones->AddComponent<engine::Rigidbody>();
        bones->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.3f));
        game::CommonInheritTool::DoLoadAll(*root);
        root->SetActive(true);
        // With false the human exists in the world but the level never offers it as a target.
        // Otherwise it goes to the back of the list and becomes the first choice.
        if (addToLevel) level->humans.emplace_back(human);
        return human;
    }
};

}  // namespace enemy_test
