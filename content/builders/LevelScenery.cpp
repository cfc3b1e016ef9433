/*
 * Builds scenery meshes for three settings in code and places them as objects in a world. A piece
 * is assembled from coloured primitives in a MeshBuilder and saved under a path made from its
 * name. Placement makes the same path from the same name, so the name is the one link between the
 * two halves and must match exactly. Random sizes inside meshes come from fixed seeds, while a
 * style's layout comes from the caller's seed. Edges and heights set in the meshes are relied on
 * by the placement code, so a change to one needs a check of the other.
 */
#include "content/builders/LevelScenery.h"

#include <cmath>
#include <random>
#include <vector>

#include "content/builders/BuildContext.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "content/kit/Scales.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SceneLook.h"

namespace content {

namespace {

namespace kp = kit::palette;
namespace km = kit::materials;
using kit::MeshBuilder;

std::string MeshPath(const std::string& piece) { return std::string(LevelScenery::kMeshFolder) + piece; }

void Write(BuildContext& ctx, const std::string& piece, const MeshBuilder& b) {
    ctx.WriteMesh(MeshPath(piece), *b.Build(piece));
}

// A box standing on y = 0 at (x, z).
void StandingBox(MeshBuilder& b, const glm::vec3& size, const glm::vec3& at = glm::vec3(0)) {
    // Lifting by half the height puts the bottom at at.y: a height of 2.2 placed at -2.2 has its
    // top at 0. The Pop must pair with the push, or later shapes in the same builder would inherit
    // the offset.
    b.PushTranslate(at + glm::vec3(0, size.y * 0.5f, 0));
    b.Box(size);
    b.Pop();
}

// A tower: walls, window bands on the four sides, a roof slab.
void Tower(MeshBuilder& b, const glm::vec3& size, kit::Colour wall, bool lit) {
    b.SetColour(wall);
    StandingBox(b, size);
    // One band fewer than the whole storeys that fit, but at least one: a height of 5.5 storeys
    // gives 5 - 1 = 4 bands.
    const int storeys = std::max(1, static_cast<int>(size.y / kit::scale::kStorey) - 1);
    for (int s = 0; s < storeys; ++s) {
        const float y = kit::scale::kStorey * (static_cast<float>(s) + 0.9f);
        b.SetColour(lit && s % 3 == 1 ? kp::city::kWindowLit : kp::city::kWindow);
        const float h = 1.3f;
        b.PushTranslate({0, y, 0});
        // Two crossed boxes make the windows of all four sides. This one is 0.08 wider than the
        // walls, so it shows 0.04 beyond each x face, and the next does the same in z. Flush with
        // the wall, the glass would flicker.
        b.Box({size.x + 0.08f, h, size.z * 0.8f});
        b.Box({size.x * 0.8f, h, size.z + 0.08f});
        b.Pop();
    }
    b.SetColour(kp::city::kRoof);
    StandingBox(b, {size.x + 0.6f, 0.6f, size.z + 0.6f}, {0, size.y, 0});
}

void CityPieces(BuildContext& ctx) {
    // The street through the action area: asphalt, centre markings, pavements.
    MeshBuilder street;
    street.SetColour(kp::city::kRoad);
    // The base at -0.1 plus the height of 0.1 puts the road surface at y = 0.
    StandingBox(street, {2 * 2 * kit::scale::kLaneWidth, 0.1f, 240}, {0, -0.1f, 100});
    street.SetColour(kp::city::kRoadMarking);
    for (int i = 0; i < 40; ++i)
        StandingBox(street, {0.25f, 0.02f, 3}, {0, 0, -15 + 6.0f * static_cast<float>(i)});
    street.SetColour(kp::city::kPavement);
    // Half the road plus half the pavement is the centre offset, so the inner edge meets the
    // asphalt. The top comes to 0.15, which forms the kerb.
    for (float side : {-1.0f, 1.0f})
        StandingBox(street, {kit::scale::kPavementWidth, 0.25f, 240},
                    {side * (2 * kit::scale::kLaneWidth + kit::scale::kPavementWidth * 0.5f), -0.1f, 100});
    Write(ctx, "city_street", street);

    MeshBuilder ground;
    ground.SetColour(kp::city::kPavement);
    // The top at -0.15 stays below the street's underside at -0.1, so the two meshes share no
    // surface when both are placed.
    StandingBox(ground, {400, 0.2f, 400}, {0, -0.35f, 100});
    Write(ctx, "city_ground", ground);

    MeshBuilder car;
    car.SetColour(kp::character::kClothes[0]);
    StandingBox(car, {kit::scale::kCarWidth, kit::scale::kCarHeight * 0.55f, kit::scale::kCarLength}, {0, 0.3f, 0});
    car.SetColour(kp::city::kWindow);
    StandingBox(car, {kit::scale::kCarWidth * 0.9f, kit::scale::kCarHeight * 0.45f, kit::scale::kCarLength * 0.55f},
                {0, 0.3f + kit::scale::kCarHeight * 0.55f, -0.2f});
    car.SetColour(kp::city::kRoad);
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.4f, 1.4f}) {
            // The roll about z lays the wheel's axis across the car, and the centre height equals
            // the 0.35 radius, so the wheels touch y = 0.
            car.PushTRS({x, 0.35f, z}, {0, 0, 90});
            car.Cylinder(0.35f, 0.3f, 10);
            car.Pop();
        }
    Write(ctx, "car", car);

