// The test level "level_test" (pool kind Map: "Entities/Prefabs/map/level_test"): a street block in
// front of the player with a giant of each move type, small humans of each action, breakable
// buildings, solid props and a helicopter with people aboard. The level controller on its root is
// added by name, so the level is complete once that component is registered.
#include <string>
#include <vector>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/CityContent.h"
#include "content/builders/EnemyBuild.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/CharacterGiants.h"

namespace {

using content::BuildContext;
using Action = game::SmallHumanController::SmallHumanAction;
namespace eb = content::enemy_build;
namespace city = content::city;

// Draws the pavement, two crossing roads and the lane dashes into one mesh, on one object that
// also carries the collider. The skyline is a separate object without one.
void Ground(BuildContext& ctx, engine::Transform* env) {
    kit::MeshBuilder m;
    m.SetColour(kit::palette::city::kPavement);
    m.PushTranslate({0, -0.5f, 80});
    m.Box({260, 1, 220});
    m.Pop();
    m.SetColour(kit::palette::city::kRoad);
    // The road's top at 0.04 shows above the pavement at 0. The cross street has the same height
    // and colour, so their overlap can't be seen.
    m.PushTranslate({0, 0.02f, 80});
    m.Box({14, 0.04f, 220});
    m.Pop();
    m.PushTranslate({0, 0.02f, 55});
    m.Box({260, 0.04f, 12});
    m.Pop();
    m.SetColour(kit::palette::city::kRoadMarking);
    // Dashes 3 long every 8 leave gaps of 5, and the last is centred at 188, inside the slab's end
    // at 190. Their tops at 0.07 clear the road.
    for (float z = -20; z < 190; z += 8) {
        m.PushTranslate({0, 0.05f, z});
        m.Box({0.3f, 0.04f, 3});
        m.Pop();
    }
    engine::GameObject* ground = eb::Child(ctx.world(), env, "ground");
    ctx.AddMesh(*ground, "Entities/Meshes/Level/level_test_ground", *m.Build("ground"),
                {std::string(kit::materials::kVertexLit)});
    ground->SetLayer(18);
    auto* box = ground->AddComponent<engine::BoxCollider>();
    // The same centre and size as the pavement slab, so the two must change together. The raised
    // roads and dashes have no collision.
    box->SetCenter({0, -0.5f, 80});
    box->SetSize({260, 1, 220});

    // Far blocks for the skyline: drawn only.
    kit::MeshBuilder far;
    int i = 0;
    for (float x = -120; x <= 120; x += 18, ++i) {
        // Varied heights without a random source: i = 0, 1, 2, 3 gives 20, 32, 44, 31, and the
        // range is 20 to 44.
        const float h = 20.0f + static_cast<float>((i * 37) % 25);
        far.SetColour(kit::palette::city::kWalls[i % 4]);
        far.PushTranslate({x, h * 0.5f, 175});
        far.Box({14, h, 14});
        far.Pop();
    }
    engine::GameObject* skyline = eb::Child(ctx.world(), env, "skyline");
    ctx.AddMesh(*skyline, "Entities/Meshes/Level/level_test_skyline", *far.Build("skyline"),
                {std::string(kit::materials::kVertexLit)});
}

// The points in at, walk and marks are world positions, and an empty walk or marks skips that
// part. A template that can't be loaded is reported and gives null; the builder ignores the
// result, so the other giants are still placed.
engine::GameObject* PlaceGiant(BuildContext& ctx, engine::Transform* parent, const std::string& tmplName,
                               game::GiantsMoveType move, const glm::vec3& at, float yaw,
                               const std::vector<glm::vec3>& walk, const std::vector<glm::vec3>& marks = {}) {
    auto tmpl = engine::Resources::Get().Load<engine::Template>("Entities/Prefabs/Character/" + tmplName);
    if (!tmpl) {
        ctx.Error("level_test: giant template missing: " + tmplName);
        return nullptr;
    }
    engine::World& world = ctx.world();
    engine::GameObject* go = world.Instantiate(*tmpl, parent);
    // The pose is set before the path, cart and marks are added as children. Moving or turning the
    // giant after that would carry them away from the world points given.
    go->transform()->SetPosition(at);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    // The pointer is used at once, so each template named by a caller must have CharacterGiants on
    // its root.
    auto* giant = go->GetComponent<game::CharacterGiants>();
    giant->en_GiantsMoveType = move;
    if (!walk.empty()) {
        engine::GameObject* pathGo = city::MakePath(ctx, go->transform(), "path", walk);
        engine::GameObject* cartGo = eb::Child(world, go->transform(), "cart");
        // The cart starts at the path's first point, which need not be where the giant stands:
        // giant_moss is at x = 60 and its cart at x = 50.
        cartGo->transform()->SetPosition(walk.front());
        auto* cart = cartGo->AddComponent<engine::PathCart>();
        cart->SetPath(pathGo->GetComponent<engine::CameraPath>());
        cart->SetSpeed(3.0f);
        cart->SetUpdateMethod(engine::PathCart::UpdateMethod::FixedUpdate);
    }
    if (!marks.empty()) {
        engine::GameObject* marksGo = eb::Child(world, go->transform(), "marks");
        // This object sits at the world origin but still inherits the giant's turn, so world
        // points need converting before they are stored as waypoints.
        marksGo->transform()->SetPosition(glm::vec3(0.0f));
        auto* path = marksGo->AddComponent<engine::CameraPath>();
        std::vector<engine::CameraPath::Waypoint> wps;
        for (const glm::vec3& p : marks) {
            engine::CameraPath::Waypoint w;
            // For example, under a giant with yaw 180 and unit scale, the mark (-5, 0, 90) is
            // stored as (5, 0, -90).
            w.position = marksGo->transform()->InverseTransformPoint(p);
            // The spot it attacks lies ahead of the point.
            w.tangent = glm::vec3(0, 0, -6);
            wps.push_back(w);
        }
        path->SetWaypoints(wps);
    }
    return go;
}

}  // namespace

