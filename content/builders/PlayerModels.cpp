#include "content/builders/PlayerModels.h"

#include <vector>

#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "engine/fx/Mesh.h"

namespace content {

namespace {

namespace pal = kit::palette;

constexpr kit::Colour kMetal = pal::character::kArmour;
constexpr kit::Colour kMetalEdge = pal::character::kArmourEdge;
constexpr kit::Colour kWood = pal::harbour::kPlanks;
constexpr kit::Colour kDark = pal::character::kDeath;
// Blued steel of scopes and small parts: dark, but lighter than the death black, so it shows a lit
// side and a shadow side.
constexpr kit::Colour kScope = pal::ui::kPanelBorder;

// A cylinder lying along +z from z0 to z1.
void Tube(kit::MeshBuilder& b, float radius, float z0, float z1, float x = 0, float y = 0, int segments = 8) {
    // The cylinder stands along y around its centre, so it is moved to the middle of the span and
    // pitched by 90: a scope from -0.08 to 0.26 is 0.34 long, centred on z 0.09. z1 has to be the
    // larger.
    b.PushTRS({x, y, (z0 + z1) / 2}, {90, 0, 0});
    b.Cylinder(radius, z1 - z0, segments);
    b.Pop();
}
// `at` is the box's centre, and the turn is about that centre, not about the weapon's grip.
void BoxAt(kit::MeshBuilder& b, glm::vec3 at, glm::vec3 size, glm::vec3 euler = {}) {
    b.PushTRS(at, euler);
    b.Box(size);
    b.Pop();
}

// A side profile (points in (y, z), the rifle's height and length) made solid across x, `halfWidth`
// each side: stocks and bodies keep their shape in a few faces.
void Profile(kit::MeshBuilder& b, const std::vector<glm::vec2>& yz, float halfWidth) {
    std::vector<glm::vec2> poly;
    for (const glm::vec2& p : yz) poly.emplace_back(p.x, p.y);
    // Extrude works in (x, z) along y; a quarter turn about z makes its x the rifle's height and its
    // y the rifle's width.
    b.PushTRS({0, 0, 0}, {0, 0, 90});
    b.Extrude(poly, -halfWidth, halfWidth);
    b.Pop();
}

// The scope: a tube with a wider objective bell at the front, rings down to the body, and a lens
// that catches the sky.
void Scope(kit::MeshBuilder& b, float y, float z0, float z1, float radius) {
    b.SetColour(kScope);
    Tube(b, radius, z0, z1, 0, y, 10);
    b.PushTRS({0, y, z1 - 0.02f}, {90, 0, 0});
    b.Cylinder(radius, radius * 1.45f, 0.09f, 10);
    b.Pop();
    Tube(b, radius * 1.2f, z0 - 0.05f, z0 + 0.02f, 0, y, 10);  // eyepiece
    b.SetColour(kMetalEdge);
    for (const float z : {z0 + (z1 - z0) * 0.28f, z0 + (z1 - z0) * 0.72f}) {
        Tube(b, radius * 1.12f, z - 0.012f, z + 0.012f, 0, y, 10);
        BoxAt(b, {0, y - radius - 0.015f, z}, {0.022f, 0.04f, 0.022f});
    }
    b.SetColour(pal::city::kWindow);
    Tube(b, radius * 1.3f, z1 + 0.07f, z1 + 0.075f, 0, y, 10);
}

void Sniper(kit::MeshBuilder& b, kit::Colour body) {
    b.SetColour(kWood);
    // Stock: butt, a cheek rest, the thin wrist behind the grip, and the fore-end under the barrel.
    Profile(b, {{-0.07f, -0.46f}, {0.05f, -0.46f}, {0.06f, -0.3f}, {0.03f, -0.12f}, {0.03f, 0.06f},
                {-0.02f, 0.06f}, {-0.04f, -0.05f}, {-0.09f, -0.08f}, {-0.08f, -0.2f}},
            0.026f);
    Profile(b, {{-0.035f, 0.06f}, {0.02f, 0.06f}, {0.02f, 0.5f}, {-0.02f, 0.5f}}, 0.024f);
    b.SetColour(body);
    BoxAt(b, {0, 0.045f, 0.16f}, {0.045f, 0.05f, 0.32f});  // receiver
    BoxAt(b, {0, 0.02f, 0.14f}, {0.03f, 0.05f, 0.07f});     // magazine well
    Tube(b, 0.008f, 0.0f, 0.07f, 0.04f, 0.06f, 6);          // bolt handle
    BoxAt(b, {0.06f, 0.06f, 0.0f}, {0.022f, 0.022f, 0.022f});
    b.SetColour(kMetal);
    Tube(b, 0.016f, 0.3f, 0.86f, 0, 0.045f);  // barrel
    b.SetColour(kScope);
    Tube(b, 0.022f, 0.86f, 0.95f, 0, 0.045f);  // muzzle brake
    Scope(b, 0.13f, -0.04f, 0.28f, 0.028f);
}

void Rifle(kit::MeshBuilder& b, bool doubleBarrel) {
    b.SetColour(kWood);
    Profile(b, {{-0.07f, -0.36f}, {0.04f, -0.36f}, {0.04f, -0.1f}, {0.02f, 0.02f}, {-0.03f, 0.02f}, {-0.1f, -0.04f},
                {-0.07f, -0.2f}},
            0.025f);
    Profile(b, {{-0.03f, 0.3f}, {0.03f, 0.3f}, {0.03f, 0.55f}, {-0.02f, 0.55f}}, 0.024f);  // hand guard
    b.SetColour(kMetal);
    BoxAt(b, {0, 0.03f, 0.16f}, {0.05f, 0.08f, 0.3f});  // body
    if (doubleBarrel) {
        Tube(b, 0.02f, 0.3f, 0.78f, -0.022f, 0.04f);
        Tube(b, 0.02f, 0.3f, 0.78f, 0.022f, 0.04f);
    } else {
        b.SetColour(kScope);
        // A curved magazine in two leaning pieces.
        BoxAt(b, {0, -0.06f, 0.2f}, {0.035f, 0.1f, 0.06f}, {12, 0, 0});
        BoxAt(b, {0, -0.14f, 0.23f}, {0.035f, 0.08f, 0.055f}, {24, 0, 0});
        b.SetColour(kMetal);
        Tube(b, 0.014f, 0.3f, 0.78f, 0, 0.04f);
    }
    b.SetColour(kScope);
    BoxAt(b, {0, 0.09f, 0.5f}, {0.012f, 0.04f, 0.012f});   // front sight
    BoxAt(b, {0, 0.085f, 0.06f}, {0.03f, 0.025f, 0.02f});  // rear sight
    Scope(b, 0.12f, 0.02f, 0.26f, 0.022f);
}

}  // namespace

// Names are matched exactly, and a name not listed here gets the sniper model without an error, so
// a new prefab of another shape needs its own line.
PlayerModels::Kind PlayerModels::KindOf(const std::string& prefab) {
    if (prefab == "gold98k") return Kind::GoldSniper;
    if (prefab == "rpg" || prefab == "javelin") return Kind::Rocket;
    if (prefab == "det") return Kind::Detonator;
    if (prefab == "justin2") return Kind::DoubleBarrel;
    if (prefab == "ak47" || prefab == "m1garand") return Kind::Rifle;
    if (prefab == "bow") return Kind::Bow;
    if (prefab == "crossbow") return Kind::Crossbow;
    if (prefab == "spear") return Kind::Spear;
    if (prefab == "tomahawk") return Kind::Tomahawk;
    return Kind::Sniper;
}

// The switch has no default: a new Kind without a case builds a mesh with nothing in it.
std::shared_ptr<engine::Mesh> PlayerModels::Weapon(const std::string& prefab) {
    kit::MeshBuilder b;
    switch (KindOf(prefab)) {
        case Kind::Sniper:
            Sniper(b, kMetal);
            break;
        case Kind::GoldSniper:
            Sniper(b, pal::character::kGold);
            break;
        case Kind::Rocket:
            b.SetColour(pal::harbour::kContainerGreen);
            Tube(b, 0.07f, -0.45f, 0.6f, 0, 0.05f, 10);
            b.SetColour(kDark);
            Tube(b, 0.08f, 0.55f, 0.62f, 0, 0.05f, 10);
            BoxAt(b, {0, -0.06f, 0.05f}, {0.04f, 0.12f, 0.05f});
            BoxAt(b, {-0.08f, 0.12f, 0.0f}, {0.04f, 0.06f, 0.14f});
            break;
        case Kind::Detonator:
            b.SetColour(pal::harbour::kContainerOchre);
            BoxAt(b, {0, 0, 0.1f}, {0.12f, 0.08f, 0.2f});
            b.SetColour(pal::character::kGlow);
            BoxAt(b, {0, 0.05f, 0.14f}, {0.05f, 0.025f, 0.05f});
            b.SetColour(kDark);
            BoxAt(b, {0.04f, 0.1f, 0.03f}, {0.008f, 0.16f, 0.008f});
            break;
        case Kind::Rifle:
            Rifle(b, false);
            break;
        case Kind::DoubleBarrel:
            Rifle(b, true);
            break;
        case Kind::Bow:
            b.SetColour(kWood);
            // The limbs lean back towards the string: pitched by 20, their outer ends come to
            // about 0.42 above and below the grip at z 0.15, close to the string's ends at 0.4 and
            // z 0.12.
            BoxAt(b, {0, 0.22f, 0.22f}, {0.03f, 0.42f, 0.03f}, {-20, 0, 0});
            BoxAt(b, {0, -0.22f, 0.22f}, {0.03f, 0.42f, 0.03f}, {20, 0, 0});
            b.SetColour(pal::character::kClothes[3]);
            BoxAt(b, {0, 0, 0.12f}, {0.005f, 0.8f, 0.005f});
            b.SetColour(kMetalEdge);
            Tube(b, 0.008f, 0.0f, 0.62f, 0, 0);
            break;
        case Kind::Crossbow:
            b.SetColour(kWood);
            BoxAt(b, {0, 0, 0.05f}, {0.06f, 0.07f, 0.6f});
            b.SetColour(kMetal);
            BoxAt(b, {0, 0.03f, 0.34f}, {0.62f, 0.03f, 0.04f});
            b.SetColour(kMetalEdge);
            Tube(b, 0.008f, 0.05f, 0.5f, 0, 0.06f);
            break;
        case Kind::Spear:
            b.SetColour(kWood);
            Tube(b, 0.02f, -0.6f, 0.7f);
            b.SetColour(kMetalEdge);
            b.PushTRS({0, 0, 0.8f}, {90, 0, 0});
            b.Cone(0.045f, 0.2f, 6);
            b.Pop();
            break;
        case Kind::Tomahawk:
            b.SetColour(kWood);
            Tube(b, 0.02f, -0.2f, 0.35f);
            b.SetColour(kMetalEdge);
            BoxAt(b, {0, 0.08f, 0.3f}, {0.02f, 0.14f, 0.1f});
            break;
    }
    return b.Build("weapon_" + prefab);
}

// The capsule overruns the segment at both ends, so neighbouring segments overlap and the joint
// shows no gap when it bends. The next bone sits at exactly `length`, set in PlayerRig, and has to
// follow a change of it.
std::shared_ptr<engine::Mesh> PlayerModels::ArmSegment(const std::string& name, float length, float radius, bool skin) {
    kit::MeshBuilder b;
    b.SetColour(skin ? pal::character::kHumanSkins[0] : pal::character::kClothes[2]);
    b.PushTRS({0, 0, length / 2}, {90, 0, 0});
    b.Capsule(radius, length + radius, 8, 3);
    b.Pop();
    return b.Build(name);
}

std::shared_ptr<engine::Mesh> PlayerModels::Hand(const std::string& name) {
    kit::MeshBuilder b;
    b.SetColour(pal::character::kHumanSkins[0]);
    BoxAt(b, {0, 0, 0.04f}, {0.07f, 0.04f, 0.1f});
    BoxAt(b, {0.03f, 0.01f, 0.03f}, {0.02f, 0.02f, 0.06f}, {0, 30, 0});
    return b.Build(name);
}

// The origin is on the roof's surface, the slab's top being at y 0. The rig hangs it 1.7 below the
// view, so the 0.7 high parapet ends 1.0 under the eye, between z 1.1 and the slab's edge at 1.5.
std::shared_ptr<engine::Mesh> PlayerModels::Rooftop() {
    kit::MeshBuilder b;
    b.SetColour(pal::city::kRoof);
    // The player stands at the roof's front edge: the parapet is a step ahead and low, so the street
    // below (the giants' feet 30 down, 30 ahead) stays in view over it.
    BoxAt(b, {0, -0.2f, -3}, {9, 0.4f, 9});
    // The parapet is the roof's grey, darker than the street's far end, so the view's lower edge
    // reads as a ledge and not as a blank white band.
    b.SetColour(pal::city::kRoof.Scaled(0.8f));
    BoxAt(b, {0, 0.35f, 1.3f}, {9, 0.7f, 0.4f});
    b.SetColour(pal::city::kWallBlueGrey);
    BoxAt(b, {-4.3f, 0.35f, -3}, {0.4f, 0.7f, 9});
    BoxAt(b, {4.3f, 0.35f, -3}, {0.4f, 0.7f, 9});
    b.SetColour(pal::city::kPavement);
    BoxAt(b, {-2.5f, 0.5f, -5.5f}, {1.6f, 1.0f, 1.6f});  // a roof vent
    return b.Build("platform_rooftop");
}

std::shared_ptr<engine::Mesh> PlayerModels::CarRoof() {
    // The player kneels on the roof of a pick-up: the car lies behind and below the eye, so the view
    // ahead shows the road and not a band of bodywork (the platform hangs 1.4 below the eye, and
    // the view reaches about 41 degrees down).
    kit::MeshBuilder b;
    const kit::Colour body = pal::desert::kDoor;
    b.SetColour(body);
    BoxAt(b, {0, -0.75f, -1.3f}, {1.8f, 0.9f, 4.5f});
    b.SetColour(body.Scaled(1.15f));
    BoxAt(b, {0, 0.0f, -1.6f}, {1.6f, 0.5f, 2.2f});
    b.SetColour(pal::city::kWindow);
    BoxAt(b, {0, 0.02f, -0.48f}, {1.5f, 0.4f, 0.05f}, {-30, 0, 0});
    b.SetColour(kDark);
    for (float x : {-0.85f, 0.85f})
        for (float z : {-2.8f, 0.2f}) {
            b.PushTRS({x, -1.2f, z}, {0, 0, 90});
            b.Cylinder(0.35f, 0.25f, 10);
            b.Pop();
        }
    return b.Build("platform_car");
}

std::shared_ptr<engine::Mesh> PlayerModels::AircraftFloor() {
    // The cabin floor of a helicopter with its door open to the front: the floor ends below the
    // eye's feet and the cabin roof is above the head (the platform hangs 1.6 below the eye), so
    // the view ahead is free.
    kit::MeshBuilder b;
    b.SetColour(pal::character::kArmour);
    BoxAt(b, {0, -0.1f, -0.4f}, {2.4f, 0.2f, 2.6f});
    b.SetColour(pal::character::kArmourEdge);
    BoxAt(b, {-1.2f, 1.0f, -0.4f}, {0.08f, 2.2f, 2.6f});
    BoxAt(b, {0, 2.2f, -0.9f}, {2.4f, 0.08f, 1.6f});
    b.SetColour(kDark);
    BoxAt(b, {1.3f, -0.6f, -0.4f}, {0.08f, 0.08f, 3.0f});
    BoxAt(b, {-1.3f, -0.6f, -0.4f}, {0.08f, 0.08f, 3.0f});
    return b.Build("platform_aircraft");
}


}  // namespace content
