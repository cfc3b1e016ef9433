// The humanoid giants: "Entities/Prefabs/Character/giant_<look>" (four looks) and one variant per
// attack type, "Entities/Prefabs/Character/giant_attack_<n>", with their body and face animator
// controllers. A giant is a kit skeleton whose body parts are skinned renderers with a PropGiantsBody
// and a trigger collider on layer 12, a ragdoll of muscles named as the parts, hand carriers, a
// health-bar point and (for the laser kinds) an eye laser. The level builder places the templates and
// gives each its path cart.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/AnimationDocs.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/EnemyBuild.h"
#include "content/kit/Body.h"
#include "content/kit/Materials.h"
#include "content/kit/Palette.h"
#include "content/kit/Skeleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/JsonFieldReader.h"
#include "engine/rig/Outline.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollHitBroadcaster.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"
#include "game/data/GameLayers.h"
#include "game/enemies/BodyCollision.h"
#include "game/enemies/BulletLaser.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace {

using content::BuildContext;
using content::enemy_build::AddSkinnedMesh;
using content::enemy_build::Child;
using game::BodyPart;
using game::GiantsAttackType;
namespace eb = content::enemy_build;

// Both controller paths are kept without an extension: WriteControllers adds ".controller" when it
// writes the file, while SetController stores the bare path in the animator.
constexpr const char* kBodyController = "Entities/Animation/Giant/giant_body";
constexpr const char* kFaceController = "Entities/Animation/Giant/giant_face";
constexpr int kMuscleLayer = 10;

// One giant family. The name ends up in the template name, so "slate" gives "giant_slate", and the
// height also sets the attack radius in BuildGiant.
struct Look {
    std::string name;
    float height;
    kit::Colour skin;
    bool armour;
};

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid. Order matters: the first entry supplies the skeleton for the controllers,
// and the attack variants pick their look by index.
const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        // Every family wears the armour: plates and a helmet give the scope edges to read at 100 m.
        {"slate", 16.0f, kit::palette::character::kSkinSlate, true},
        {"moss", 14.0f, kit::palette::character::kSkinMoss, true},
        {"clay", 20.0f, kit::palette::character::kSkinClay, true},
        {"violet", 18.0f, kit::palette::character::kSkinViolet, true},
    };
    return looks;
}

// --- animation

using content::animation_docs::Keys;
using content::animation_docs::Relay;
namespace docs = content::animation_docs;

// A rotation curve of the bone at `path`.
nlohmann::json Curve(const std::string& path, const Keys& keys) {
    return docs::Curve(path, "rotation", keys);
}

// Bone paths below the animator, from the skeleton the giants share.
std::map<std::string, std::string> BonePaths(const kit::Skeleton& sk) {
    // Walks the bones once and builds each path from its parent's, so a root "a" with a child "b"
    // gives "a" and "a/b". This needs every parent listed before its children: a later parent
    // would still be an empty entry in the map and the path would lose its front part. Bone names
    // must be unique, as they are the keys.
    std::map<std::string, std::string> paths;
    for (const kit::Bone& b : sk.bones()) {
        const std::string parent = b.parent >= 0 ? paths[sk.bone(b.parent).name] + "/" : "";
        paths[b.name] = parent + b.name;
    }
    return paths;
}

