// The player's projectiles (under "Entities/Prefabs/Bullet/"): one template per ammunition row (its
// BulletPrefab, which is also its key), the bullets the weapon rows name (the scope round, the homing
// rocket, the throw weapons' arrow, spear and tomahawk, the first-person rounds), the first-person
// arrow and explosive round, and the arrow left stuck in a target; and the effects they show (under
// "Effect/Prefabs/"): the fuse glow and blast, hit sparks and the ammunition's own hits.
//
// Models point along +z, the way they fly; a spinning part sits on its own child ("model") so the
// spin does not turn the flight.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/BuilderRegistry.h"
#include "content/builders/EnemyBuild.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/JsonFieldReader.h"
#include "game/data/GameLayers.h"
#include "game/player/BulletArrow.h"
#include "game/player/BulletArrowF.h"
#include "game/player/BulletCommon.h"
#include "game/player/BulletGun.h"
#include "game/player/BulletGunBomb.h"
#include "game/player/BulletPan.h"
#include "game/player/BulletRPG.h"
#include "game/player/BulletXOne.h"
#include "game/player/ShowLineEffect.h"

namespace {

using content::BuildContext;
namespace eb = content::enemy_build;
namespace fx = kit::palette::effects;

// Builds projectile templates and hit effects from code: primitive shapes become meshes,
// components receive flight and blast settings, and the result is saved under a path made from the
// projectile's name. The functions that write a projectile share one course: open a staging
// object, make a root under it, attach the model, fill in the bullet component, then pass the root
// to Write, which saves it and destroys the staging tree. Bullets refer to effects and sounds by
// plain strings, so a renamed effect has to be renamed in both places. The builder at the end runs
// the functions in turn.
constexpr const char* kFolder = "Entities/Prefabs/Bullet/";
constexpr const char* kMeshFolder = "Entities/Meshes/Bullet/";

// What the explosions of the player's projectiles reach: body parts, breakable props and pieces.
const engine::LayerMask kBlastLayers = engine::PhysicsLayers::Mask(
    {game::GameLayers::GiantPartsSecond, game::GameLayers::GiantParts, game::GameLayers::Breakable, game::GameLayers::BreakableWhole});
const engine::LayerMask kHitLayers = engine::PhysicsLayers::Mask(
    {game::GameLayers::Thrown, game::GameLayers::GiantPartsSecond, game::GameLayers::GiantParts, game::GameLayers::Ground, game::GameLayers::Breakable, game::GameLayers::SeveredPieces,
     game::GameLayers::BreakableWhole, game::GameLayers::BodyTarget});

// --- models

// A rifle round: casing and a pointed tip.
kit::MeshBuilder Round(kit::Colour casing, kit::Colour tip, float length) {
    // The shapes stand along y, and the 90 degree turn about x lays them onto +z. With the parts
    // centred on their offsets, a length of 0.5 puts the casing from -0.25 to 0.1 and the tip from
    // 0.1 to 0.25, so they meet and the round stays centred. Only the length scales; the radius is
    // fixed at 0.06.
    kit::MeshBuilder m;
    m.SetColour(casing);
    m.PushTRS({0, 0, -0.15f * length}, {90, 0, 0});
    m.Cylinder(0.06f, 0.7f * length, 8);
    m.Pop();
    m.SetColour(tip);
    m.PushTRS({0, 0, 0.35f * length}, {90, 0, 0});
    m.Cone(0.06f, 0.3f * length, 8);
    m.Pop();
    return m;
}

// Body and nose share the radius 0.1 and meet at z 0.3: the body is 0.8 long about -0.1, the nose
// 0.28 long about 0.44. The body's back end at -0.5 matters to WriteRocket, which hangs its flame
// just behind it.
kit::MeshBuilder Rocket() {
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0x5E6B4E});
    m.PushTRS({0, 0, -0.1f}, {90, 0, 0});
    m.Cylinder(0.1f, 0.8f, 10);
    m.Pop();
    m.SetColour(kit::Colour{0xC4473A});
    m.PushTRS({0, 0, 0.44f}, {90, 0, 0});
    m.Cone(0.1f, 0.28f, 10);
    m.Pop();
    m.SetColour(kit::Colour{0x2B2F36});
    // Two plates crossed at right angles give four fins. They reach 0.21 from the axis, close to
    // the collider radius of 0.2 in WriteRocket.
    for (float a : {0.0f, 90.0f}) {
        m.PushTRS({0, 0, -0.4f}, {0, 0, a});
        m.Box({0.42f, 0.02f, 0.18f});
        m.Pop();
    }
    return m;
}