    MeshBuilder kiosk;
    kiosk.SetColour(kp::city::kWallRose);
    StandingBox(kiosk, {3, 2.6f, 2.2f});
    kiosk.SetColour(kp::character::kClothes[1]);
    StandingBox(kiosk, {3.6f, 0.3f, 2.8f}, {0, 2.6f, 0});
    Write(ctx, "kiosk", kiosk);

    MeshBuilder tree;
    tree.SetColour(kp::desert::kDoor);
    StandingBox(tree, {0.4f, 2.2f, 0.4f});
    tree.SetColour(kp::city::kTreeLight);
    tree.PushTranslate({0, 3.6f, 0});
    tree.Sphere(1.8f, 8, 5);
    tree.Pop();
    tree.SetColour(kp::city::kTreeDark);
    tree.PushTranslate({0.6f, 4.6f, 0.3f});
    tree.Sphere(1.1f, 7, 4);
    tree.Pop();
    Write(ctx, "tree", tree);

    // A unit-footprint block with windows, scaled to a breakable building's size.
    MeshBuilder block;
    Tower(block, {1, 1, 1}, kp::city::kWallCream, false);
    Write(ctx, "block", block);

    // Four tower variants for the city set.
    const glm::vec3 sizes[] = {{14, 36, 14}, {18, 24, 12}, {10, 40, 10}, {22, 16, 18}};
    // DressCity picks towers by number with % 4, so the count must change in both places. Variants
    // 0 and 2 get lit windows.
    for (int i = 0; i < 4; ++i) {
        MeshBuilder t;
        Tower(t, sizes[i], kp::city::kWalls[i % 4], i % 2 == 0);
        Write(ctx, "city_tower_" + std::to_string(i), t);
    }
}

