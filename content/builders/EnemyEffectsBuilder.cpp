// The effects the enemies, props and their projectiles name (under "Effect/Prefabs/"), and the two
// projectiles of the giants and the air strike: the thrown helicopter "zhishengji" and the rocket
// "bullet_planel" (under "Entities/Prefabs/Bullet/").
#include <string>

#include "content/builders/BuilderRegistry.h"
#include "content/builders/EnemyBuild.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "content/kit/Scales.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/data/GameLayers.h"
#include "game/enemies/BulletGrenade.h"
#include "game/player/BulletPlane.h"
#include "game/ui/ParticleSystemFly.h"

namespace {

using content::BuildContext;
namespace eb = content::enemy_build;
namespace fx = kit::palette::effects;
using eb::AddBurst;
using eb::Burst;
using eb::WriteBurst;

// The helicopter's model: a rounded cabin, a tail boom with its fin, skids and a rotor.
kit::MeshBuilder HelicopterMesh(float length) {
    kit::MeshBuilder m;
    // Shapes are given at full size and shrunk by s. Each offset is multiplied by s by hand
    // because the scale in PushTRS acts on the shape, not on the offset: for half the full length
    // s is 0.5, so the cabin's centre drops from 1.6 to 0.8 and its width from 2.6 to 1.3.
    const float s = length / kit::scale::kHelicopterLength;
    m.SetColour(kit::Colour{0xD6453A});
    m.PushTRS({0, 1.6f * s, 1.0f * s}, {0, 0, 0}, glm::vec3(s));
    m.BevelledBox({2.6f, 2.4f, 4.6f}, 0.5f);
    m.Pop();
    m.PushTRS({0, 1.9f * s, -3.6f * s}, {0, 0, 0}, glm::vec3(s));
    m.Box({0.5f, 0.5f, 5.0f});
    m.Pop();
    m.PushTRS({0, 2.6f * s, -6.0f * s}, {0, 0, 0}, glm::vec3(s));
    m.Box({0.2f, 1.6f, 0.9f});
    m.Pop();
    m.SetColour(kit::Colour{0x2B2F36});
    // One pass for each skid, mirrored across x; at s = 0.5 they sit at -0.55 and 0.55.
    for (float x : {-1.1f, 1.1f}) {
        m.PushTRS({x * s, 0.15f * s, 1.0f * s}, {0, 0, 0}, glm::vec3(s));
        m.Box({0.2f, 0.2f, 4.2f});
        m.Pop();
    }
    m.PushTRS({0, 3.0f * s, 1.0f * s}, {0, 0, 0}, glm::vec3(s));
    m.Box({11.0f, 0.1f, 0.5f});
    m.Box({0.5f, 0.1f, 11.0f});
    m.Pop();
    m.SetColour(kit::palette::city::kWindow);
    m.PushTRS({0, 1.9f * s, 3.1f * s}, {0, 0, 0}, glm::vec3(s));
    m.Box({2.2f, 1.2f, 0.6f});
    m.Pop();
    return m;
}

// Puts the physics and the grenade component on the root and the visible mesh on a child. The
// child sits at the root's origin, so the drawn mesh and the collider's mesh line up.
void WriteHelicopterBullet(BuildContext& ctx) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = eb::Child(world, staging->transform(), "zhishengji");
    root->SetLayer(9);
    // Kept in a variable because the same mesh serves the drawn child and the hull.
    const auto mesh = HelicopterMesh(kit::scale::kHelicopterLength * 0.5f).Build("zhishengji");
    engine::GameObject* model = eb::Child(world, root->transform(), "zhishengji02");
    model->SetLayer(9);
    ctx.AddMesh(*model, "Entities/Meshes/Bullet/zhishengji", *mesh, {std::string(kit::materials::kVertexLit)});
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(5.0f);
    // Saved kinematic, and further down with the hull disabled, so the template starts out neither
    // driven by forces nor colliding. The grenade holds both components, through which that state
    // can be changed.
    body->SetIsKinematic(true);
    auto* hull = root->AddComponent<engine::MeshCollider>();
    hull->SetMesh(*mesh);
    hull->SetEnabled(false);
    auto* grenade = root->AddComponent<game::BulletGrenade>();
    grenade->srigidbody = body;
    grenade->sMeshCollider = hull;
    grenade->f_Dynamics = 2.5f;
    grenade->f_Radius = 8.0f;
    grenade->f_BombForce = 15.0f;
    grenade->HitLayer = engine::PhysicsLayers::Mask({game::GameLayers::Breakable, game::GameLayers::BreakableWhole, game::GameLayers::SmallHumans});
    grenade->str_EffectName = "explosion";
    grenade->str_SoundName = "explode";
    ctx.WriteTemplate("Entities/Prefabs/Bullet/zhishengji", *root);
    world.DestroyImmediate(staging);
}