// The ball is centred on the origin, so turning the model spins it in place, and the neck on +y
// makes that spin visible. WriteFpsBomb uses the same shape at a smaller scale.
kit::MeshBuilder Grenade() {
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0x4F5D3A});
    m.Sphere(0.12f, 10, 8);
    m.SetColour(kit::Colour{0x9AA3AD});
    m.PushTRS({0, 0.12f, 0}, {0, 0, 0});
    m.Cylinder(0.04f, 0.06f, 8);
    m.Pop();
    return m;
}

// A straight glowing beam.
kit::MeshBuilder Beam(kit::Colour core, float length) {
    // The bar is centred on the origin: a length of 1.6 reaches 0.8 ahead of the projectile's
    // position and 0.8 behind it.
    kit::MeshBuilder m;
    m.SetColour(core);
    m.Box({0.05f, 0.05f, length});
    return m;
}

// The shaft takes 0.9 of the length and ends at 0.4 of it, where the base of the head sits for any
// headScale. For the spear, length 1.8 and scale 2.2 give a shaft from -0.9 to 0.72 and a head
// from there to 0.984.
kit::MeshBuilder Arrow(float length, float headScale) {
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0x8A5A2B});
    m.PushTRS({0, 0, -0.05f * length}, {90, 0, 0});
    m.Cylinder(0.015f, 0.9f * length, 6);
    m.Pop();
    m.SetColour(kit::Colour{0x9AA3AD});
    m.PushTRS({0, 0, 0.4f * length + 0.06f * headScale}, {90, 0, 0});
    m.Cone(0.04f * headScale, 0.12f * headScale, 6);
    m.Pop();
    m.SetColour(kit::Colour{0xE8E8E8});
    // The vanes keep a fixed size and only their place follows the length, so they look large on a
    // short arrow.
    for (float a : {0.0f, 90.0f}) {
        m.PushTRS({0, 0, -0.45f * length}, {0, 0, a});
        m.Box({0.09f, 0.005f, 0.12f});
        m.Pop();
    }
    return m;
}

// The handle runs along y, centred on the model's origin. The blade sits near its upper end and
// extends towards +z, so the edge faces the way it flies.
kit::MeshBuilder Tomahawk() {
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0x8A5A2B});
    m.Box({0.04f, 0.5f, 0.04f});
    m.SetColour(kit::Colour{0xB8C0C8});
    m.PushTRS({0, 0.2f, 0.08f}, {0, 0, 0});
    m.Box({0.02f, 0.14f, 0.16f});
    m.Pop();
    return m;
}

// A bundle of bomblets.
kit::MeshBuilder Cluster() {
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0x3C4B61});
    // The balls have radius 0.06 and sit 0.06 from the centre, so opposite ones just touch and
    // neighbours overlap into one lump.
    for (const glm::vec3 p : {glm::vec3(0.06f, 0, 0), glm::vec3(-0.06f, 0, 0), glm::vec3(0, 0.06f, 0),
                              glm::vec3(0, -0.06f, 0), glm::vec3(0, 0, 0.06f)}) {
        m.PushTRS(p, {0, 0, 0});
        m.Sphere(0.06f, 8, 6);
        m.Pop();
    }
    return m;
}

// A two-pointed ice crystal.
kit::MeshBuilder Crystal() {
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0xA8E6FF});
    m.PushTRS({0, 0, 0}, {90, 0, 0});
    m.Cone(0.07f, 0.3f, 6);
    m.Pop();
    m.PushTRS({0, 0, 0}, {-90, 0, 0});
    m.Cone(0.07f, 0.15f, 6);
    m.Pop();
    return m;
}