void HarbourPieces(BuildContext& ctx) {
    MeshBuilder sea;
    sea.SetColour(kp::harbour::kSeaDeep);
    StandingBox(sea, {1400, 0.2f, 1400}, {0, -2.2f, 500});
    sea.SetColour(kp::harbour::kSeaShore);
    // This strip lies 0.1 above the deep water, which would otherwise cover it, and starts at z =
    // 65, the quay's front edge.
    StandingBox(sea, {300, 0.2f, 40}, {0, -2.1f, 85});
    Write(ctx, "harbor_sea", sea);

    MeshBuilder quay;
    quay.SetColour(kp::city::kPavement);
    // Centre 15 and depth 100 put the front edge at z = 65. The foam, the shore strip and the
    // piers are lined up with that edge.
    StandingBox(quay, {300, 2.2f, 100}, {0, -2.2f, 15});
    quay.SetColour(kp::harbour::kFoam);
    StandingBox(quay, {300, 0.15f, 1.2f}, {0, -2.05f, 65.6f});
    Write(ctx, "harbor_quay", quay);

    MeshBuilder pier;
    pier.SetColour(kp::harbour::kPlanks);
    // The origin is the landward end, so a pier is placed by the point where it leaves the quay.
    // The posts below reach y = -3, one unit under the sea surface.
    StandingBox(pier, {8, 0.5f, 60}, {0, -0.5f, 30});
    for (int i = 0; i < 8; ++i)
        for (float x : {-3.5f, 3.5f})
            StandingBox(pier, {0.6f, 3, 0.6f}, {x, -3, 4 + 7.5f * static_cast<float>(i)});
    Write(ctx, "harbor_pier", pier);

    MeshBuilder crane;
    crane.SetColour(kp::harbour::kCrane);
    for (float x : {-4.0f, 4.0f})
        for (float z : {-4.0f, 4.0f})
            StandingBox(crane, {1, 22, 1}, {x, 0, z});
    StandingBox(crane, {10, 3, 10}, {0, 22, 0});
    // The boom runs from z = -10 to 26, so a crane placed at z = 60 reaches 86, well past the
    // quay's edge.
    StandingBox(crane, {2.2f, 2, 36}, {0, 25, 8});
    crane.SetColour(kp::city::kRoof);
    StandingBox(crane, {4, 3, 5}, {0, 25, -6});
    Write(ctx, "crane", crane);

    MeshBuilder boxes;
    const glm::vec3 size{2.4f, 2.6f, 6.1f};
    for (int i = 0; i < 9; ++i) {
        // The index runs 1, 0, 3, 2 and repeats, so boxes side by side or stacked on each other
        // take different entries.
        boxes.SetColour(kp::harbour::kContainers[(i * 3 + 1) % 4]);
        const float x = static_cast<float>(i % 3) * 2.6f - 2.6f;
        const float y = static_cast<float>(i / 3) * 2.6f;
        // Only i = 6 matches, the first column of the top layer, which leaves eight boxes and an
        // uneven top.
        if (i / 3 == 2 && i % 3 == 0) continue;
        StandingBox(boxes, size, {x, y, 0});
    }
    Write(ctx, "containers", boxes);

    MeshBuilder warehouse;
    warehouse.SetColour(kp::harbour::kWarehouse);
    StandingBox(warehouse, {24, 10, 14});
    warehouse.SetColour(kp::city::kRoof);
    warehouse.PushTRS({0, 10, 0}, {0, 0, 90});
    warehouse.Cylinder(3, 24, 3);
    warehouse.Pop();
    Write(ctx, "warehouse", warehouse);

    // The far shore: a low band of hills and blocks on the horizon.
    MeshBuilder shore;
    // A fixed seed, so a rebuild gives the same heights.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> h(8, 30);
    for (int i = 0; i < 30; ++i) {
        shore.SetColour(i % 2 ? kp::harbour::kWarehouse : kp::city::kTreeDark);
        // Blocks 40 wide at steps of 40 leave no gaps, and the base at -2 meets the sea surface.
        StandingBox(shore, {40, h(rng), 20}, {-600 + 40.0f * static_cast<float>(i), -2, 900});
    }
    Write(ctx, "harbor_shore", shore);
}