// Assembles the level as live objects under a staging parent, saves the root as a template and
// then clears the staging. Whatever belongs to the level must hang under root before WriteTemplate
// runs.
COLOSSUS_CONTENT_BUILDER(LevelTest) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = eb::Child(world, staging->transform(), "level_test");
    // The level controller belongs to the game flow; added by name so this level needs no change
    // when it arrives.
    if (engine::ComponentRegistry::Instance().Has("MapController")) root->AddComponentByName("MapController");
    engine::GameObject* env = eb::Child(world, root->transform(), "env");
    Ground(ctx, env->transform());

    engine::GameObject* buildings = eb::Child(world, root->transform(), "buildings");
    city::PlaceBuilding(ctx, buildings->transform(), "tower_a", {-24, 0, 70}, 0);
    city::PlaceBuilding(ctx, buildings->transform(), "tower_b", {26, 0, 72}, 10);
    city::PlaceBuilding(ctx, buildings->transform(), "block_a", {-30, 0, 100}, 0);
    city::PlaceBuilding(ctx, buildings->transform(), "block_b", {30, 0, 105}, 0);
    city::PlaceBuilding(ctx, buildings->transform(), "water_tower", {-14, 0, 42}, 0);
    city::PlaceBuilding(ctx, buildings->transform(), "bridge", {0, 6, 130}, 0);
    // A row of touching blocks, so one blast can run through them.
    city::PlaceBuilding(ctx, buildings->transform(), "water_tower", {14, 0, 40}, 0);
    city::PlaceBuilding(ctx, buildings->transform(), "water_tower", {20, 0, 40}, 0);

    engine::GameObject* props = eb::Child(world, root->transform(), "props");
    // The cars stand at x = 3.5 either side of the centre line, the middle of each half of the
    // 14-wide road, and those on the +x side are turned round.
    city::PlaceStatic(ctx, props->transform(), "car", {-3.5f, 0, 48}, 0);
    city::PlaceStatic(ctx, props->transform(), "car", {3.5f, 0, 62}, 180);
    city::PlaceStatic(ctx, props->transform(), "car", {-3.5f, 0, 88}, 0);
    city::PlaceStatic(ctx, props->transform(), "kiosk", {9, 0, 52}, -90);
    // Gives six lamps, from z = 36 to 116, one unit outside the road's edge at x = -7.
    for (float z = 36; z < 120; z += 16)
        city::PlaceStatic(ctx, props->transform(), "lamp", {-8, 0, z}, 90);

    engine::GameObject* humans = eb::Child(world, root->transform(), "humans");
    // The routes all lead towards smaller z. Those for Fear and Die are only 1 long, while Run
    // covers 20 in z.
    city::PlaceHuman(ctx, humans->transform(), Action::Run, {{-6, 0, 50}, {-6, 0, 40}, {-2, 0, 30}}, 0);
    city::PlaceHuman(ctx, humans->transform(), Action::Fear, {{5, 0, 58}, {5, 0, 57}}, 1);
    city::PlaceHuman(ctx, humans->transform(), Action::IdleRun, {{-10, 0, 64}, {-12, 0, 54}}, 2);
    city::PlaceHuman(ctx, humans->transform(), Action::Trip, {{8, 0, 80}, {8, 0, 66}}, 0);
    city::PlaceHuman(ctx, humans->transform(), Action::Die, {{-4, 0, 76}, {-4, 0, 75}}, 1);
    city::PlaceHelicopter(ctx, root->transform(), {{-20, 28, 60}, {0, 32, 80}, {20, 28, 60}, {0, 30, 45}});

    engine::GameObject* giants = eb::Child(world, root->transform(), "giants");
    using M = game::GiantsMoveType;
    // The walk begins at the giant's own position, so its cart starts where it stands.
    PlaceGiant(ctx, giants->transform(), "giant_slate", M::纯移动, {-40, 0, 120}, 150,
               {{-40, 0, 120}, {-20, 0, 95}, {-10, 0, 70}, {-18, 0, 50}});
    // With neither walk nor marks, this giant gets no path and no cart.
    PlaceGiant(ctx, giants->transform(), "giant_attack_2", M::直奔目标攻击, {10, 0, 125}, 180, {});
    PlaceGiant(ctx, giants->transform(), "giant_attack_1", M::按规定路线移动到终点寻找目标攻击, {45, 0, 120}, 200,
               {{45, 0, 120}, {30, 0, 90}, {15, 0, 75}});
    // The empty braces are the walk, so the three points after them become marks: this giant gets
    // waypoints but no cart.
    PlaceGiant(ctx, giants->transform(), "giant_attack_4", M::直接移动到一个坐标攻击标记坐标, {-5, 0, 110}, 180, {},
               {{-5, 0, 90}, {12, 0, 85}, {0, 0, 75}});
    // The cart starts ahead of it and stops at the path's end, where the giant vanishes.
    PlaceGiant(ctx, giants->transform(), "giant_moss", M::移动到目的地消失, {60, 0, 80}, -90,
               {{50, 0, 82}, {20, 0, 90}, {-60, 0, 95}});

    // Where the intro's ordered throw lands.
    eb::Child(world, root->transform(), "tran_temporary", {0, 0, 45});
    // Has to come before the staging is destroyed, because root is its child.
    ctx.WriteTemplate("Entities/Prefabs/map/level_test", *root);
    // Takes root and everything under it out of the world, so the object pointers gathered above
    // must not be used after this.
    world.DestroyImmediate(staging);
}