// Collects the body clips, then declares parameters, states and transitions that refer to them by
// name, and writes the body and face controllers as JSON. Each attack clip relays "AttackComplete"
// at its very end, the same moment its state exits to idle, so a change of clip length has to move
// that relay too.
void WriteControllers(BuildContext& ctx, const kit::Skeleton& sk) {
    auto paths = BonePaths(sk);
    // A bone name that is not in the map gives an empty path rather than an error, so a misspelt
    // name would pass unnoticed here.
    auto P = [&](std::string_view bone) { return paths[std::string(bone)]; };
    namespace B = kit::bones;
    nlohmann::json clips = nlohmann::json::array();
    // Takes the curves before the events, the reverse of docs::Clip, so keep the two orders apart
    // when editing a call.
    auto clip = [&](const char* name, float length, bool loop, nlohmann::json curves, nlohmann::json events) {
        clips.push_back(docs::Clip(name, length, loop, std::move(events), std::move(curves)));
    };
    // The zero rotation. Apart from the end of knockdown and the start of getup, the curves begin
    // and end on it, so changes between clips and idle do not jump.
    const glm::vec3 z(0.0f);
    clip("idle", 2.0f, true, {Curve(P(B::kSpine1), {{0, z}, {1, {3, 0, 0}}, {2, z}})}, nlohmann::json::array());
    // The thighs swing in opposition: at 0.5 s the left is at -25 degrees and the right at 25, and
    // at 1.5 s they have traded places. Each arm swings against the leg on its own side. The foot
    // relays sit on those two extremes, so moving the keys means moving the relays.
    clip("walk", 2.0f, true,
         {Curve(P(B::kLThigh), {{0, z}, {0.5f, {-25, 0, 0}}, {1.0f, z}, {1.5f, {25, 0, 0}}, {2.0f, z}}),
          Curve(P(B::kRThigh), {{0, z}, {0.5f, {25, 0, 0}}, {1.0f, z}, {1.5f, {-25, 0, 0}}, {2.0f, z}}),
          Curve(P(B::kLCalf), {{0, z}, {0.5f, {20, 0, 0}}, {1.0f, z}, {2.0f, z}}),
          Curve(P(B::kRCalf), {{0, z}, {1.5f, {20, 0, 0}}, {2.0f, z}}),
          Curve(P(B::kLUpperArm), {{0, z}, {0.5f, {20, 0, 0}}, {1.5f, {-20, 0, 0}}, {2.0f, z}}),
          Curve(P(B::kRUpperArm), {{0, z}, {0.5f, {-20, 0, 0}}, {1.5f, {20, 0, 0}}, {2.0f, z}})},
         {Relay(0.5f, "PlayEffectFootL"), Relay(1.5f, "PlayEffectFootR")});
    // One motion serves both arms, with side mirroring the y and z angles. For the left arm side
    // is -1, so the windup at 0.6 s has z = -100 and the spine turns 20 degrees about y at 0.9 s,
    // when the shake is relayed; the right arm gets 100 and -20.
    auto slap = [&](const char* name, std::string_view arm, float side) {
        clip(name, 1.6f, false,
             {Curve(P(arm), {{0, z}, {0.6f, {-40, 0, side * 100}}, {0.9f, {-60, side * 40, side * 20}}, {1.6f, z}}),
              Curve(P(B::kSpine1), {{0, z}, {0.9f, {15, side * -20, 0}}, {1.6f, z}})},
             {Relay(0.9f, "PlayShake"), Relay(1.6f, "AttackComplete")});
    };
    slap("slap_l", B::kLUpperArm, -1);
    slap("slap_r", B::kRUpperArm, 1);
    // Picks up and throws in one clip. The body is bent furthest at 0.9 s, just before the pick-up
    // relay at 1.0 s; the arm is raised until 1.8 s and comes down by 2.3 s, with the throw
    // relayed at 2.2 s, near the end of that swing. The pick-up relay must stay ahead of the
    // throw.
    auto pick = [&](const char* name, std::string_view arm, float side, const char* up, const char* throwKey) {
        clip(name, 3.0f, false,
             {Curve(P(B::kSpine), {{0, z}, {0.9f, {45, 0, 0}}, {1.6f, z}, {3.0f, z}}),
              Curve(P(arm), {{0, z}, {0.9f, {-70, 0, 0}}, {1.8f, {-160, 0, side * 10}}, {2.3f, {-40, 0, 0}}, {3.0f, z}})},
             {Relay(1.0f, up), Relay(2.2f, throwKey), Relay(3.0f, "AttackComplete")});
    };
    pick("pick_l", B::kLUpperArm, -1, "DoPickUpL", "DoThrowL");
    pick("pick_r", B::kRUpperArm, 1, "DoPickUpR", "DoThrowR");
    // The throwing half of pick without the bend: the same raised and lowered arm angles and the
    // same throw relay, sent at 0.9 s while the arm comes down between 0.6 and 1.0 s.
    auto toss = [&](const char* name, std::string_view arm, float side, const char* key) {
        clip(name, 1.6f, false,
             {Curve(P(arm), {{0, z}, {0.6f, {-160, 0, side * 10}}, {1.0f, {-40, 0, 0}}, {1.6f, z}})},
             {Relay(0.9f, key), Relay(1.6f, "AttackComplete")});
    };
    toss("throw_l", B::kLUpperArm, -1, "DoThrowL");
    toss("throw_r", B::kRUpperArm, 1, "DoThrowR");
    // Needs no side value because the rotations are about x alone and so are the same for both
    // arms. The forearm folds to -60 degrees at 0.4 s and is straight again at 0.7 s, when the
    // upper arm reaches -90 and the shake is relayed.
    auto fist = [&](const char* name, std::string_view arm, std::string_view forearm) {
        clip(name, 1.4f, false,
             {Curve(P(arm), {{0, z}, {0.4f, {-30, 0, 0}}, {0.7f, {-90, 0, 0}}, {1.4f, z}}),
              Curve(P(forearm), {{0, z}, {0.4f, {-60, 0, 0}}, {0.7f, z}, {1.4f, z}}),
              Curve(P(B::kSpine), {{0, z}, {0.7f, {25, 0, 0}}, {1.4f, z}})},
             {Relay(0.7f, "PlayShake"), Relay(1.4f, "AttackComplete")});
    };
    fist("fists_l", B::kLUpperArm, B::kLForearm);
    fist("fists_r", B::kRUpperArm, B::kRForearm);
    // The leg draws back until 0.5 s and kicks through to -75 degrees at 0.8 s, where the shake is
    // relayed.
    clip("fists_foot", 1.6f, false,
         {Curve(P(B::kRThigh), {{0, z}, {0.5f, {30, 0, 0}}, {0.8f, {-75, 0, 0}}, {1.6f, z}}),
          Curve(P(B::kRCalf), {{0, z}, {0.5f, {50, 0, 0}}, {0.8f, z}, {1.6f, z}})},
         {Relay(0.8f, "PlayShake"), Relay(1.6f, "AttackComplete")});
    // The knee is highest at 0.7 s; the shake waits until 1.1 s, when thigh and calf are back at
    // zero and the foot is down.
    clip("trample", 1.8f, false,
         {Curve(P(B::kLThigh), {{0, z}, {0.7f, {-60, 0, 0}}, {1.1f, z}, {1.8f, z}}),
          Curve(P(B::kLCalf), {{0, z}, {0.7f, {60, 0, 0}}, {1.1f, z}, {1.8f, z}})},
         {Relay(1.1f, "PlayShake"), Relay(1.8f, "AttackComplete")});
    // The relays have to keep this order: ready at 0.5 s, fire at 1.0 s, end at 3.2 s. Between 1.0
    // and 3.0 s the head turns from -15 to 15 degrees, about 15 degrees a second, so the shot
    // lasts through the sweep and ends just after it.
    clip("laser", 4.0f, false,
         {Curve(P(B::kHead), {{0, z}, {0.5f, {20, 0, 0}}, {1.0f, {25, -15, 0}}, {3.0f, {25, 15, 0}}, {4.0f, z}})},
         {Relay(0.5f, "ReadyLaser"), Relay(1.0f, "DoLaser"), Relay(3.2f, "EndShot"), Relay(4.0f, "AttackComplete")});
    clip("drift", 2.5f, false,
         {Curve(P(B::kSpine), {{0, z}, {0.8f, {0, 0, 20}}, {1.6f, {0, 0, -20}}, {2.5f, z}})},
         {Relay(1.2f, "PlayShake"), Relay(2.5f, "AttackComplete")});
    // The legs make one quick stride in the first 0.75 s, with the sprint relayed during it at 0.3
    // s; the arm blow peaks at 0.9 s and the shake follows at 1.0 s.
    clip("sprint", 1.8f, false,
         {Curve(P(B::kLThigh), {{0, z}, {0.25f, {-45, 0, 0}}, {0.5f, {45, 0, 0}}, {0.75f, z}, {1.8f, z}}),
          Curve(P(B::kRThigh), {{0, z}, {0.25f, {45, 0, 0}}, {0.5f, {-45, 0, 0}}, {0.75f, z}, {1.8f, z}}),
          Curve(P(B::kRUpperArm), {{0, z}, {0.9f, {-90, 0, 0}}, {1.8f, z}})},
         {Relay(0.3f, "DoSprint"), Relay(1.0f, "PlayShake"), Relay(1.8f, "AttackComplete")});
    // The ragdoll does the falling; these two clips pose the body for it and back.
    clip("knockdown", 1.0f, false, {Curve(P(B::kSpine), {{0, z}, {1.0f, {-60, 0, 0}}})}, nlohmann::json::array());
    // Starts at the -60 degrees knockdown ends on, so the two poses join; change both angles
    // together.
    clip("getup", 1.5f, false, {Curve(P(B::kSpine), {{0, {-60, 0, 0}}, {1.5f, z}})}, nlohmann::json::array());

    nlohmann::json params = nlohmann::json::array();
    for (const char* b : {"Move", "LeftArm", "RightArm", "LeftThigh", "RightThigh", "Head", "b_openEye"})
        params.push_back({{"name", b}, {"type", "bool"}});
    params.push_back({{"name", "f_speed"}, {"type", "float"}});
    // Pairs of trigger and state. The state name is also used as the clip name, so each second
    // entry must match a clip added above.
    const std::vector<std::pair<const char*, const char*>> attacks = {
        {"t_slap_l", "slap_l"}, {"t_slap_r", "slap_r"},   {"t_pick_l", "pick_l"},   {"t_pick_r", "pick_r"},
        {"t_throw_l", "throw_l"}, {"t_throw_r", "throw_r"}, {"t_fists_l", "fists_l"}, {"t_fists_r", "fists_r"},
        {"t_fists_foot", "fists_foot"}, {"t_trample", "trample"}, {"t_laser", "laser"}, {"t_drift", "drift"},
        {"t_sprint", "sprint"}};
    // The transitions below lead neither into knockdown nor into getup, so those two states have
    // to be entered by name from code. Getup then finds its own way back to idle.
    nlohmann::json states = {{{"name", "idle"}, {"clip", "idle"}, {"loop", true}},
                             {{"name", "walk"}, {"clip", "walk"}, {"loop", true}, {"speed", 2.0}, {"speedParameter", "f_speed"}},
                             {{"name", "knockdown"}, {"clip", "knockdown"}},
                             {{"name", "getup"}, {"clip", "getup"}}};
    // nlohmann reads a brace list made up of string-and-value pairs as an object. The extra pair
    // of braces round each condition makes "conditions" an array holding one object, so keep them
    // when adding a transition.
    nlohmann::json transitions = {
        {{"from", "idle"}, {"to", "walk"}, {"conditions", {{{"parameter", "Move"}, {"mode", "if"}}}}},
        {{"from", "walk"}, {"to", "idle"}, {"conditions", {{{"parameter", "Move"}, {"mode", "ifnot"}}}}},
        {{"from", "getup"}, {"to", "idle"}, {"exitTime", 1.0}}};
    // Each pair adds four entries: "t_slap_l", for example, adds the trigger, a state "slap_l"
    // playing the clip of that name, a transition into it from "*" and one back to idle when the
    // clip has run out.
    for (const auto& [trigger, state] : attacks) {
        params.push_back({{"name", trigger}, {"type", "trigger"}});
        states.push_back({{"name", state}, {"clip", state}});
        transitions.push_back({{"from", "*"}, {"to", state}, {"conditions", {{{"parameter", trigger}, {"mode", "if"}}}}});
        transitions.push_back({{"from", state}, {"to", "idle"}, {"exitTime", 1.0}});
    }
    ctx.WriteJson(std::string(kBodyController) + ".controller",
                  {{"parameters", params}, {"clips", clips}, {"states", states}, {"defaultState", "idle"},
                   {"transitions", transitions}});

    // The face: angry while attacking, squinting while hurt.
    const std::string head = P(B::kHead);
    // These clips carry a name, a length and a loop flag but no curves, so they move no bones.
    nlohmann::json faceClips = {
        {{"name", "calm"}, {"length", 1.0}, {"loop", true}},
        {{"name", "angry"}, {"length", 0.4}, {"loop", false}},
        {{"name", "hurt"}, {"length", 0.4}, {"loop", false}}};
    nlohmann::json faceStates = {{{"name", "calm"}, {"clip", "calm"}}, {{"name", "angry"}, {"clip", "angry"}},
                                 {{"name", "hurt"}, {"clip", "hurt"}}};
    // Hurt is entered from "*" and so can interrupt angry. It leads back only to calm; if b_attack
    // is still set then, the calm to angry transition follows.
    nlohmann::json faceTransitions = {
        {{"from", "*"}, {"to", "hurt"}, {"conditions", {{{"parameter", "b_hurt"}, {"mode", "if"}}}}},
        {{"from", "calm"}, {"to", "angry"}, {"conditions", {{{"parameter", "b_attack"}, {"mode", "if"}}}}},
        {{"from", "angry"}, {"to", "calm"}, {"conditions", {{{"parameter", "b_attack"}, {"mode", "ifnot"}}}}},
        {{"from", "hurt"}, {"to", "calm"}, {"conditions", {{{"parameter", "b_hurt"}, {"mode", "ifnot"}}}}}};
    ctx.WriteJson(std::string(kFaceController) + ".controller",
                  {{"parameters", {{{"name", "b_attack"}, {"type", "bool"}}, {{"name", "b_hurt"}, {"type", "bool"}}}},
                   {"clips", faceClips}, {"states", faceStates}, {"defaultState", "calm"},
                   {"transitions", faceTransitions}});
}