void DesertPieces(BuildContext& ctx) {
    MeshBuilder sand;
    sand.SetColour(kp::desert::kSand);
    StandingBox(sand, {900, 0.3f, 900}, {0, -0.3f, 200});
    Write(ctx, "desert_ground", sand);

    MeshBuilder dune;
    dune.SetColour(kp::desert::kDuneShade);
    dune.Lathe({{26, 0}, {20, 3}, {10, 6}, {0, 7}}, 9);
    Write(ctx, "dune", dune);

    MeshBuilder rock;
    rock.SetColour(kp::desert::kRock);
    // Centred at 3 with a radius of 4, the boulder sinks about 1 into the sand, which hides its
    // underside.
    rock.PushTRS({0, 3, 0}, {8, 20, 0}, {1.4f, 1, 1});
    rock.Sphere(4, 6, 4);
    rock.Pop();
    rock.PushTRS({3, 1.5f, 2}, {0, 40, 12});
    rock.Sphere(2.4f, 5, 3);
    rock.Pop();
    Write(ctx, "rock", rock);

    MeshBuilder canyon;
    canyon.SetColour(kp::desert::kCanyonWall);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> h(18, 42);
    // Both walls use the same sine for a given i, so the floor widens and narrows evenly about x =
    // 0. Centres lie 54 to 66 out, and half the width of 14 leaves the inner faces at 47 or more,
    // beyond the centres of the rocks and houses that DressStyle scatters.
    for (int i = 0; i < 24; ++i)
        for (float side : {-1.0f, 1.0f})
            StandingBox(canyon, {14, h(rng), 18}, {side * (60 + 6 * std::sin(static_cast<float>(i))), 0,
                                                   -20 + 18.0f * static_cast<float>(i)});
    Write(ctx, "canyon", canyon);

    MeshBuilder house;
    house.SetColour(kp::desert::kAdobe);
    StandingBox(house, {8, 5, 7});
    StandingBox(house, {4, 3, 4}, {1.5f, 5, 1});
    house.SetColour(kp::desert::kDoor);
    StandingBox(house, {1.4f, 2.4f, 0.2f}, {0, 0, -3.55f});
    Write(ctx, "house", house);

    MeshBuilder palm;
    palm.SetColour(kp::desert::kDoor);
    palm.Cylinder(0.35f, 0.25f, 8, 6);
    palm.PushTranslate({0, 4, 0});
    palm.Cylinder(0.35f, 0.25f, 8, 6);
    palm.Pop();
    palm.SetColour(kp::desert::kPalm);
    for (int i = 0; i < 6; ++i) {
        // Each frond turns a further 60 degrees about the trunk. The box is pushed out by 2.2,
        // nearly half its length of 4.5, so its inner end stays at the trunk.
        palm.PushTRS({0, 8, 0}, {25, 60.0f * static_cast<float>(i), 0});
        StandingBox(palm, {0.8f, 0.2f, 4.5f}, {0, 0, 2.2f});
        palm.Pop();
    }
    Write(ctx, "palm", palm);
}

}  // namespace

void LevelScenery::WriteMeshes(BuildContext& ctx) {
    CityPieces(ctx);
    HarbourPieces(ctx);
    DesertPieces(ctx);
}

engine::GameObject* LevelScenery::Place(engine::World& world, engine::GameObject& parent, const std::string& piece,
                                        const glm::vec3& position, float yaw, const glm::vec3& scale,
                                        const std::string& name) {
    engine::GameObject* go = world.CreateGameObject(name.empty() ? piece : name);
    // Parented first, without keeping the world pose, so the position, yaw and scale set next are
    // read in the parent's space.
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    go->transform()->SetLocalScale(scale);
    // The water material depends on this exact piece name. The other pieces take their look from
    // the colours stored by SetColour.
    const std::string material(piece == "harbor_sea" ? km::kWater : km::kVertexLit);
    kit::AttachMesh(*go, MeshPath(piece), {material});
    return go;
}