// Builds the rocket pointing along +z: mesh, body and collider are on the root, and the flame is a
// child behind it at negative z.
void WriteRocket(BuildContext& ctx) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = eb::Child(world, staging->transform(), "bullet_planel");
    kit::MeshBuilder m;
    m.SetColour(kit::Colour{0xE8E8E8});
    // Turning 90 degrees about x lays a shape's y axis along z. The nose cone below uses the same
    // turn, and its offset of 0.75 is half the 1.2 body plus half the 0.3 cone, so the two meet
    // when both are built about their centres.
    m.PushTRS({0, 0, 0}, {90, 0, 0});
    m.Cylinder(0.12f, 1.2f, 8);
    m.Pop();
    m.SetColour(kit::Colour{0xC4473A});
    m.PushTRS({0, 0, 0.75f}, {90, 0, 0});
    m.Cone(0.12f, 0.3f, 8);
    m.Pop();
    ctx.AddMesh(*root, "Entities/Meshes/Bullet/bullet_planel", *m.Build("bullet_planel"),
                {std::string(kit::materials::kVertexLit)});
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(0.5f);
    // Continuous detection tests the path between physics steps, so a fast body with a sphere of
    // radius 0.25 does not skip over a thin collider.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    root->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    engine::GameObject* flame = eb::Child(world, root->transform(), "flame", {0, 0, -0.7f});
    auto* ps = flame->AddComponent<engine::ParticleSystem>();
    ps->SetLoop(true);
    ps->SetStartLifetime(0.25f);
    ps->SetStartSpeed(2.0f);
    ps->SetStartSize(0.3f);
    ps->SetStartColor(fx::kFlame.rgba());
    ps->SetMaterialPath(std::string(kit::materials::kFxFlash));
    ps->SetEndAlpha(0.0f);
    ps->SetEndSize(0.4f);
    // At 40 a second and 0.25 s of life about 10 particles are alive at once, so the cap of 20 is
    // not reached.
    ps->SetRateOverTime(40);
    ps->SetMaxParticles(20);
    ps->SetSimulationSpace(engine::ParticleSimulationSpace::World);
    // Saved switched off; the rocket holds it as Effect, and it has to be activated before the
    // flame shows.
    flame->SetActive(false);
    auto* rocket = root->AddComponent<game::BulletPlane>();
    rocket->srigidbody = body;
    rocket->Effect = flame;
    rocket->f_Speed = 120.0f;
    rocket->f_Radius = 4.0f;
    rocket->f_BombForce = 12.0f;
    rocket->HitLayer = engine::PhysicsLayers::Mask(
        {game::GameLayers::GiantPartsSecond, game::GameLayers::GiantParts, game::GameLayers::Breakable, game::GameLayers::BreakableWhole});
    rocket->str_EffectName = "explosion";
    rocket->str_SoundName = "explode";
    ctx.WriteTemplate("Entities/Prefabs/Bullet/bullet_planel", *root);
    world.DestroyImmediate(staging);
}

}  // namespace

// Writes the plain bursts from a table, then the gold effect, whose particle system is changed
// before saving, and last the two projectiles.
COLOSSUS_CONTENT_BUILDER(EnemyEffects) {
    const glm::vec4 blood = kit::palette::character::kSeveredCap.rgba();
    // Coins show their own gold picture: a white particle colour keeps it.
    const glm::vec4 coin(1.0f);
    namespace km = kit::materials;
    // Sizes read through the scope at play distance (30-110 m): a body hit throws a spray about a
    // metre across, not a dot.
    const Burst bursts[] = {
        {"Effect_Smoke", fx::kSmoke.rgba(0.7f), 14, 3.0f, 2.5f, 1.4f, -0.05f, false, km::kFxPuff, 0.0f, 2.2f},
        {"bullet_hit_character", blood, 22, 7.0f, 0.9f, 0.6f, 1.0f, false, km::kFxPuff, 0.0f, 1.8f},
        {"bullet_hit_character_cn", fx::kSparkCool.rgba(), 22, 9.0f, 0.8f, 0.45f, 1.0f, false, km::kFxSpark, 0.2f, 0.4f},
        {"bullet_hit_character_Award", coin, 24, 7.0f, 0.8f, 0.8f, 0.8f, false, km::kFxCoin, 1.0f, 1.0f},
        {"bullet_hit_character_Award_cn", coin, 24, 7.0f, 0.8f, 0.8f, 0.8f, false, km::kFxCoin, 1.0f, 1.0f},
        {"giants_die", fx::kSmoke.rgba(0.8f), 60, 8.0f, 3.0f, 2.0f, -0.1f, false, km::kFxPuff, 0.0f, 2.5f},
        {"prop_break", kit::palette::city::kWallSand.rgba(), 40, 6.0f, 1.2f, 1.5f, 0.6f, false, km::kFxDebris, 0.3f, 0.8f},
        {"explosion", fx::kExplosionCore.rgba(), 70, 14.0f, 2.2f, 1.0f, -0.2f, false, km::kFxFlash, 0.0f, 1.8f},
        {"human_die", blood, 10, 2.0f, 0.3f, 0.6f, 1.0f, false, km::kFxPuff, 0.0f, 1.6f},
        {"aircraft_crash", fx::kFlame.rgba(), 50, 8.0f, 1.6f, 1.6f, -0.1f, false, km::kFxFlash, 0.0f, 2.0f},
    };
    // Each row's name becomes its template path, so the names must be unique: a repeated one would
    // be written to the same path.
    for (const Burst& b : bursts)
        WriteBurst(ctx, b);

    // Gold from a body part: emitted from the baked part's surface, then flown to the gold counter.
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* gold = eb::Child(world, staging->transform(), "giants_meshgold");
    // The row stops at the material, so end opacity and end size keep their default of 1 and the
    // coins neither fade nor shrink. AddBurst does not read the name; the object got it from Child
    // above.
    auto* ps = AddBurst(*gold, {"giants_meshgold", coin, 40, 1.0f, 0.6f, 2.5f, 0.0f, false, km::kFxCoin});
    // Replaces the sphere shape AddBurst has just set, so it has to come after that call.
    ps->SetShape(engine::ParticleShape::Mesh);
    // No mesh is set here, so the effect must not start by itself; it needs a surface first and
    // then an explicit play.
    ps->SetPlayOnAwake(false);
    gold->AddComponent<game::ParticleSystemFly>();
    ctx.WriteTemplate("Effect/Prefabs/giants_meshgold", *gold);
    world.DestroyImmediate(staging);

    WriteHelicopterBullet(ctx);
    WriteRocket(ctx);
}