// A zig-zag bolt.
kit::MeshBuilder Bolt() {
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0xBFD9FF});
    // Segments are 0.2 apart and 0.22 long; turned by 25 degrees, one covers about 0.2 along z, so
    // the row reads as unbroken from -0.4 to 0.4. Odd and even segments are shifted and turned to
    // opposite sides, which makes the zig-zag.
    const float zs[] = {-0.3f, -0.1f, 0.1f, 0.3f};
    for (int i = 0; i < 4; ++i) {
        m.PushTRS({i % 2 ? 0.04f : -0.04f, 0, zs[i]}, {0, i % 2 ? 25.0f : -25.0f, 0});
        m.Box({0.03f, 0.03f, 0.22f});
        m.Pop();
    }
    return m;
}

// The delay bomb: a studded sphere whose blend shape 0 swells it to half again its size.
std::shared_ptr<engine::Mesh> SwellingBomb() {
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0x2B2F36});
    m.Sphere(0.13f, 12, 8);
    m.SetColour(fx::kLaserCore);
    for (const glm::vec3 p : {glm::vec3(0.13f, 0, 0), glm::vec3(-0.13f, 0, 0), glm::vec3(0, 0.13f, 0),
                              glm::vec3(0, -0.13f, 0), glm::vec3(0, 0, 0.13f), glm::vec3(0, 0, -0.13f)}) {
        m.PushTRS(p, {0, 0, 0});
        m.Sphere(0.025f, 6, 4);
        m.Pop();
    }
    std::shared_ptr<engine::Mesh> mesh = m.Build("bullet_9");
    engine::BlendShape swell;
    swell.name = "swell";
    // The deltas come from the built mesh, so there is one per vertex in that mesh's own order, as
    // a blend shape needs. At full weight a point at 0.13 moves by 0.065 to 0.195. The growth is
    // even in all directions because the bomb is centred on the origin.
    for (const glm::vec3& v : mesh->vertices()) swell.deltaVertices.push_back(0.5f * v);
    mesh->AddBlendShape(std::move(swell));
    return mesh;
}

// --- parts

engine::GameObject* Root(engine::World& world, engine::GameObject* staging, const std::string& name) {
    // Hanging the root under the staging object lets Write clear everything away by destroying
    // that one object.
    return eb::Child(world, staging->transform(), name);
}

// The model under its own child, so it can spin.
engine::GameObject* Model(BuildContext& ctx, engine::GameObject& root, const std::string& name,
                          const kit::MeshBuilder& mesh, std::string_view material = kit::materials::kVertexLit) {
    // The mesh is stored as an asset of its own under the given name, so two projectiles sharing a
    // name would overwrite each other's mesh.
    engine::GameObject* model = eb::Child(ctx.world(), root.transform(), "model");
    ctx.AddMesh(*model, kMeshFolder + name, *mesh.Build(name), {std::string(material)});
    return model;
}

// The trail starts switched off. A caller either gives the pointer to the bullet component, as
// tr_Trail, or calls SetEmitting(true) itself; with neither, no trail would show. The width tapers
// from the given value to zero.
engine::TrailRenderer* Trail(engine::GameObject& on, std::string_view material, float time, float width) {
    auto* trail = on.AddComponent<engine::TrailRenderer>();
    const nlohmann::json fields = {{"materials", {std::string(material)}}, {"time", time},
                                   {"emitting", false},  {"minVertexDistance", 0.2f},
                                   {"startWidth", width}, {"endWidth", 0.0f}};
    engine::JsonFieldReader reader(fields, "trail");
    trail->Fields(reader);
    return trail;
}

