#include "content/builders/LevelScenery.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "content/builders/BuildContext.h"
#include "content/kit/CityPieces.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "content/kit/Scales.h"
#include "content/kit/StyleLook.h"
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
namespace ks = kit::scale;
using kit::CityPieces;
using kit::MeshBuilder;

std::string MeshPath(const std::string& piece) { return std::string(LevelScenery::kMeshFolder) + piece; }

void Write(BuildContext& ctx, const std::string& piece, const MeshBuilder& b) {
    ctx.WriteMesh(MeshPath(piece), *b.Build(piece));
}

// A small fixed generator: the same variant gives the same set on every build.
class Dice {
public:
    explicit Dice(unsigned seed) : m_rng(seed * 7919u + 17u) {}
    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    bool Chance(float p) { return Range(0, 1) < p; }
    unsigned Seed() { return m_rng(); }

private:
    std::mt19937 m_rng;
};

// A plain box of one colour standing on y = 0 at `at` (the atlas's plain spot, so only the vertex
// colour shows).
void Slab(MeshBuilder& b, const glm::vec3& size, const glm::vec3& at, kit::Colour colour) {
    b.SetColour(colour);
    b.SetFixedUV(CityPieces::PlainUV());
    b.PushTranslate(at + glm::vec3(0, size.y * 0.5f, 0));
    b.Box(size);
    b.Pop();
    b.ClearFixedUV();
}