// Sets the controller through the animator's fields, as AddSkinnedMesh does for meshes, so the
// animator is given a resource path.
void SetController(engine::Animator& animator, const std::string& path) {
    const nlohmann::json fields = {{"controller", path}};
    engine::JsonFieldReader reader(fields, "giant animator");
    animator.Fields(reader);
}

// Looks differ in height alone here; the other proportions are shared. The controllers depend on
// that likeness, since they are written from one skeleton and used by every giant.
kit::BodyProportions Proportions(const Look& look) {
    kit::BodyProportions p;
    p.height = look.height;
    p.shoulderWidth = 0.27f;
    p.limbThickness = 0.08f;
    p.torsoDepth = 0.15f;
    p.headSize = 0.12f;
    return p;
}

// Which body part each kit part becomes: object name, kind, and the part it comes off with.
struct PartRole {
    // Finds the part in the instantiated body and also names its mesh file, so it must match the
    // kit's own name.
    const char* kitName;
    // Given to the part and to its muscle, and the key under which BuildGiant remembers both, so
    // it must be unique in the table.
    const char* name;
    BodyPart kind;
    const char* parent;  // the part it hangs on when that comes off, or nullptr
};

// Order matters to BuildGiant, which nests each muscle under one already made: "Body" comes first
// because parts without a parent of their own fall back on it, and a parent such as "LeftArm"
// comes before its forearm and hand.
const std::vector<PartRole>& Roles() {
    static const std::vector<PartRole> roles = {
        {kit::parts::kTorso, "Body", BodyPart::Body, nullptr},
        {kit::parts::kHips, "Hips", BodyPart::Body, nullptr},
        {kit::parts::kHead, "Head", BodyPart::Head, nullptr},
        {kit::parts::kEyes, "Eye", BodyPart::Eye, "Head"},
        {"LeftUpperArm", "LeftArm", BodyPart::LeftArm, nullptr},
        {"LeftForearm", "LeftForeArm", BodyPart::LeftArm, "LeftArm"},
        {"LeftHand", "LeftHandPart", BodyPart::LeftArm, "LeftArm"},
        {"RightUpperArm", "RightArm", BodyPart::RightArm, nullptr},
        {"RightForearm", "RightForeArm", BodyPart::RightArm, "RightArm"},
        {"RightHand", "RightHandPart", BodyPart::RightArm, "RightArm"},
        {"LeftThigh", "LeftThigh", BodyPart::LeftThigh, nullptr},
        {"LeftCalf", "LeftShin", BodyPart::LeftThigh, "LeftThigh"},
        {"LeftFoot", "LeftFootPart", BodyPart::LeftThigh, "LeftThigh"},
        {"RightThigh", "RightThigh", BodyPart::RightThigh, nullptr},
        {"RightCalf", "RightShin", BodyPart::RightThigh, "RightThigh"},
        {"RightFoot", "RightFootPart", BodyPart::RightThigh, "RightThigh"},
    };
    return roles;
}