// A looping flame behind a rocket, off until the rocket lights it.
engine::GameObject* Flame(engine::World& world, engine::Transform* parent, float z) {
    // At 40 particles a second living 0.25 s, about 10 are alive at once, well under the cap of
    // 20. World space simulation leaves them behind as the projectile flies on; in local space
    // they would be carried along with it.
    engine::GameObject* flame = eb::Child(world, parent, "flame", {0, 0, z});
    auto* ps = flame->AddComponent<engine::ParticleSystem>();
    ps->SetLoop(true);
    ps->SetStartLifetime(0.25f);
    ps->SetStartSpeed(2.0f);
    ps->SetStartSize(0.25f);
    ps->SetStartColor(fx::kFlame.rgba());
    ps->SetRateOverTime(40);
    ps->SetMaxParticles(20);
    ps->SetSimulationSpace(engine::ParticleSimulationSpace::World);
    flame->SetActive(false);
    return flame;
}

// A body the first-person bullets and rockets fly with: no gravity, continuous detection.
engine::Rigidbody* FlyingBody(engine::GameObject& root, float radius) {
    // The body starts kinematic, so forces do not move it until that flag is cleared. Once it
    // moves by velocity, continuous detection sweeps the path between steps; without it a small
    // fast sphere could skip over a thin part. The collider sits on the root, so scaling or
    // turning the model child leaves it unchanged.
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(0.1f);
    body->SetIsKinematic(true);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    root.AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return body;
}

// Saving has to come first: destroying the staging object takes the root with it, so the reference
// and any pointers into the projectile are dead after this call. Callers therefore make it their
// last step.
void Write(BuildContext& ctx, engine::GameObject* staging, engine::GameObject& root, const std::string& name) {
    ctx.WriteTemplate(kFolder + name, root);
    ctx.world().DestroyImmediate(staging);
}

// --- the predicted bullets

struct CommonRound {
    // Names the template, the mesh asset and the root object alike, so it has to be unique among
    // the projectiles.
    const char* name;
    kit::MeshBuilder mesh;
    std::string_view material;
    const char* effect;
    const char* sound;
    bool spin;
    bool penetrate;
    float fuse;
    float radius;
    bool trail;
};

// Turns one table row into a template by copying its values onto a BulletCommon. The fuse also
// decides the force: the grenade row with 0.8 gets 30, while a row with 0 keeps the component's
// own default.
void WriteCommon(BuildContext& ctx, const CommonRound& r) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, r.name);
    engine::GameObject* model = Model(ctx, *root, r.name, r.mesh, r.material);
    auto* bullet = root->AddComponent<game::BulletCommon>();
    bullet->tran_an = model->transform();
    bullet->b_Angles = r.spin;
    bullet->b_Penetrate = r.penetrate;
    bullet->f_delayExplosionTime = r.fuse;
    bullet->f_Radius = r.radius;
    // A fused bullet's blast throws pieces by velocity: a moderate force.
    if (r.fuse > 0) bullet->f_Force = 30.0f;
    bullet->HitLayer = kBlastLayers;
    bullet->str_EffectName = r.effect;
    bullet->str_SoundName = r.sound;
    // The component gets no pointer to this trail, so it is switched on here.
    if (r.trail) Trail(*root, kit::materials::kVertexUnlit, 0.3f, 0.08f)->SetEmitting(true);
    Write(ctx, staging, *root, r.name);
}

// Stands apart from WriteCommon because the swell is a blend shape: the bomb needs a skinned
// renderer, and the bullet needs a pointer to it. The other settings match those a fused table row
// would set.
void WriteDelayBomb(BuildContext& ctx) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, "bullet_9");
    engine::GameObject* model = eb::Child(world, root->transform(), "model");
    const std::string meshPath = std::string(kMeshFolder) + "bullet_9";
    const std::shared_ptr<engine::Mesh> mesh = SwellingBomb();
    auto* skin = eb::AddSkinnedMesh(ctx, *model, meshPath, *mesh, {std::string(kit::materials::kVertexLit)});
    // The kit's compact mesh writer keeps no blend shapes: the engine's own format carries the swell.
    std::string error;
    // This writes to the path AddSkinnedMesh was given, so it has to stay after that call for this
    // copy to be the one that remains. A failed save is reported to ctx with its reason.
    if (!mesh->Save(ctx.resourcesDir() / (meshPath + ".mesh"), error)) ctx.Error("bullet_9: " + error);
    auto* bullet = root->AddComponent<game::BulletCommon>();
    bullet->tran_an = model->transform();
    bullet->srenderer = skin;
    bullet->b_Penetrate = false;
    bullet->f_delayExplosionTime = 2.0f;
    bullet->f_Radius = 6.0f;
    bullet->f_Force = 30.0f;
    bullet->HitLayer = kBlastLayers;
    bullet->str_EffectName = "Effect_Smoke";
    bullet->str_SoundName = "explode";
    Write(ctx, staging, *root, "bullet_9");
}