// A flat strip lying at height y from (x0, z0) to (x1, z1), facing up.
void Strip(MeshBuilder& b, float x0, float x1, float z0, float z1, float y, kit::Colour colour) {
    b.SetColour(colour);
    b.SetFixedUV(CityPieces::PlainUV());
    b.AddPolygon({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    b.ClearFixedUV();
}

// Writes `piece` into `b` at a place and turn.
template <typename F>
void At(MeshBuilder& b, const glm::vec3& position, float yaw, F&& piece) {
    b.PushTRS(position, {0, yaw, 0});
    piece();
    b.Pop();
}

// ---- the city

// The play area is an open avenue: the giants walk down it from 115-140 to 60-75 ahead, within 16 of
// its middle, and the level's props stand within 20. The facades line it from kFrontage out.
constexpr float kFrontage = 25.0f;
constexpr float kRoadHalf = 10.5f;  // three two-lane strips
constexpr float kStreetFrom = -40.0f, kStreetTo = 320.0f;
constexpr int kVariants = 3;

kit::BuildingPlan Plan(Dice& d, float depthMax, int storeysMin, int storeysMax) {
    static const kit::BuildingShape shapes[] = {kit::BuildingShape::Block, kit::BuildingShape::Tower,
                                                kit::BuildingShape::Stepped, kit::BuildingShape::Block,
                                                kit::BuildingShape::LShape};
    static const kit::CityCell facades[] = {kit::CityCell::FacadeOffice, kit::CityCell::FacadeLit,
                                            kit::CityCell::FacadeFlats, kit::CityCell::FacadeShops};
    kit::BuildingPlan plan;
    plan.shape = shapes[d.Pick(5)];
    plan.footprint = {d.Range(14, 22), d.Range(12, depthMax)};
    plan.storeys = storeysMin + d.Pick(storeysMax - storeysMin + 1);
    if (plan.shape == kit::BuildingShape::Tower) plan.storeys += 3;
    plan.wall = kp::city::kWalls[d.Pick(4)];
    plan.facade = facades[d.Pick(4)];
    plan.seed = d.Seed();
    return plan;
}

// One row of buildings shoulder to shoulder along z at distance `x` from the avenue's middle (their
// fronts facing it), from z0 to z1, leaving the cross streets open.
void BuildingRow(MeshBuilder& b, Dice& d, float side, float x, float z0, float z1, int storeysMin, int storeysMax,
                 const std::vector<std::pair<float, float>>& gaps) {
    float z = z0;
    while (z < z1) {
        kit::BuildingPlan plan = Plan(d, 20, storeysMin, storeysMax);
        const float width = plan.footprint.x;
        bool blocked = false;
        for (const auto& [g0, g1] : gaps)
            if (z + width > g0 && z < g1) {
                z = g1 + 0.5f;
                blocked = true;
            }
        if (blocked) continue;
        // The plan faces +z; turned a quarter so its front looks at the avenue.
        At(b, {side * (x + plan.footprint.y * 0.5f), 0, z + width * 0.5f}, side > 0 ? -90.0f : 90.0f,
           [&] { CityPieces::Building(b, plan); });
        z += width + d.Range(0.3f, 1.5f);
    }
}

void CityVariant(BuildContext& ctx, int variant) {
    Dice d(static_cast<unsigned>(variant) + 101u);
    MeshBuilder b;
    // The ground between the blocks and under everything: pavement tiles.
    b.PushTranslate({0, -0.02f, 140});
    CityPieces::Ground(b, {600, 420}, kit::CityCell::Pavement, kp::city::kPavement, 12.0f);
    b.Pop();
    // The avenue: three strips of two lanes, running on under the far buildings into the fog.
    for (const float x : {-7.0f, 0.0f, 7.0f})
        At(b, {x, 0.01f, (kStreetFrom + kStreetTo) * 0.5f}, 0,
           [&] { CityPieces::Street(b, kStreetTo - kStreetFrom, false); });
    // Kerbs and the pavements beside the road, raised a little.
    for (const float side : {-1.0f, 1.0f}) {
        Slab(b, {0.3f, 0.18f, kStreetTo - kStreetFrom}, {side * (kRoadHalf + 0.15f), 0, (kStreetFrom + kStreetTo) * 0.5f},
             kp::city::kPavement.Scaled(0.85f));
        b.PushTranslate({side * (kRoadHalf + kFrontage) * 0.5f + side * 0.15f, 0.17f, (kStreetFrom + kStreetTo) * 0.5f});
        CityPieces::Ground(b, {kFrontage - kRoadHalf - 0.3f, kStreetTo - kStreetFrom}, kit::CityCell::Pavement,
                           kp::city::kPavement, 6.0f);
        b.Pop();
    }
    // Cross streets where the rows open, and crossings over the avenue.
    const std::vector<std::pair<float, float>> gaps = {{52.0f + 6.0f * variant, 66.0f + 6.0f * variant},
                                                       {132.0f, 146.0f},
                                                       {212.0f, 226.0f}};
    for (const auto& [g0, g1] : gaps) {
        for (const float side : {-1.0f, 1.0f})
            At(b, {side * (kFrontage + 60.0f), 0.015f, (g0 + g1) * 0.5f}, 90.0f,
               [&] { CityPieces::Street(b, 120.0f, false); });
        At(b, {0, 0.03f, g0 - 2.5f}, 0, [&] { CityPieces::Crossing(b, kRoadHalf * 2); });
    }
    // Three rows a side: the frontage, a taller row behind it, the towers of the skyline beyond.
    for (const float side : {-1.0f, 1.0f}) {
        BuildingRow(b, d, side, kFrontage, 6.0f, 300.0f, 3, 8, gaps);
        BuildingRow(b, d, side, kFrontage + 26.0f, -10.0f, 300.0f, 6, 10, gaps);
        BuildingRow(b, d, side, kFrontage + 54.0f, -20.0f, 300.0f, 8, 12, {});
    }
    // Lamps along both kerbs, parked cars, street trees on the pavements.
    for (const float side : {-1.0f, 1.0f}) {
        for (float z = 8.0f; z < 240.0f; z += 16.0f)
            At(b, {side * (kRoadHalf + 1.0f), 0.17f, z}, side > 0 ? -90.0f : 90.0f, [&] { CityPieces::Lamp(b); });
        for (float z = 14.0f + d.Range(0, 6); z < 220.0f; z += d.Range(6.0f, 14.0f)) {
            bool inGap = false;
            for (const auto& [g0, g1] : gaps) inGap = inGap || (z > g0 - 4 && z < g1 + 4);
            if (inGap) continue;
            At(b, {side * (kRoadHalf - 1.3f), 0.0f, z}, side > 0 ? 0.0f : 180.0f,
               [&] { CityPieces::Car(b, d.Chance(0.3f) ? kp::city::kWalls[d.Pick(4)] : kp::character::kClothes[d.Pick(4)]); });
        }
        for (float z = 20.0f + d.Range(0, 8); z < 230.0f; z += d.Range(14.0f, 22.0f))
            At(b, {side * (kFrontage - 3.0f), 0.17f, z}, d.Range(0, 360),
               [&] { CityPieces::Tree(b, d.Range(5.0f, 7.5f), d.Seed()); });
    }
    // A bus and a few cars driving on the far lanes.
    At(b, {3.5f, 0.0f, 150.0f + 10.0f * variant}, 180.0f, [&] { CityPieces::Bus(b, kp::ui::kButtonPrimary); });
    for (int i = 0; i < 3; ++i)
        At(b, {(i % 2 ? 1.0f : -1.0f) * (i == 2 ? 7.0f : 3.5f), 0.0f, 105.0f + 35.0f * i}, i % 2 ? 180.0f : 0.0f,
           [&] { CityPieces::Car(b, kp::character::kClothes[(i + variant) % 4]); });
    // A water tower on a roof of the second row.
    At(b, {-(kFrontage + 30.0f), 22.0f, 96.0f + 8.0f * variant}, 0, [&] { CityPieces::WaterTower(b, 12.0f); });
    Write(ctx, "city_" + std::to_string(variant), b);
}

// ---- the harbour

constexpr float kWharfEdge = 96.0f;

void HarbourVariant(BuildContext& ctx, int variant) {
    Dice d(static_cast<unsigned>(variant) + 201u);
    MeshBuilder b;
    // The wharf: concrete apron up to its edge, kerb and the dark face down to the water.
    b.PushTranslate({0, 0, (kWharfEdge - 60.0f) * 0.5f});
    CityPieces::Ground(b, {360, kWharfEdge + 60.0f}, kit::CityCell::Pavement, kp::harbour::kWarehouse, 10.0f);
    b.Pop();
    b.SetColour(kp::city::kRoof);
    b.SetFixedUV(CityPieces::PlainUV());
    b.AddQuad({180, -2.2f, kWharfEdge}, {-180, -2.2f, kWharfEdge}, {-180, 0, kWharfEdge}, {180, 0, kWharfEdge});
    b.ClearFixedUV();
    Slab(b, {360, 0.4f, 0.6f}, {0, 0, kWharfEdge - 0.3f}, kp::character::kGold);
    // Bollards along the edge, the foam where the water meets the wharf.
    for (float x = -90; x <= 90; x += 12)
        Slab(b, {0.6f, 0.8f, 0.6f}, {x, 0.0f, kWharfEdge - 1.2f}, kp::city::kRoad);
    Strip(b, -180, 180, kWharfEdge, kWharfEdge + 1.6f, -1.95f, kp::harbour::kFoam);
    Strip(b, -180, 180, kWharfEdge + 2.4f, kWharfEdge + 3.0f, -1.96f, kp::harbour::kFoam);
    // Piers out into the water on both flanks, with foam round their posts.
    for (const float x : {-44.0f, 46.0f}) {
        At(b, {x + 4.0f * variant, -2.0f, kWharfEdge + 30.0f}, 0, [&] { CityPieces::Pier(b, 60, 7, 1.9f); });
        for (float z = kWharfEdge + 4.0f; z < kWharfEdge + 60.0f; z += 8.0f)
            for (const float px : {-3.6f, 3.6f})
                Strip(b, x + 4.0f * variant + px - 0.8f, x + 4.0f * variant + px + 0.8f, z - 0.8f, z + 0.8f, -1.95f,
                      kp::harbour::kFoam);
    }
    // Ships at the piers and out at sea.
    At(b, {-60.0f + 4.0f * variant, -2.0f, kWharfEdge + 38.0f}, 0,
       [&] { CityPieces::Ship(b, 70, kp::harbour::kContainerBlue.Scaled(0.6f), d.Seed()); });
    At(b, {66.0f, -2.0f, kWharfEdge + 34.0f}, 180.0f, [&] { CityPieces::Ship(b, 56, kp::city::kRoad, d.Seed()); });
    At(b, {d.Range(-120, -60), -2.0f, 300.0f}, 80.0f,
       [&] { CityPieces::Ship(b, 90, kp::harbour::kContainerRed.Scaled(0.7f), d.Seed()); });
    // Cranes with their booms over the water, warehouses and container stacks on the apron.
    for (const float x : {-36.0f, 34.0f, 70.0f})
        At(b, {x + d.Range(-4, 4), 0, kWharfEdge - 8.0f}, 0, [&] { CityPieces::Crane(b, 26, 30); });
    for (const float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 2; ++i) {
            kit::BuildingPlan shed;
            shed.shape = kit::BuildingShape::Warehouse;
            shed.footprint = {26, 18};
            shed.storeys = 3;
            shed.wall = i % 2 ? kp::harbour::kWarehouse : kp::city::kWallBlueGrey;
            shed.seed = d.Seed();
            At(b, {side * (34.0f + 32.0f * i), 0, 30.0f + 14.0f * i}, side > 0 ? -90.0f : 90.0f,
               [&] { CityPieces::Building(b, shed); });
        }
        for (int stack = 0; stack < 3; ++stack) {
            const float x = side * (24.0f + 6.5f * stack), z = 60.0f + d.Range(-6, 10);
            const int high = 1 + d.Pick(3);
            for (int k = 0; k < high; ++k)
                At(b, {x, 2.6f * k, z}, 0, [&] { CityPieces::Container(b, kp::harbour::kContainers[d.Pick(4)]); });
        }
    }
    // The far shore inside the fog's end: hills and a town, a pale layer against the sky.
    At(b, {0, -2.0f, 430.0f}, 180.0f, [&] { CityPieces::FarShore(b, 1400.0f, 60.0f, d.Seed()); });
    At(b, {120.0f, -2.0f, 380.0f}, 180.0f, [&] { CityPieces::FarShore(b, 500.0f, 34.0f, d.Seed()); });
    Write(ctx, "harbor_" + std::to_string(variant), b);
}

// ---- the desert

void DesertVariant(BuildContext& ctx, int variant) {
    Dice d(static_cast<unsigned>(variant) + 301u);
    MeshBuilder b;
    // The sand: rippled tiles near, plain sand beyond; a track of packed earth down the middle.
    b.PushTranslate({0, -0.02f, 140});
    CityPieces::Ground(b, {700, 480}, kit::CityCell::Dune, kp::desert::kSand, 14.0f);
    b.Pop();
    Strip(b, -6, 6, -40, 320, 0.0f, kp::desert::kDuneShade);
    // Dunes rolling away to the horizon, shaded by their slopes.
    for (int i = 0; i < 14; ++i) {
        const float x = d.Range(-160, 160), z = d.Range(150, 330);
        if (std::abs(x) < 30 && z < 200) continue;
        At(b, {x, -0.1f, z}, d.Range(0, 360), [&] {
            CityPieces::Dune(b, {d.Range(40, 80), d.Range(30, 50)}, d.Range(5, 14), d.Seed());
        });
    }
    // The canyon walls on both flanks, a layered skyline of rock.
    for (const float side : {-1.0f, 1.0f}) {
        At(b, {side * 64.0f, 0, 120.0f}, side > 0 ? -90.0f : 90.0f,
           [&] { CityPieces::CanyonWall(b, 300.0f, d.Range(26, 38), d.Seed()); });
        At(b, {side * 96.0f, 0, 150.0f}, side > 0 ? -90.0f : 90.0f,
           [&] { CityPieces::CanyonWall(b, 340.0f, d.Range(40, 56), d.Seed()); });
    }
    // A town of adobe houses lining the track, palms and rocks between them.
    for (const float side : {-1.0f, 1.0f}) {
        for (float z = 10.0f + d.Range(0, 6); z < 200.0f; z += d.Range(12.0f, 18.0f)) {
            const glm::vec2 fp(d.Range(8, 12), d.Range(7, 10));
            At(b, {side * (kFrontage + fp.y * 0.5f + d.Range(0, 6)), 0, z}, side > 0 ? -90.0f : 90.0f,
               [&] { CityPieces::AdobeHouse(b, fp, 1 + d.Pick(2), d.Seed()); });
        }
        for (float z = 18.0f + d.Range(0, 10); z < 190.0f; z += d.Range(18.0f, 30.0f))
            At(b, {side * d.Range(21, 24), 0, z}, 0, [&] { CityPieces::Palm(b, d.Range(7, 10), d.Seed()); });
        for (int i = 0; i < 4; ++i)
            At(b, {side * d.Range(36, 56), 0, d.Range(30, 200)}, 0, [&] { CityPieces::Rock(b, d.Range(3, 7), d.Seed()); });
    }
    Write(ctx, "desert_" + std::to_string(variant), b);
}

// ---- the pieces a level's props place one by one

void PropPieces(BuildContext& ctx) {
    {
        MeshBuilder tree;
        CityPieces::Tree(tree, 7.0f, 3);
        Write(ctx, "tree", tree);
    }
    {
        MeshBuilder house;
        CityPieces::AdobeHouse(house, {9, 8}, 2, 5);
        Write(ctx, "house", house);
    }
    {
        MeshBuilder palm;
        CityPieces::Palm(palm, 9.0f, 7);
        Write(ctx, "palm", palm);
    }
    {
        MeshBuilder rock;
        CityPieces::Rock(rock, 6.0f, 11);
        Write(ctx, "rock", rock);
    }
    {
        // A stack of eight containers, two wide, three rows, two high, one missing on top.
        MeshBuilder boxes;
        for (int i = 0; i < 9; ++i) {
            if (i == 6) continue;
            At(boxes, {static_cast<float>(i % 3) * 2.7f - 2.7f, static_cast<float>(i / 3 % 2) * 2.6f + (i / 6) * 2.6f, 0},
               0, [&] { CityPieces::Container(boxes, kp::harbour::kContainers[(i * 3 + 1) % 4]); });
        }
        Write(ctx, "containers", boxes);
    }
    {
        MeshBuilder crane;
        CityPieces::Crane(crane, 24, 28);
        Write(ctx, "crane", crane);
    }
    {
        MeshBuilder sea;
        CityPieces::Water(sea, {1600, 1200});
        Write(ctx, "harbor_sea", sea);
    }
}

}  // namespace