void LevelScenery::DressStyle(engine::World& world, engine::GameObject& env, const std::string& style, int seed) {
    // The ground the giants and people stand on and their ground rays hit (layer 18).
    engine::GameObject* ground = world.CreateGameObject("ground");
    ground->transform()->SetParent(env.transform(), false);
    ground->SetLayer(18);
    auto* box = ground->AddComponent<engine::BoxCollider>();
    // A height of 1 centred at -0.5 puts the top at y = 0, where the pieces stand. Place adds no
    // colliders, so this box is the only one laid here.
    box->SetCenter({0, -0.5f, 150});
    box->SetSize({600, 1, 600});

    // The air of the place: fog in the palette's colour that starts beyond the nearest action, so the
    // giants 30-110 away stay readable and only the level's edge fades.
    auto* look = env.AddComponent<engine::SceneLook>();
    namespace pal = kit::palette;
    // The harbour leaves the sky fields as SceneLook has them. An unknown style falls through to
    // the city's look but matches no placement branch below, so it gets no pieces.
    if (style == "harbor") {
        look->fogColor = pal::harbour::kFog.rgba();
        look->fogStart = 90;
    } else if (style == "desert") {
        look->skyZenith = pal::desert::kSkyTop.rgba();
        look->skyHorizon = pal::desert::kSkyHorizon.rgba();
        // Fog in the horizon's colour lets the far sand fade into the sky without a visible edge.
        look->fogColor = pal::desert::kSkyHorizon.rgba();
        look->fogStart = 120;
    } else {
        look->skyZenith = pal::city::kSkyTop.rgba();
        look->skyHorizon = pal::city::kSkyHorizon.rgba();
        look->fogColor = pal::city::kFog.rgba();
        look->fogStart = 80;
    }

    // Unsigned arithmetic wraps for large or negative seeds, which is well defined. Seeds 1 and 2
    // become 7936 and 15855.
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 17u);
    // The generator is captured by reference, so each call advances it. Adding or removing a draw
    // changes the later ones in that style, and with them the layout of existing seeds.
    auto uniform = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    if (style == "city") {
        Place(world, env, "city_street", {0, 0, 0});
        for (int i = 0; i < 4; ++i)
            Place(world, env, "tree", {(i % 2 ? 1 : -1) * 16.0f, 0, 40 + 14.0f * static_cast<float>(i)},
                  uniform(0, 360));
    } else if (style == "harbor") {
        Place(world, env, "harbor_sea", {0, 0, 0});
        Place(world, env, "harbor_quay", {0, 0, 0});
        Place(world, env, "harbor_shore", {0, 0, 0});
        for (int i = 0; i < 3; ++i)
            Place(world, env, "harbor_pier", {-60 + 60.0f * static_cast<float>(i) + uniform(-8, 8), 0, 66});
        // The quarter turn puts the depth of 14 along x, so with centres at least 30 out the walls
        // stay 23 or more from the middle.
        for (int i = 0; i < 2; ++i)
            Place(world, env, "warehouse", {(i ? 1 : -1) * uniform(30, 45), 0, uniform(40, 55)}, i ? 90.0f : -90.0f);
        Place(world, env, "crane", {uniform(-40, -25), 0, 60}, 0);
    } else if (style == "desert") {
        Place(world, env, "desert_ground", {0, 0, 0});
        Place(world, env, "canyon", {0, 0, 0});
        for (int i = 0; i < 6; ++i)
            Place(world, env, "dune", {uniform(-120, 120), 0, uniform(130, 260)}, uniform(0, 360),
                  glm::vec3(uniform(0.8f, 1.6f)));
        for (int i = 0; i < 4; ++i)
            Place(world, env, "rock", {uniform(-45, 45), 0, uniform(35, 110)}, uniform(0, 360));
        for (int i = 0; i < 5; ++i)
            Place(world, env, "house", {(i % 2 ? 1 : -1) * uniform(22, 40), 0, 45 + 12.0f * static_cast<float>(i)},
                  i % 2 ? -90.0f : 90.0f);
    }
}

// Lines both sides of the action area with nine rows of towers, then closes the far end with ten
// more at z = 230, past the last row at 196. That last line picks variants by index and draws
// nothing from the generator.
void LevelScenery::DressCity(engine::World& world, engine::GameObject& city) {
    Place(world, city, "city_ground", {0, 0, 0});
    std::mt19937 rng(3);
    for (int row = 0; row < 9; ++row) {
        for (float side : {-1.0f, 1.0f}) {
            const int variant = static_cast<int>(rng() % 4);
            const float z = 20 + 22.0f * static_cast<float>(row);
            // The quarter turn lays a tower's x size along z. The longest is 22, the same as the
            // row step, so neighbouring walls can touch but not overlap.
            Place(world, city, "city_tower_" + std::to_string(variant), {side * (52 + static_cast<float>(rng() % 10)), 0, z},
                  side > 0 ? 90.0f : -90.0f);
        }
    }
    // The far skyline beyond the action area.
    for (int i = 0; i < 10; ++i)
        Place(world, city, "city_tower_" + std::to_string(i % 4), {-90 + 20.0f * static_cast<float>(i), 0, 230},
              0, glm::vec3(1.2f));
}

}  // namespace content