// The roll flag picks between two turning modes that exclude each other: true sets b_Angles, as
// for bullet_7, and false sets b_OneAngle, as for the tomahawk.
void WritePan(BuildContext& ctx, const char* name, const kit::MeshBuilder& mesh, bool roll, const char* effect,
              const char* sound) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, name);
    engine::GameObject* model = Model(ctx, *root, name, mesh);
    auto* pan = root->AddComponent<game::BulletPan>();
    pan->tran_an = model->transform();
    pan->b_Angles = roll;
    pan->b_OneAngle = !roll;
    pan->HitLayer = kBlastLayers;
    pan->str_EffectName = effect;
    pan->str_SoundName = sound;
    Write(ctx, staging, *root, name);
}

// The unlit material keeps beam and bolt at their full colour whatever the scene's light.
void WriteXOne(BuildContext& ctx, const char* name, const kit::MeshBuilder& mesh, bool arc) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, name);
    engine::GameObject* model = Model(ctx, *root, name, mesh, kit::materials::kVertexUnlit);
    auto* one = root->AddComponent<game::BulletXOne>();
    one->tran_an = model->transform();
    one->HitLayer = kBlastLayers;
    if (arc) {
        // Lightning crackling behind the bolt.
        engine::GameObject* crackle = eb::Child(world, root->transform(), "arc", {0, 0, -2.0f});
        // This turn sends the child's +x to the root's +z. A line laid along +x for the length of
        // 2 set below therefore starts two units behind the bolt and ends at it.
        crackle->transform()->SetLocalEulerAngles({0, -90, 0});
        auto* line = crackle->AddComponent<engine::LineRenderer>();
        // With points in the child's own space, the line travels with the bolt and needs no
        // rewriting for its motion.
        line->SetUseWorldSpace(false);
        line->SetWidth(0.05f);
        line->SetStartColor(kit::Colour{0xBFD9FF}.rgba());
        line->SetEndColor(kit::Colour{0x3FA9F5}.rgba(0.0f));
        auto* wave = crackle->AddComponent<game::ShowLineEffect>();
        wave->line = line;
        wave->PointCount = 12;
        wave->length = 2.0f;
        wave->rate = 6.0f;
        wave->strengh = 0.3f;
        wave->updateTime = 0.03f;
    }
    Write(ctx, staging, *root, name);
}

// Serves bullet_4, the arrow and the spear, which differ in name and mesh alone. The trail is
// handed over still switched off, so no streak is drawn until it is turned on.
void WriteArrowF(BuildContext& ctx, const char* name, const kit::MeshBuilder& mesh) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, name);
    Model(ctx, *root, name, mesh);
    auto* arrow = root->AddComponent<game::BulletArrowF>();
    arrow->tr_Trail = Trail(*root, kit::materials::kVertexUnlit, 0.4f, 0.05f);
    arrow->HitLayer = kBlastLayers;
    arrow->str_EffectName = "hit_spark";
    Write(ctx, staging, *root, name);
}

// Shares its shape with bullet_1 but not its workings: that one runs on BulletCommon, while this
// one has a rigid body, a collider and a flame of its own.
void WriteRocket(BuildContext& ctx) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, "bullet_rpg");
    Model(ctx, *root, "bullet_rpg", Rocket());
    auto* rocket = root->AddComponent<game::BulletRPG>();
    rocket->srigidbody = FlyingBody(*root, 0.2f);
    // The offset puts the flame just behind the body's end at -0.5. It is saved inactive, and the
    // rocket keeps the pointer needed to light it.
    rocket->Effect = Flame(world, root->transform(), -0.55f);
    rocket->f_Speed = 90.0f;
    rocket->SpeedMult = 90.0f;
    rocket->f_Radius = 6.0f;
    rocket->f_BombForce = 12.0f;
    rocket->HitLayer = kBlastLayers;
    rocket->str_EffectName = "explosion";
    rocket->str_SoundName = "explode";
    Trail(*root, kit::materials::kVertexUnlit, 0.6f, 0.15f)->SetEmitting(true);
    Write(ctx, staging, *root, "bullet_rpg");
}