void LevelScenery::WriteMeshes(BuildContext& ctx) {
    for (int v = 0; v < kVariants; ++v) {
        CityVariant(ctx, v);
        HarbourVariant(ctx, v);
        DesertVariant(ctx, v);
    }
    PropPieces(ctx);
}

engine::GameObject* LevelScenery::Place(engine::World& world, engine::GameObject& parent, const std::string& piece,
                                        const glm::vec3& position, float yaw, const glm::vec3& scale,
                                        const std::string& name) {
    engine::GameObject* go = world.CreateGameObject(name.empty() ? piece : name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    go->transform()->SetLocalScale(scale);
    const std::string material(piece == "harbor_sea" ? km::kWater : km::kCity);
    kit::AttachMesh(*go, MeshPath(piece), {material});
    return go;
}

void LevelScenery::DressStyle(engine::World& world, engine::GameObject& env, const std::string& style, int seed) {
    // The ground the giants and people stand on and their ground rays hit (layer 18).
    engine::GameObject* ground = world.CreateGameObject("ground");
    ground->transform()->SetParent(env.transform(), false);
    ground->SetLayer(18);
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, -0.5f, 150});
    box->SetSize({600, 1, 600});

    // The air and the sun of the place (a light of its own, so the shading is the style's balance).
    const kit::StyleLook air = kit::StyleLook::For(style);
    air.ApplyTo(*env.AddComponent<engine::SceneLook>());
    air.AddSun(world, env);

    // The set itself: one merged mesh of the style's variant for this seed (few draws, one material).
    const int variant = ((seed % kVariants) + kVariants) % kVariants;
    if (style == "harbor") {
        Place(world, env, "harbor_sea", {0, -2.0f, 400});
        Place(world, env, "harbor_" + std::to_string(variant), {0, 0, 0});
    } else if (style == "desert") {
        Place(world, env, "desert_" + std::to_string(variant), {0, 0, 0});
    } else {
        Place(world, env, "city_" + std::to_string(variant), {0, 0, 0});
    }
}

void LevelScenery::DressCity(engine::World& world, engine::GameObject& city) {
    // The city set shows with city levels only, and each city level brings its own streets: the set
    // carries the city's air and sun, the same as theirs, for whatever the game shows between levels.
    const kit::StyleLook air = kit::StyleLook::For("city");
    air.ApplyTo(*city.AddComponent<engine::SceneLook>());
    air.AddSun(world, city);
}

}  // namespace content
