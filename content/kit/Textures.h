#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "content/kit/Colour.h"
#include "content/kit/Image.h"

namespace content {
class BuildContext;
}

namespace kit {

// Texture resources the kit writes (KitMaterials builder) and its materials use.
namespace textures {
// 512² atlas of 4 × 4 cells (CityCell): facades, roofs, roads, ground, desert and harbour surfaces.
inline constexpr std::string_view kCityAtlas = "Entities/Textures/Kit/City";
inline constexpr std::string_view kWater = "Entities/Textures/Kit/Water";
inline constexpr std::string_view kSkyCity = "Entities/Textures/Kit/SkyCity";
inline constexpr std::string_view kSkyHarbour = "Entities/Textures/Kit/SkyHarbour";
inline constexpr std::string_view kSkyDesert = "Entities/Textures/Kit/SkyDesert";
}  // namespace textures

// The cells of the city atlas. Surfaces are drawn light and neutral so vertex colours tint them (a
// wall's colour is its vertex colour); windows, markings and seams are drawn in the texture.
enum class CityCell {
    FacadeOffice,  // 4 bays × 4 storeys of tall windows
    FacadeFlats,   // 4 × 4 smaller windows with sills
    FacadeShops,   // a shop front storey at the bottom, 3 storeys of windows above
    FacadeLit,     // like FacadeOffice with some windows lit
    Roof,          // gravel with a parapet line
    Road,          // one lane each way: asphalt, centre dashes, edge lines (runs along v)
    Crossing,      // zebra crossing
    Pavement,      // paving slabs
    Grass,
    Sand,
    Dune,       // sand with wind ripples
    Rock,       // strata
    Adobe,      // plastered wall with a door at the bottom
    Warehouse,  // corrugated sheet
    Container,  // ribbed steel
    Planks,     // pier planks (run along v)
};
inline constexpr int kCityAtlasSize = 512;
inline constexpr int kCityCellSize = 128;
// Storeys and bays one facade cell shows.
inline constexpr int kFacadeCellStoreys = 4;
inline constexpr int kFacadeCellBays = 4;

// The cell's UV rectangle (u0, v0, u1, v1), v counted from the top of the picture, inset half a texel
// so that filtering never reads the neighbour cell.
glm::vec4 CityCellUV(CityCell cell);
// A part of a cell: `fraction` (x0, y0, x1, y1) in 0..1 of the cell, y from the top.
glm::vec4 CityCellUV(CityCell cell, const glm::vec4& fraction);

Image CityAtlasImage();
// Sea: deep to shore blue with foam flecks, 256², tiles seamlessly.
Image WaterImage();
// A vertical sky gradient, `top` at the top row and `horizon` at the bottom (64 × 256).
Image SkyImage(Colour top, Colour horizon);

// Writes every texture above under its path.
void WriteKitTextures(content::BuildContext& ctx);

}  // namespace kit