// --- the first-person bullets

void FpsCommon(game::FpsBulletController& b, float speed, const char* effect) {
    // Only these four fields are touched, all on the shared base, so the call may come before or
    // after a caller's own settings.
    b.f_Speed = speed;
    b.f_DestroyTime = 3.0f;
    b.HitLayer = kBlastLayers;
    b.str_EffectName = effect;
}

// The length stretches the visible round only; the collider radius stays 0.04 for bullet and
// pellet alike. At 0.12 the pellet is as long as it is wide.
void WriteGun(BuildContext& ctx, const char* name, float speed, float length) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, name);
    engine::GameObject* model = Model(ctx, *root, name, Round(kit::Colour{0xFFD36B}, kit::Colour{0xFF7A1F}, length),
                                      kit::materials::kVertexUnlit);
    auto* gun = root->AddComponent<game::BulletGun>();
    gun->srigidbody = FlyingBody(*root, 0.04f);
    gun->tran_Model = model->transform();
    gun->tr_Trail = Trail(*root, kit::materials::kVertexUnlit, 0.08f, 0.03f);
    FpsCommon(*gun, speed, "hit_spark");
    Write(ctx, staging, *root, name);
}

void WriteFpsArrow(BuildContext& ctx) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, "fps_arrow");
    // These numbers give a shaft from -0.1 to 0.08 and a head ending at 0.128, small enough for a
    // first-person view.
    engine::GameObject* model = Model(ctx, *root, "fps_arrow", Arrow(0.2f, 0.4f));
    auto* arrow = root->AddComponent<game::BulletArrow>();
    arrow->srigidbody = FlyingBody(*root, 0.03f);
    arrow->tran_Model = model->transform();
    arrow->tr_Trail = Trail(*root, kit::materials::kVertexUnlit, 0.3f, 0.03f);
    FpsCommon(*arrow, 80.0f, "hit_spark");
    Write(ctx, staging, *root, "fps_arrow");
}

void WriteFpsBomb(BuildContext& ctx) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, "fps_bomb");
    engine::GameObject* model = Model(ctx, *root, "fps_bomb", Grenade());
    // Only the model child is scaled: 0.12 x 0.4 gives the ball a radius of 0.048, which the
    // unscaled 0.05 collider on the root just encloses. The flame at -0.05 then starts right at
    // its back.
    model->transform()->SetLocalScale(glm::vec3(0.4f));
    auto* bomb = root->AddComponent<game::BulletGunBomb>();
    bomb->srigidbody = FlyingBody(*root, 0.05f);
    bomb->tran_Model = model->transform();
    bomb->Effect = Flame(world, root->transform(), -0.05f);
    bomb->tr_Trail = Trail(*root, kit::materials::kVertexUnlit, 0.3f, 0.06f);
    bomb->f_Radius = 4.0f;
    bomb->f_BombForce = 10.0f;
    FpsCommon(*bomb, 60.0f, "explosion");
    bomb->str_SoundName = "explode";
    Write(ctx, staging, *root, "fps_bomb");
}