// Builds one giant under an inactive holder and writes it as a template. The dressed skeleton is
// instantiated first, then each kit part is turned into a skinned, hittable part with a matching
// muscle, and only then are the links between parts, the head attachments and the laser added,
// since they look up what the earlier steps made.
void BuildGiant(BuildContext& ctx, const std::string& templateName, const Look& look, GiantsAttackType attack) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Child(world, staging->transform(), templateName);
    auto* giant = root->AddComponent<game::CharacterGiants>();
    giant->en_GiantsAttackType = attack;
    giant->str_EffectName = "giants_die";
    giant->str_SoundName = "giant_die";
    giant->f_Speed = 0.5f;
    // Grows with the body: 9.6 for a height of 16 and 12 for a height of 20.
    giant->f_AttackRadius = look.height * 0.6f;

    kit::Skeleton sk = kit::Skeleton::Humanoid(Proportions(look));
    kit::BodyStyle style;
    style.skin = look.skin;
    style.armour = look.armour;
    style.segments = 10;
    // Has to come before Instantiate, which turns the dressed skeleton into objects.
    kit::DressBody(sk, style);
    const std::string meshFolder = "Entities/Meshes/Giant/" + templateName;
    const std::string lit(kit::materials::kVertexLit);
    const std::string glow(kit::materials::kGlow);
    engine::GameObject* body = sk.Instantiate(ctx, "body", meshFolder, {lit});
    body->transform()->SetParent(root->transform(), false);
    auto* animator = body->AddComponent<engine::Animator>();
    SetController(*animator, kBodyController);
    body->AddComponent<game::UGUIAnimationEvent>();
    auto* outline = body->AddComponent<engine::Outline>();
    outline->SetColor({0.1f, 0.1f, 0.12f, 1.0f});

    // The ragdoll: one muscle per shootable part, named as the part, following its bone.
    engine::GameObject* ragdoll = Child(world, root->transform(), "ragdoll");
    ragdoll->AddComponent<engine::RagdollRoot>();
    ragdoll->AddComponent<engine::RagdollBalance>();
    std::map<std::string, game::PropGiantsBody*> made;
    std::map<std::string, engine::GameObject*> muscles;
    const bool laserKind = attack == GiantsAttackType::AttackLaser || attack == GiantsAttackType::DriftAndLaser;
    for (const PartRole& role : Roles()) {
        engine::Transform* t = body->transform()->FindDeep(role.kitName);
        if (!t) continue;
        engine::GameObject* go = t->gameObject();
        // Fetched before the MeshFilter is destroyed below, because the bounds are still needed
        // for the hit box, the muscle's mass and its shape. A part that is not found or has no
        // mesh is skipped and gets no muscle either.
        auto mesh = go->GetComponent<engine::MeshFilter>()->sharedMesh();
        if (!mesh) continue;
        const std::vector<std::string> materials =
            role.kind == BodyPart::Eye ? std::vector<std::string>{glow} : std::vector<std::string>{lit, glow};
        // The plain renderer and filter go, so the part is drawn once, by the skinned renderer
        // that AddSkinnedMesh adds.
        world.DestroyImmediate(go->GetComponent<engine::MeshRenderer>());
        world.DestroyImmediate(go->GetComponent<engine::MeshFilter>());
        go->SetName(role.name);
        AddSkinnedMesh(ctx, *go, meshFolder + "/" + role.kitName, *mesh, materials);
        // Eyes get a layer of their own, so a layer mask can tell an eye hit from a body hit.
        go->SetLayer(role.kind == BodyPart::Eye ? 11 : 12);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetCenter(mesh->bounds().center);
        // At least 0.2 on each axis, so a flat part still has some depth to hit: a size of 0.05
        // becomes 0.2.
        box->SetSize(glm::max(mesh->bounds().size(), glm::vec3(0.2f)));
        box->SetIsTrigger(true);
        auto* part = go->AddComponent<game::PropGiantsBody>();
        part->en_BodyPart = role.kind;
        part->str_EffectName = "bullet_hit_character";
        part->str_SoundName = "hit_enemy";
        part->f_BodyHp = role.kind == BodyPart::Body ? 40 : 10;
        made[role.name] = part;

        // The muscle, nested like the parts so the joints form a body.
        engine::Transform* muscleParent = ragdoll->transform();
        // Picks the nearest muscle already made: "LeftForeArm" goes under "LeftArm" and "Head"
        // under "Body". Both parts of kind Body, the torso and the hips, stay directly under the
        // ragdoll. If the named parent was skipped, the part falls back on "Body".
        if (role.parent && muscles.count(role.parent)) muscleParent = muscles[role.parent]->transform();
        else if (role.kind != BodyPart::Body && muscles.count("Body")) muscleParent = muscles["Body"]->transform();
        engine::GameObject* muscle = Child(world, muscleParent, role.name);
        // At the bone, as the pin pulls it there; the shape sits where the part's geometry is.
        muscle->transform()->SetPosition(t->position());
        muscle->SetLayer(kMuscleLayer);
        auto* rb = muscle->AddComponent<engine::Rigidbody>();
        // Mass is the volume of the bounds times 20, but never below 1: a part of 1 x 2 x 1 weighs
        // 40, while one of 0.2 x 0.2 x 0.5 would come to 0.4 and gets 1.
        rb->SetMass(std::max(1.0f, mesh->bounds().size().x * mesh->bounds().size().y * mesh->bounds().size().z * 20.0f));
        auto* mbox = muscle->AddComponent<engine::BoxCollider>();
        mbox->SetCenter(mesh->bounds().center);
        // Only 0.6 of the part's size, so neighbouring muscles overlap less than the full hit
        // boxes do: 2.0 becomes 1.2, and 0.3 would be 0.18 and is held at 0.2.
        mbox->SetSize(glm::max(mesh->bounds().size() * 0.6f, glm::vec3(0.2f)));
        // The part hangs under its bone, so its parent is the transform the muscle has to follow.
        muscle->AddComponent<engine::RagdollMuscle>()->SetTarget(t->parent());
        muscle->AddComponent<engine::RagdollHitBroadcaster>();
        auto* contacts = muscle->AddComponent<game::BodyCollision>();
        // True for the whole leg, because shin and foot carry the kind of their thigh.
        contacts->b_needShake = role.kind == BodyPart::LeftThigh || role.kind == BodyPart::RightThigh;
        // Compared by name, not by kind, because the hips are of kind Body as well and must not be
        // marked.
        contacts->b_border = std::string(role.name) == "Body";
        muscles[role.name] = muscle;
    }
    // Gives each part the list of those that come off with it: "LeftArm" receives "LeftForeArm"
    // and "LeftHandPart". Both names are checked first, because indexing the map with a skipped
    // part would insert a null pointer.
    for (const PartRole& role : Roles())
        if (role.parent && made.count(role.name) && made.count(role.parent))
            made[role.parent]->propGiantsBodies.emplace_back(made[role.name]);

    // Where the health bar floats, the feet, the face.
    if (engine::Transform* head = body->transform()->FindDeep(kit::bones::kHead)) {
        // The offset follows the giant's size: 3.2 above the head bone for a height of 16.
        engine::GameObject* hud = Child(world, head, "tran_HUD", {0, look.height * 0.2f, 0});
        giant->tran_HUD = hud->transform();
        engine::GameObject* face = Child(world, head, "face");
        SetController(*face->AddComponent<engine::Animator>(), kFaceController);
        giant->an_FaceAn = face->GetComponent<engine::Animator>();
        engine::GameObject* sparks = Child(world, head, "hit_effect", {0, 0, look.height * 0.06f});
        auto* ps = sparks->AddComponent<engine::ParticleSystem>();
        // Stays silent until played through hitEffect; each play then gives one burst of 24, as
        // the steady rate is zero.
        ps->SetPlayOnAwake(false);
        ps->SetLoop(false);
        ps->SetDuration(0.3f);
        ps->SetStartLifetime(0.5f);
        ps->SetStartSpeed(6.0f);
        ps->SetStartSize(0.6f);
        ps->SetStartColor(kit::palette::effects::kSparkHot.rgba());
        ps->SetMaterialPath(std::string(kit::materials::kFxSpark));
        ps->SetEndAlpha(0.2f);
        ps->SetEndSize(0.4f);
        ps->SetBursts({engine::ParticleBurst{0.0f, 24, 1, 0.01f}});
        ps->SetRateOverTime(0);
        giant->hitEffect = ps;
        // The laser shoots along its -x: the aim point turns that forward and down.
        engine::GameObject* aim = Child(world, head, "eye_aim", {0, look.height * 0.03f, look.height * 0.05f});
        aim->transform()->SetLocalEulerAngles({0, 90, 25});
        giant->tran_Eye = aim->transform();
    }
    // The two foot bones serve as places for the step effects; if a bone is not found, its field
    // is left as it was.
    if (engine::Transform* foot = body->transform()->FindDeep(kit::bones::kLFoot)) giant->effect_FootL = foot;
    if (engine::Transform* foot = body->transform()->FindDeep(kit::bones::kRFoot)) giant->effect_FootR = foot;

    if (laserKind) {
        engine::GameObject* laser = Child(world, root->transform(), "laser");
        auto* beam = laser->AddComponent<game::BulletLaser>();
        beam->tran_start = Child(world, laser->transform(), "start")->transform();
        beam->tran_end = Child(world, laser->transform(), "end")->transform();
        // Lies 50 units along -x, the direction the beam shoots in, so turning the laser object
        // swings this point with it.
        beam->tran_attackPos = Child(world, laser->transform(), "attackPos", {-50, 0, 0})->transform();
        auto* line = laser->AddComponent<engine::LineRenderer>();
        // Line points are read in the laser's own space, so the beam follows when the object is
        // moved or turned.
        line->SetUseWorldSpace(false);
        line->SetWidth(0.5f);
        line->SetStartColor(kit::palette::effects::kLaserCore.rgba());
        line->SetEndColor(kit::palette::effects::kLaserGlow.rgba());
        line->SetSharedMaterial(nullptr);
        beam->line = line;
        beam->HitLayer = engine::PhysicsLayers::Mask(
            {game::GameLayers::Ground, game::GameLayers::Breakable, game::GameLayers::BreakableWhole, game::GameLayers::SmallHumans});
        // Saved inactive, so a giant does not begin with its beam showing; the laser must be
        // activated for a shot.
        laser->SetActive(false);
    }
    ctx.WriteTemplate("Entities/Prefabs/Character/" + templateName, *root);
    world.DestroyImmediate(staging);
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(Giants) {
    // Written once, from the first look's skeleton. Bone paths are made of names and hold no
    // lengths, so giants of other heights can use the same clips.
    WriteControllers(ctx, kit::Skeleton::Humanoid(Proportions(Looks()[0])));
    // The plain templates, one for each look, all with the AttackAir type.
    for (const Look& look : Looks())
        BuildGiant(ctx, "giant_" + look.name, look, GiantsAttackType::AttackAir);
    // The number is cast straight to GiantsAttackType, so the range 0 to 6 has to keep up with
    // that enum. With four looks the remainder gives slate, moss, clay, violet and then slate,
    // moss, clay again for 4, 5 and 6.
    for (int a = 0; a <= 6; ++a) {
        const Look& look = Looks()[static_cast<std::size_t>(a) % Looks().size()];
        BuildGiant(ctx, "giant_attack_" + std::to_string(a), look, static_cast<GiantsAttackType>(a));
    }
}
