#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/kit/Colour.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "content/kit/Scales.h"
#include "content/kit/Textures.h"

namespace engine {
class Mesh;
}

namespace kit {

enum class BuildingShape {
    Block,      // a box with a parapet and roof clutter
    Tower,      // tall, with a setback crown and an antenna
    Stepped,    // three tiers of shrinking footprint
    LShape,     // two wings at a right angle
    Round,      // a twelve-sided drum
    Warehouse,  // low, wide, corrugated, with a pitched roof
};

struct BuildingPlan {
    BuildingShape shape = BuildingShape::Block;
    glm::vec2 footprint{12.0f, 12.0f};  // x by z, 8–25 per the art direction
    int storeys = 5;                    // a storey is scale::kStorey
    Colour wall = palette::city::kWallSand;
    CityCell facade = CityCell::FacadeOffice;
    std::uint32_t seed = 1;  // roof clutter and small variations
};

// Ready pieces of the three level styles. Every piece is written into a MeshBuilder at its current
// transform, stands on y = 0, is centred on the origin in x and z, and faces +z where it has a front.
// Pieces carry vertex colours and UVs into the city atlas, so a whole level's static pieces merge
// into few meshes drawn with the one material kit::materials::kCity (water: kWater). Faces nobody
// sees (undersides on the ground) are left out to save fill.
class CityPieces {
public:
    // The UV of a plain spot of the city atlas, for faces that show only their vertex colour.
    static glm::vec2 PlainUV();

    // ---- city
    static void Building(MeshBuilder& b, const BuildingPlan& plan);
    // The building's volume as closed convex boxes in the same frame (for Fracture::Split and colliders).
    static std::vector<std::shared_ptr<engine::Mesh>> BuildingParts(const BuildingPlan& plan);
    // One facade: a wall from `a` to `b` (b to the right of a seen from outside), `storeys` high from
    // a.y, tiled with the facade cell (4 bays × 4 storeys per tile).
    static void Facade(MeshBuilder& b, const glm::vec3& a, const glm::vec3& c, int storeys, CityCell cell);
    // A street along z: `length`, two lanes, kerbs and pavements of scale::kPavementWidth each side.
    static void Street(MeshBuilder& b, float length, bool pavements = true);
    // A zebra crossing patch, lying on the road, across x.
    static void Crossing(MeshBuilder& b, float width);
    // A flat ground tile (x by z) of a surface cell tinted by `tint`, in tiles of `tile` units.
    static void Ground(MeshBuilder& b, const glm::vec2& size, CityCell cell, Colour tint, float tile = 8.0f);
    static void Tree(MeshBuilder& b, float height, std::uint32_t seed);
    // A road bridge along z: deck at `height`, two pylons, cables and rails.
    static void Bridge(MeshBuilder& b, float length, float width, float height);
    static void WaterTower(MeshBuilder& b, float height);
    // 4.5 × 1.8 × 1.5 (scale::kCar*), facing +z.
    static void Car(MeshBuilder& b, Colour body);
    static void Bus(MeshBuilder& b, Colour body);
    static void Kiosk(MeshBuilder& b, Colour awning);
    static void Lamp(MeshBuilder& b);
    // The "zhishengji" helicopter body, 12 long along z (nose +z), skids, tail boom and rotor blades.
    // Reads at 0.1 scale too: big cabin, bold colour stripe.
    static void Helicopter(MeshBuilder& b, Colour body);
    // A small propeller plane, about 14 long, nose +z, wings along x.
    static void Plane(MeshBuilder& b, Colour body);

    // ---- harbour
    // Sea surface (x by z) at y = 0, for the kWater material.
    static void Water(MeshBuilder& b, const glm::vec2& size);
    // A plank pier along z on posts, deck `height` above the water.
    static void Pier(MeshBuilder& b, float length, float width, float height = 1.5f);
    // A gantry crane: legs, a boom of `reach` along z, a hanging hook block.
    static void Crane(MeshBuilder& b, float height, float reach);
    // A 12.2 × 2.6 × 2.6 shipping container along z.
    static void Container(MeshBuilder& b, Colour colour);
    // A cargo ship about `length` long along z (bow +z), floating on y = 0: dark hull with a waterline
    // stripe, a deck of containers, the bridge house at the stern and a funnel.
    static void Ship(MeshBuilder& b, float length, Colour hull, std::uint32_t seed);
    // A low far shore silhouette along x, for the horizon of harbour levels.
    static void FarShore(MeshBuilder& b, float length, float height, std::uint32_t seed);

    // ---- desert
    // A soft dune (x by z) peaking at `height`, in sand colours.
    static void Dune(MeshBuilder& b, const glm::vec2& size, float height, std::uint32_t seed);
    // A faceted boulder about `size` across.
    static void Rock(MeshBuilder& b, float size, std::uint32_t seed);
    // A flat-roofed adobe house with a door on its front, roof beams and a parapet.
    static void AdobeHouse(MeshBuilder& b, const glm::vec2& footprint, int storeys, std::uint32_t seed);
    // A canyon wall of layered rock along x, `height` tall.
    static void CanyonWall(MeshBuilder& b, float length, float height, std::uint32_t seed);
    static void Palm(MeshBuilder& b, float height, std::uint32_t seed);
};

}  // namespace kit
