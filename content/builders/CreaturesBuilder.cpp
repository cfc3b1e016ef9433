// The giant ape "Entities/Prefabs/Character/kingkong", the siren "Entities/Prefabs/Character/siren"
// and the flyer "Entities/Prefabs/Character/flyer", with their animator controllers. Each is a kit
// skeleton of its plan whose parts are skinned renderers with a PropGiantsBody and a trigger collider,
// over a ragdoll of muscles named as the parts. The ape and the siren carry a "SignPoint" loop of
// marked points, the flyer its node, hover and land paths with their carts; levels move them.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollHitBroadcaster.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"
#include "game/enemies/AnimatorCallBack.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/CharacterKingKong.h"
#include "game/enemies/CharacterSiren.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/level/SignPointAction.h"
#include "game/player/BulletLaser.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace {

using content::BuildContext;
using game::BodyPart;
namespace eb = content::enemy_build;
enum class Kind { Ape, Siren, Fly };

struct Role {
    std::string kitName;
    std::string name;
    BodyPart kind;
};

std::vector<Role> Roles(Kind kind) {
    std::vector<Role> roles = {{kit::parts::kTorso, "Body", BodyPart::Body},
                               {kit::parts::kHead, "Head", BodyPart::Head},
                               {"LeftUpperArm", "LeftArm", BodyPart::LeftArm},
                               {"RightUpperArm", "RightArm", BodyPart::RightArm}};
    if (kind != Kind::Siren) {
        roles.push_back({"LeftThigh", "LeftThigh", BodyPart::LeftThigh});
        roles.push_back({"RightThigh", "RightThigh", BodyPart::RightThigh});
    } else {
        roles.push_back({"Tail0", "Tail", BodyPart::Body});
    }
    if (kind == Kind::Fly) {
        roles.push_back({"LeftWing", "LeftWing", BodyPart::LeftWing});
        roles.push_back({"RightWing", "RightWing", BodyPart::RightWing});
        roles.push_back({kit::parts::kEyes, "Eye", BodyPart::Eye});
    }
    return roles;
}

nlohmann::json Event(float time, const std::string& function, const std::string& argument = "") {
    return {{"time", time}, {"function", function}, {"argument", argument}};
}
nlohmann::json Relay(float time, const std::string& key) {
    return Event(time, game::UGUIAnimationEvent::kCallFunction, key);
}

// A controller with the parameters of its kind, one looping locomotion clip and one clip per trigger
// that fires the given events.
void WriteController(BuildContext& ctx, const std::string& path, const std::vector<std::string>& bools,
                     const std::vector<std::string>& floats,
                     const std::vector<std::pair<std::string, nlohmann::json>>& triggerClips) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& b : bools)
        params.push_back({{"name", b}, {"type", "bool"}});
    for (const auto& f : floats)
        params.push_back({{"name", f}, {"type", "float"}});
    nlohmann::json clips = {{{"name", "idle"}, {"length", 2.0}, {"loop", true}}};
    nlohmann::json states = {{{"name", "idle"}, {"clip", "idle"}, {"loop", true}}};
    nlohmann::json transitions = nlohmann::json::array();
    for (const auto& [trigger, events] : triggerClips) {
        params.push_back({{"name", trigger}, {"type", "trigger"}});
        const std::string clip = trigger.substr(2);
        // A single event written in braces reads as the event itself: keep the list a list.
        const nlohmann::json list = events.is_array() ? events : nlohmann::json::array({events});
        clips.push_back({{"name", clip}, {"length", 2.0}, {"events", list}});
        states.push_back({{"name", clip}, {"clip", clip}});
        transitions.push_back({{"from", "*"}, {"to", clip}, {"conditions", {{{"parameter", trigger}, {"mode", "if"}}}}});
        transitions.push_back({{"from", clip}, {"to", "idle"}, {"exitTime", 1.0}});
    }
    ctx.WriteJson(path + ".controller", {{"parameters", params}, {"clips", clips}, {"states", states},
                                         {"defaultState", "idle"}, {"transitions", transitions}});
}

void SetController(engine::Animator& a, const std::string& path) {
    const nlohmann::json fields = {{"controller", path}};
    engine::JsonFieldReader reader(fields, "creature animator");
    a.Fields(reader);
}

engine::GameObject* Point(engine::World& world, engine::Transform* holder, const glm::vec3& at,
                          game::SignPointAction::SignPointType type,
                          game::SignPointAction::AnimatorAction action = game::SignPointAction::AnimatorAction::None) {
    engine::GameObject* p = eb::Child(world, holder, "point", at);
    auto* point = p->AddComponent<game::SignPointAction>();
    point->en_SignPointType = type;
    point->en_AnimatorAction = action;
    point->f_MoveSpeed = 0.6f;
    point->f_IdleTime = 2.0f;
    return p;
}