// The arrow left stuck in what it hit: the model only.
void WriteStuckArrow(BuildContext& ctx) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = Root(world, staging, "bullet_arrow_vestigital");
    // The arguments are those used for bullet_4 and the arrow, so the stuck arrow matches the one
    // that flew. Change them together.
    Model(ctx, *root, "bullet_arrow_vestigital", Arrow(0.8f, 1.0f));
    Write(ctx, staging, *root, "bullet_arrow_vestigital");
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(Bullets) {
    using kit::Colour;
    const std::string_view lit = kit::materials::kVertexLit;
    const std::string_view gold = kit::materials::kGold;
    const Colour brass{0xC8A040}, copper{0xB8733A}, steel{0x5E6670};
    // These rows differ in values only. With the calls after the loop they cover bullet_0 to
    // bullet_11 without a gap; the numbers left out here need a different component or the skinned
    // mesh. The scope round repeats the first row under its own key.
    const CommonRound rounds[] = {
        {"bullet_0", Round(brass, copper, 0.5f), lit, "hit_spark", "", true, true, 0, 3, false},
        {"bullet_sniper", Round(brass, copper, 0.5f), lit, "hit_spark", "", true, true, 0, 3, false},
        {"bullet_1", Rocket(), lit, "explosion", "explode", false, false, 0, 3, true},
        {"bullet_2", Grenade(), lit, "explosion", "explode", true, false, 0.8f, 4, false},
        {"bullet_5", Round(brass, Colour{0xFF5A1F}, 0.5f), lit, "hit_fire", "", true, true, 0, 3, true},
        {"bullet_6", Crystal(), kit::materials::kVertexUnlit, "hit_frost", "", true, true, 0, 3, false},
        {"bullet_8", Round(steel, Colour{0x1B2230}, 0.6f), lit, "hit_spark", "", true, true, 0, 3, false},
        {"bullet_10", Round(Colour{0xF5C542}, Colour{0xF5C542}, 0.5f), gold, "hit_gold", "", true, true, 0, 3, false},
    };
    for (const CommonRound& r : rounds)
        WriteCommon(ctx, r);
    WriteDelayBomb(ctx);
    WriteXOne(ctx, "bullet_3", Beam(fx::kLaserCore, 1.6f), false);
    WriteXOne(ctx, "bullet_11", Bolt(), true);
    WriteArrowF(ctx, "bullet_4", Arrow(0.8f, 1.0f));
    WritePan(ctx, "bullet_7", Cluster(), true, "explosion", "explode");

    // The bullets the weapon rows name.
    WriteRocket(ctx);
    WriteArrowF(ctx, "arrow", Arrow(0.8f, 1.0f));
    WriteArrowF(ctx, "spear", Arrow(1.8f, 2.2f));
    WritePan(ctx, "tomahawk", Tomahawk(), false, "hit_spark", "hit_build");
    WriteGun(ctx, "fps_bullet", 180.0f, 0.25f);
    WriteGun(ctx, "fps_pellet", 140.0f, 0.12f);
    WriteFpsArrow(ctx);
    WriteFpsBomb(ctx);
    WriteStuckArrow(ctx);

    namespace km = kit::materials;
    // A hit must read through the scope at 100 m: sparks about half a metre long and a flash.
    const eb::Burst effects[] = {
        {"Effect_Glow", fx::kLaserCore.rgba(0.8f), 30, 0.3f, 0.5f, 0.4f, 0.0f, true, km::kFxFlash, 0.0f, 1.4f},
        {"Effect_DelayBomb", fx::kExplosionCore.rgba(), 90, 16.0f, 2.6f, 1.0f, -0.2f, false, km::kFxFlash, 0.0f, 1.8f},
        {"hit_spark", fx::kSparkHot.rgba(), 20, 10.0f, 0.7f, 0.35f, 1.0f, false, km::kFxSpark, 0.2f, 0.4f},
        {"hit_fire", fx::kFlame.rgba(), 24, 4.0f, 0.9f, 0.8f, -0.3f, false, km::kFxFlash, 0.0f, 1.6f},
        {"hit_frost", Colour{0xA8E6FF}.rgba(), 24, 5.0f, 0.6f, 0.8f, 0.5f, false, km::kFxSpark, 0.0f, 0.6f},
        {"hit_gold", glm::vec4(1.0f), 20, 6.0f, 0.6f, 0.8f, 1.0f, false, km::kFxCoin},
    };
    // Bullets hold effect names, not pointers, so bursts and bullets can be written in either
    // order. The names tie them together: bullet_5 asks for hit_fire, bullet_6 for hit_frost and
    // bullet_10 for hit_gold.
    for (const eb::Burst& b : effects)
        eb::WriteBurst(ctx, b);
}