engine::CameraPath* MakePath(engine::World& world, engine::Transform* parent, const char* name,
                             const std::vector<glm::vec3>& points) {
    engine::GameObject* go = eb::Child(world, parent, name);
    auto* path = go->AddComponent<engine::CameraPath>();
    std::vector<engine::CameraPath::Waypoint> wps;
    for (const auto& p : points) {
        engine::CameraPath::Waypoint w;
        w.position = p;
        w.tangent = glm::vec3(0, 0, 3);
        wps.push_back(w);
    }
    path->SetWaypoints(wps);
    return path;
}

engine::PathCart* MakeCart(engine::World& world, engine::Transform* parent, const char* name,
                           engine::CameraPath* path, float speed) {
    engine::GameObject* go = eb::Child(world, parent, name);
    auto* cart = go->AddComponent<engine::PathCart>();
    cart->SetPath(path);
    cart->SetSpeed(speed);
    cart->SetUpdateMethod(engine::PathCart::UpdateMethod::FixedUpdate);
    return cart;
}

void BuildCreature(BuildContext& ctx, Kind kind) {
    engine::World& world = ctx.world();
    const std::string name = kind == Kind::Ape ? "kingkong" : kind == Kind::Siren ? "siren" : "flyer";
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = eb::Child(world, staging->transform(), name);

    kit::BodyProportions p;
    kit::BodyStyle style;
    style.segments = 10;
    if (kind == Kind::Ape) {
        p.plan = kit::BodyPlan::Quadruped;
        p.height = 12.0f;
        p.hunch = 0.25f;
        style.skin = kit::Colour{0x4A3B32};
    } else if (kind == Kind::Siren) {
        p.plan = kit::BodyPlan::Tail;
        p.height = 17.0f;
        style.skin = kit::palette::harbour::kSeaShore;
        style.cloth = kit::palette::harbour::kSeaDeep;
    } else {
        p.plan = kit::BodyPlan::Winged;
        p.height = 9.0f;
        p.wingspan = 20.0f;
        style.skin = kit::palette::character::kSkinViolet;
        style.accent = kit::Colour{0x8E6FB5};
    }
    kit::Skeleton sk = kit::Skeleton::Humanoid(p);
    kit::DressBody(sk, style);
    const std::string meshFolder = "Entities/Meshes/Creature/" + name;
    const std::string lit(kit::materials::kVertexLit);
    engine::GameObject* body = sk.Instantiate(ctx, "body", meshFolder, {lit});
    body->transform()->SetParent(root->transform(), false);
    auto* animator = body->AddComponent<engine::Animator>();
    const std::string controller = "Entities/Animation/Creature/" + name;
    SetController(*animator, controller);

    engine::GameObject* ragdoll = eb::Child(world, root->transform(), "ragdoll");
    ragdoll->AddComponent<engine::RagdollRoot>();
    ragdoll->AddComponent<engine::RagdollBalance>();
    engine::GameObject* bodyMuscle = nullptr;
    for (const Role& role : Roles(kind)) {
        engine::Transform* t = body->transform()->FindDeep(role.kitName);
        if (!t) continue;
        engine::GameObject* go = t->gameObject();
        auto* filter = go->GetComponent<engine::MeshFilter>();
        auto mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh) continue;
        world.DestroyImmediate(go->GetComponent<engine::MeshRenderer>());
        world.DestroyImmediate(filter);
        go->SetName(role.name);
        eb::AddSkinnedMesh(ctx, *go, meshFolder + "/" + role.kitName, *mesh,
                           {role.kind == BodyPart::Eye ? std::string(kit::materials::kGlow) : lit});
        go->SetLayer(role.kind == BodyPart::Eye ? 11 : 12);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetCenter(mesh->bounds().center);
        box->SetSize(glm::max(mesh->bounds().size(), glm::vec3(0.2f)));
        box->SetIsTrigger(true);
        auto* part = go->AddComponent<game::PropGiantsBody>();
        part->en_BodyPart = role.kind;
        part->str_EffectName = "bullet_hit_character";
        part->str_SoundName = "hit_enemy";
        part->f_BodyHp = role.kind == BodyPart::Body ? 40 : 10;
        engine::Transform* parent = bodyMuscle ? bodyMuscle->transform() : ragdoll->transform();
        engine::GameObject* muscle = eb::Child(world, parent, role.name);
        muscle->transform()->SetPosition(t->position());
        muscle->SetLayer(10);
        auto* rb = muscle->AddComponent<engine::Rigidbody>();
        rb->SetMass(20.0f);
        auto* mbox = muscle->AddComponent<engine::BoxCollider>();
        mbox->SetCenter(mesh->bounds().center);
        mbox->SetSize(glm::max(mesh->bounds().size() * 0.6f, glm::vec3(0.2f)));
        muscle->AddComponent<engine::RagdollMuscle>()->SetTarget(t->parent());
        muscle->AddComponent<engine::RagdollHitBroadcaster>();
        if (!bodyMuscle) bodyMuscle = muscle;
    }
    engine::Transform* head = body->transform()->FindDeep(kit::bones::kHead);
    engine::GameObject* hud = eb::Child(world, head ? head : body->transform(), "tran_HUD", {0, p.height * 0.2f, 0});

    using PT = game::SignPointAction::SignPointType;
    using AA = game::SignPointAction::AnimatorAction;
    if (kind == Kind::Ape || kind == Kind::Siren) {
        body->AddComponent<game::UGUIAnimationEvent>();
        engine::GameObject* holder = eb::Child(world, root->transform(), "SignPoint");
        game::SignPointWalker* walker = nullptr;
        if (kind == Kind::Ape) {
            auto* ape = root->AddComponent<game::CharacterKingKong>();
            walker = ape;
            engine::GameObject* roar = eb::Child(world, head ? head : body->transform(), "roar", {0, 0, 2});
            auto* ps = roar->AddComponent<engine::ParticleSystem>();
            ps->SetPlayOnAwake(false);
            ps->SetLoop(false);
            ps->SetStartColor(kit::palette::effects::kSmoke.rgba(0.5f));
            ps->SetStartSize(2.0f);
            ps->SetStartSpeed(10.0f);
            ps->SetBursts({engine::ParticleBurst{0.0f, 30, 1, 0.01f}});
            ps->SetRateOverTime(0);
            ape->effect_Roar = ps;
            Point(world, holder->transform(), {0, 0, 0}, PT::Walk, AA::Roar);
            Point(world, holder->transform(), {0, 0, 25}, PT::Run);
            Point(world, holder->transform(), {15, 0, 35}, PT::JumpToPoint);
            Point(world, holder->transform(), {-10, 0, 30}, PT::SuddenAttack);
            Point(world, holder->transform(), {-5, 0, 10}, PT::Walk, AA::Angry);
            WriteController(ctx, controller, {"Move", "LeftArm", "RightArm", "LeftThigh", "RightThigh", "Head"},
                            {"f_speed", "f_SuddenAttack", "f_Attack"},
                            {{"t_JumpTower", {Relay(0.4f, "DoJumpTower"), Relay(1.2f, "PlayShake"), Relay(2.0f, "AnimatorComplete")}},
                             {"t_JumpPoint", {Relay(0.3f, "DoJumpPoint"), Relay(1.8f, "PlayShake"), Relay(2.0f, "AnimatorComplete")}},
                             {"t_SuddenAttack", {Relay(0.2f, "DoSuddenAttack"), Relay(1.0f, "PlayShake"), Relay(2.0f, "AttackComplete"), Relay(2.0f, "DoPointAnimator")}},
                             {"t_Attack", {Relay(1.0f, "PlayShake"), Relay(2.0f, "AttackComplete")}},
                             {"t_Roar", {Relay(0.5f, "PlayRoarEffect"), Relay(2.0f, "AnimatorComplete")}},
                             {"t_Angry", {Relay(1.0f, "PlayShake"), Relay(2.0f, "AnimatorComplete")}},
                             {"t_slap_l", {Relay(2.0f, "AttackComplete")}}, {"t_slap_r", {Relay(2.0f, "AttackComplete")}},
                             {"t_pick_l", {Relay(2.0f, "AttackComplete")}}, {"t_pick_r", {Relay(2.0f, "AttackComplete")}},
                             {"t_fists_l", {Relay(2.0f, "AttackComplete")}}, {"t_fists_r", {Relay(2.0f, "AttackComplete")}},
                             {"t_fists_foot", {Relay(2.0f, "AttackComplete")}}, {"t_trample", {Relay(2.0f, "AttackComplete")}},
                             {"t_laser", {Relay(2.0f, "AttackComplete")}}});
        } else {
            walker = root->AddComponent<game::CharacterSiren>();
            Point(world, holder->transform(), {0, 0, 0}, PT::Walk);
            Point(world, holder->transform(), {12, 0, 20}, PT::RandomIdle);
            Point(world, holder->transform(), {0, 0, 30}, PT::Attack);
            Point(world, holder->transform(), {-12, 0, 15}, PT::Walk);
            WriteController(ctx, controller, {"Move", "LeftArm", "RightArm", "LeftThigh", "RightThigh", "Head"},
                            {"f_speed", "i_Attack"},
                            {{"t_Attack", {Relay(1.0f, "PlayShake"), Relay(2.0f, "AttackComplete"), Relay(2.0f, "DoPointAnimator")}},
                             {"t_slap_l", {Relay(2.0f, "AttackComplete")}}, {"t_slap_r", {Relay(2.0f, "AttackComplete")}},
                             {"t_pick_l", {Relay(2.0f, "AttackComplete")}}, {"t_pick_r", {Relay(2.0f, "AttackComplete")}},
                             {"t_fists_l", {Relay(2.0f, "AttackComplete")}}, {"t_fists_r", {Relay(2.0f, "AttackComplete")}},
                             {"t_fists_foot", {Relay(2.0f, "AttackComplete")}}, {"t_trample", {Relay(2.0f, "AttackComplete")}},
                             {"t_laser", {Relay(2.0f, "AttackComplete")}}});
        }
        walker->str_EffectName = "giants_die";
        walker->str_SoundName = "giant_die";
        walker->tran_HUD = hud->transform();
    } else {
        auto* fly = root->AddComponent<game::CharacterFly>();
        fly->str_EffectName = "giants_die";
        fly->str_SoundName = "giant_die";
        fly->tran_HUD = hud->transform();
        auto* rb = body->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetMass(200);
        fly->rg_Root = rb;
        auto* relay = body->AddComponent<game::AnimatorCallBack>();
        engine::GameObject* laser = eb::Child(world, root->transform(), "laser");
        auto* beam = laser->AddComponent<game::BulletLaser>();
        beam->tran_start = eb::Child(world, laser->transform(), "start")->transform();
        beam->tran_end = eb::Child(world, laser->transform(), "end")->transform();
        beam->tran_attackPos = eb::Child(world, laser->transform(), "attackPos", {-50, 0, 0})->transform();
        auto* line = laser->AddComponent<engine::LineRenderer>();
        line->SetUseWorldSpace(false);
        line->SetWidth(0.4f);
        line->SetStartColor(kit::palette::effects::kLaserCore.rgba());
        line->SetEndColor(kit::palette::effects::kLaserGlow.rgba());
        beam->line = line;
        beam->HitLayer = engine::PhysicsLayers::Mask({18, 19, 22, 25});
        laser->SetActive(false);
        relay->sBulletLaser = beam;
        engine::GameObject* aim = eb::Child(world, head ? head : body->transform(), "eye_aim", {0, 0, 0.6f});
        aim->transform()->SetLocalEulerAngles({0, 90, 30});
        relay->tran_Eye = aim->transform();
        fly->tran_flyTarget = eb::Child(world, root->transform(), "flyTarget", {0, 28, 0})->transform();
        fly->node_path = MakePath(world, root->transform(), "node_path", {{0, 28, 0}, {20, 30, 25}, {-15, 28, 45}});
        fly->node_Dolly = MakeCart(world, root->transform(), "node_cart", fly->node_path.Get(), 6);
        fly->hover_path = MakePath(world, fly->node_Dolly->transform(), "hover_path", {{0, 0, 0}, {0, 1.5f, 0}});
        fly->hover_Dolly = MakeCart(world, fly->node_Dolly->transform(), "hover_cart", fly->hover_path.Get(), 0.5f);
        fly->land_path = MakePath(world, root->transform(), "land_path", {{0, 0, 10}, {12, 0, 25}, {-8, 0, 30}});
        fly->land_Dolly = MakeCart(world, root->transform(), "land_cart", fly->land_path.Get(), 2);
        WriteController(ctx, controller, {"b_move", "b_openEye", "LeftArm", "RightArm", "Head"}, {},
                        {{"t_laser", {Event(0.3f, "ReadyLaser"), Event(0.6f, "DoLaser"), Event(1.7f, "EndShot"), Event(2.0f, "AttackComplete")}},
                         {"t_hit", {Event(0.1f, "Getdown")}},
                         {"t_getup_land", {Event(2.0f, "GetUp")}}});
    }
    ctx.WriteTemplate("Entities/Prefabs/Character/" + name, *root);
    world.DestroyImmediate(staging);
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(Creatures) {
    BuildCreature(ctx, Kind::Ape);
    BuildCreature(ctx, Kind::Siren);
    BuildCreature(ctx, Kind::Fly);
}
