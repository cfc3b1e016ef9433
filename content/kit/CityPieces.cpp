/*
 * Generates the scenery of the game's settings (city, harbour, desert) as geometry appended to a
 * caller's MeshBuilder. Pieces stand at the origin with y up, and where they have a front it looks
 * along +z. Textured surfaces take their coordinates from atlas cells, while the rest is pinned to
 * one plain spot and coloured per vertex. That pin, the colour and the UV scale are state of the
 * shared builder, so a piece that sets the pin or the scale resets it before it returns.
 * BuildingParts is the exception: it returns separate simple meshes that follow the same layout as
 * Building.
 */
#include "content/kit/CityPieces.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/kit/Body.h"
#include "engine/fx/Mesh.h"

namespace kit {

namespace {

constexpr float kPi = 3.14159265358979f;
namespace city = palette::city;

// Small fixed generator for variations: same seed, same piece.
class Rand {
public:
    // The generator below maps a zero state to zero for ever; the added constant gives seed 0 a
    // usable start.
    explicit Rand(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {}
    float Next() {
        // A xorshift step. The draws form one sequence, so adding, removing or reordering a draw
        // in a piece changes what its seed produces from there on.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The low 24 bits divided by 2^24 fit a float exactly and stay below 1.
        return static_cast<float>(m_state & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    // Gives 0 to n - 1 for n of at least 1: a draw of 0.7 with n = 3 gives 2.1, hence 2. The min
    // holds the upper bound however the product rounds.
    int Pick(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

private:
    std::uint32_t m_state;
};

// A plain box of one colour (plain atlas spot).
void PlainBox(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& size, Colour colour) {
    // The colour stays set after the call and the pinned UV is cleared. A caller that had pinned
    // its own UV must pin it again before drawing plain shapes directly.
    b.SetColour(colour);
    b.SetFixedUV(CityPieces::PlainUV());
    b.PushTranslate(centre);
    b.Box(size);
    b.Pop();
    b.ClearFixedUV();
}

void PlainCylinder(MeshBuilder& b, const glm::vec3& centre, float r0, float r1, float h, int seg,
                   Colour colour) {
    // Same contract as PlainBox: the new colour remains, the UV pin does not.
    b.SetColour(colour);
    b.SetFixedUV(CityPieces::PlainUV());
    b.PushTranslate(centre);
    b.Cylinder(r0, r1, h, seg);
    b.Pop();
    b.ClearFixedUV();
}

// A thin square bar for cables, struts and braces. AddLimb makes it slightly longer than the
// distance given and writes nothing when the two ends coincide.
void Beam(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius, Colour colour) {
    b.SetColour(colour);
    b.SetFixedUV(CityPieces::PlainUV());
    AddLimb(b, from, to, radius, radius, 4);
    b.ClearFixedUV();
}

// A flat horizontal face (polygon in x, z, counter-clockwise or not) facing up at y, mapped onto a cell.
void TopFace(MeshBuilder& b, const std::vector<glm::vec2>& poly, float y, CityCell cell) {
    // The polygon needs at least one point. Its bounding box is stretched over the whole cell, so
    // a roof shows the cell once whatever its size.
    glm::vec2 lo = poly[0], hi = poly[0];
    for (const auto& p : poly) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec4 r = CityCellUV(cell);
    const auto tris = TriangulatePolygon(poly);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        std::vector<glm::vec3> pts;
        std::vector<glm::vec2> uv;
        // Triangulation is counter-clockwise in (x, z), which faces -y: take it reversed.
        for (const int k : {0, 2, 1}) {
            const glm::vec2 p = poly[tris[t + static_cast<std::size_t>(k)]];
            pts.emplace_back(p.x, y, p.y);
            // The floor on the extent avoids a division by zero for a polygon with no width in one
            // direction.
            const glm::vec2 f = (p - lo) / glm::max(hi - lo, glm::vec2(1e-3f));
            uv.emplace_back(r.x + (r.z - r.x) * f.x, r.y + (r.w - r.y) * f.y);
        }
        b.AddPolygon(pts, uv);
    }
}

std::vector<glm::vec2> Rect(float hx, float hz, glm::vec2 c = {0, 0}) {
    // Counter-clockwise in (x, z).
    return {{c.x - hx, c.y - hz}, {c.x + hx, c.y - hz}, {c.x + hx, c.y + hz}, {c.x - hx, c.y + hz}};
}

// Walls of a prism (polygon counter-clockwise in x, z) from y0 up `storeys`, with a roof at the top.
void Prism(MeshBuilder& b, const std::vector<glm::vec2>& poly, float y0, int storeys, CityCell cell,
           Colour wall, bool roof = true) {
    b.SetColour(wall);
    for (std::size_t i = 0; i < poly.size(); ++i) {
        // The modulo joins the last corner to the first and closes the ring of walls.
        const glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        CityPieces::Facade(b, {p.x, y0, p.y}, {q.x, y0, q.y}, storeys, cell);
    }
    if (roof) {
        // Replaces the wall colour, so a caller that goes on drawing has to set its own again.
        b.SetColour(city::kRoof);
        TopFace(b, poly, y0 + static_cast<float>(storeys) * scale::kStorey, CityCell::Roof);
    }
}

// A parapet rim round a rectangular roof.
void Parapet(MeshBuilder& b, float hx, float hz, float y, glm::vec2 c, Colour colour) {
    const float t = 0.35f, h = 0.8f;
    // The rim stands inside the roof's edge. Two sides run the full width and the other two are
    // shortened by both thicknesses, so the corners do not overlap: half-sizes 5 and 4 give
    // lengths of 10 and 7.3.
    PlainBox(b, {c.x, y + h / 2, c.y + hz - t / 2}, {hx * 2, h, t}, colour);
    PlainBox(b, {c.x, y + h / 2, c.y - hz + t / 2}, {hx * 2, h, t}, colour);
    PlainBox(b, {c.x + hx - t / 2, y + h / 2, c.y}, {t, h, hz * 2 - 2 * t}, colour);
    PlainBox(b, {c.x - hx + t / 2, y + h / 2, c.y}, {t, h, hz * 2 - 2 * t}, colour);
}

void RoofClutter(MeshBuilder& b, float hx, float hz, float y, glm::vec2 c, Rand& r) {
    // One to three objects, with centres kept within 60% of the half-size so they stay clear of
    // the parapet on roofs of ordinary size. Boxes and tanks are raised by half their height to
    // stand on `y`.
    const int n = 1 + r.Pick(3);
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p(c.x + r.Range(-hx * 0.6f, hx * 0.6f), c.y + r.Range(-hz * 0.6f, hz * 0.6f));
        if (r.Next() < 0.5f)
            PlainBox(b, {p.x, y + 0.7f, p.y}, {r.Range(1.5f, 3.0f), 1.4f, r.Range(1.5f, 2.5f)},
                     city::kRoof.Scaled(1.3f));
        else
            PlainCylinder(b, {p.x, y + 1.2f, p.y}, 1.0f, 1.0f, 2.4f, 8, city::kPavement);
    }
}

// The centre is baked into the vertices, so parts of one building share its origin and need no
// offsets of their own.
std::shared_ptr<engine::Mesh> BoxPart(const glm::vec3& centre, const glm::vec3& size, Colour colour) {
    MeshBuilder b;
    b.SetColour(colour);
    b.PushTranslate(centre);
    b.Box(size);
    b.Pop();
    return b.Build("part");
}

}  // namespace

glm::vec2 CityPieces::PlainUV() {
    // Averaging the corners of a small window in the middle of the sand cell gives the cell's
    // centre, well away from neighbouring cells.
    const glm::vec4 r = CityCellUV(CityCell::Sand, {0.45f, 0.45f, 0.55f, 0.55f});
    return {(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
}

// Covers a wall with copies of a facade cell in the builder's current colour. The wall is divided
// into bays and storeys, then written in blocks of up to one cell each, with the last block of a
// row or column cut to what is left.
void CityPieces::Facade(MeshBuilder& b, const glm::vec3& a, const glm::vec3& c, int storeys, CityCell cell) {
    const glm::vec3 along = c - a;
    const float length = glm::length(along);
    if (length < 1e-3f || storeys <= 0) return;
    // Bays are about as wide as a storey is high and are stretched to fill the wall exactly: a
    // wall 2.4 storeys long gets 2 bays, each 1.2 storeys wide.
    const int bays = std::max(1, static_cast<int>(std::lround(length / scale::kStorey)));
    const glm::vec3 up(0, scale::kStorey, 0);
    const glm::vec3 bay = along / static_cast<float>(bays);
    // A pin left by an earlier piece would collapse the facade to a single texel.
    b.ClearFixedUV();
    for (int s0 = 0; s0 < storeys; s0 += kFacadeCellStoreys) {
        const int ns = std::min(kFacadeCellStoreys, storeys - s0);
        for (int b0 = 0; b0 < bays; b0 += kFacadeCellBays) {
            const int nb = std::min(kFacadeCellBays, bays - b0);
            const glm::vec3 p0 = a + bay * static_cast<float>(b0) + up * static_cast<float>(s0);
            // The block's far edge is computed from whole bays, so neighbouring blocks meet
            // without a gap.
            const glm::vec3 p1 = p0 + bay * static_cast<float>(nb);
            const glm::vec3 top = up * static_cast<float>(ns);
            // The bottom storeys of the cell when fewer are left (shop fronts stay at street level).
            const float f0 = 1.0f - static_cast<float>(ns) / kFacadeCellStoreys;
            // A cut block takes only its share of the cell, so windows keep their size. With half
            // a cell of storeys left, f0 is 0.5 and the lower half is used.
            const glm::vec4 uv = CityCellUV(cell, {0.0f, f0, static_cast<float>(nb) / kFacadeCellBays, 1.0f});
            b.AddQuadUV(p0, p1, p1 + top, p0 + top, uv);
        }
    }
}

// The building is centred on the origin in x and z and rises from y = 0. Changes to the split of
// storeys or footprint here must be repeated in BuildingParts, which works out the same numbers
// again.
void CityPieces::Building(MeshBuilder& b, const BuildingPlan& plan) {
    Rand r(plan.seed);
    const float hx = plan.footprint.x * 0.5f, hz = plan.footprint.y * 0.5f;
    const int storeys = std::max(1, plan.storeys);
    const float H = static_cast<float>(storeys) * scale::kStorey;
    const Colour trim = plan.wall.Scaled(0.85f);
    switch (plan.shape) {
        case BuildingShape::Block:
            Prism(b, Rect(hx, hz), 0, storeys, plan.facade, plan.wall);
            Parapet(b, hx, hz, H, {0, 0}, trim);
            RoofClutter(b, hx, hz, H, {0, 0}, r);
            break;
        case BuildingShape::Tower: {
            // A sixth of the storeys form the narrower crown, with a minimum of one: 20 storeys
            // give 17 below and 3 above.
            const int crown = std::max(1, storeys / 6);
            Prism(b, Rect(hx, hz), 0, storeys - crown, plan.facade, plan.wall);
            const float y = static_cast<float>(storeys - crown) * scale::kStorey;
            Prism(b, Rect(hx * 0.75f, hz * 0.75f), y, crown, CityCell::FacadeLit, plan.wall.Scaled(0.92f));
            // This parapet rims the ledge at the foot of the crown, not the top of the tower. The
            // mast is centred 3 above the roof and 6 long, so it starts at roof level.
            Parapet(b, hx, hz, y, {0, 0}, trim);
            PlainCylinder(b, {0, H + 3.0f, 0}, 0.25f, 0.1f, 6.0f, 6, city::kRoof);
            break;
        }
        case BuildingShape::Stepped: {
            const int tiers = 3;
            int done = 0;
            for (int t = 0; t < tiers; ++t) {
                // Tiers take a half, a third and the remainder, and the last one absorbs the
                // rounding: 12 storeys give 6, 4 and 2, while 7 give 3, 2 and 2. Very low
                // buildings run out of storeys early and leave the loop with fewer tiers.
                const int n = t == tiers - 1 ? storeys - done : std::max(1, storeys * (tiers - t) / 6);
                if (n <= 0) break;
                const float k = 1.0f - 0.2f * static_cast<float>(t);
                Prism(b, Rect(hx * k, hz * k), static_cast<float>(done) * scale::kStorey, n, plan.facade,
                      plan.wall);
                done += n;
                if (done >= storeys) break;
            }
            // The third tier is 0.6 of the footprint, which this rim matches.
            Parapet(b, hx * 0.6f, hz * 0.6f, H, {0, 0}, trim);
            break;
        }
        case BuildingShape::LShape: {
            // The long wing along x at the back, the short wing forward on the left.
            const float depth = hz;  // each wing is half the footprint deep / wide
            // This wing fills the back half, from -hz to 0 in z, across the full width.
            Prism(b, Rect(hx, depth * 0.5f, {0, -hz + depth * 0.5f}), 0, storeys, plan.facade, plan.wall);
            const int low = std::max(1, storeys * 2 / 3);
            // The short wing fills the front left quarter at two thirds of the height, so 9
            // storeys give 6. The factor 0.999 draws its outer side in to 0.9995 of `hx`, just off
            // the long wing's end wall.
            Prism(b, Rect(hx * 0.5f * 0.999f, (hz * 2 - depth) * 0.5f, {-hx * 0.5f, depth * 0.5f}), 0, low,
                  plan.facade, plan.wall.Scaled(0.95f));
            Parapet(b, hx, depth * 0.5f, H, {0, -hz + depth * 0.5f}, trim);
            RoofClutter(b, hx, depth * 0.5f, H, {0, -hz + depth * 0.5f}, r);
            break;
        }
        case BuildingShape::Round: {
            std::vector<glm::vec2> poly;
            for (int i = 0; i < 12; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / 12.0f;
                // Twelve corners on an ellipse, so an oblong footprint gives an oval building.
                // They run counter-clockwise in (x, z), the order Prism asks for.
                poly.emplace_back(hx * std::cos(a), hz * std::sin(a));
            }
            Prism(b, poly, 0, storeys, plan.facade, plan.wall);
            PlainCylinder(b, {0, H + 0.5f, 0}, hx * 0.95f, hx * 0.7f, 1.0f, 12, trim);
            break;
        }
        case BuildingShape::Warehouse: {
            const float wallH = std::max(1, storeys) * scale::kStorey;
            b.SetColour(plan.wall);
            // Only the first pair spells out its type; the braces after it convert to that type.
            // One whole cell is stretched over a wall, whatever its length.
            for (const auto& [p, q] : {std::pair<glm::vec2, glm::vec2>{{-hx, -hz}, {hx, -hz}},
                                       {{hx, -hz}, {hx, hz}},
                                       {{hx, hz}, {-hx, hz}},
                                       {{-hx, hz}, {-hx, -hz}}}) {
                const glm::vec4 uv = CityCellUV(CityCell::Warehouse);
                const glm::vec3 a(p.x, 0, p.y), c(q.x, 0, q.y), up(0, wallH, 0);
                b.AddQuadUV(a, c, c + up, a + up, uv);
            }
            // Pitched roof along z with gables.
            const float ridge = wallH + hx * 0.35f;
            // Roof and gables are pinned to the plain spot, unlike the walls. The pin has to be
            // released afterwards for whatever is drawn next.
            b.SetColour(city::kRoof);
            b.SetFixedUV(PlainUV());
            b.AddQuad({-hx, wallH, hz}, {0, ridge, hz}, {0, ridge, -hz}, {-hx, wallH, -hz});
            b.AddQuad({0, ridge, hz}, {hx, wallH, hz}, {hx, wallH, -hz}, {0, ridge, -hz});
            b.SetColour(plan.wall);
            b.AddTriangle({hx, wallH, hz}, {0, ridge, hz}, {-hx, wallH, hz});
            b.AddTriangle({-hx, wallH, -hz}, {0, ridge, -hz}, {hx, wallH, -hz});
            b.ClearFixedUV();
            // Big door on the front.
            PlainBox(b, {0, wallH * 0.35f, hz + 0.05f}, {hx * 0.8f, wallH * 0.7f, 0.1f},
                     city::kWindow.Scaled(0.8f));
            break;
        }
    }
}

// Simple solids that follow Building's outline without facades, parapets or roof clutter, one mesh
// per block of the shape. They are coloured but carry no atlas coordinates.
std::vector<std::shared_ptr<engine::Mesh>> CityPieces::BuildingParts(const BuildingPlan& plan) {
    const float hx = plan.footprint.x * 0.5f, hz = plan.footprint.y * 0.5f;
    const int storeys = std::max(1, plan.storeys);
    const float H = static_cast<float>(storeys) * scale::kStorey;
    std::vector<std::shared_ptr<engine::Mesh>> parts;
    switch (plan.shape) {
        case BuildingShape::Tower: {
            // Same split as in Building. The crown's width of 1.5 `hx` equals the 0.75 half-size
            // used there.
            const int crown = std::max(1, storeys / 6);
            const float y = static_cast<float>(storeys - crown) * scale::kStorey;
            parts.push_back(BoxPart({0, y / 2, 0}, {hx * 2, y, hz * 2}, plan.wall));
            parts.push_back(BoxPart({0, (y + H) / 2, 0}, {hx * 1.5f, H - y, hz * 1.5f}, plan.wall));
            break;
        }
        case BuildingShape::Stepped: {
            int done = 0;
            for (int t = 0; t < 3 && done < storeys; ++t) {
                // The same tier rule as in Building, with the loop condition ending it once the
                // storeys are used up.
                const int n = t == 2 ? storeys - done : std::max(1, storeys * (3 - t) / 6);
                const float k = 1.0f - 0.2f * static_cast<float>(t);
                const float y0 = static_cast<float>(done) * scale::kStorey,
                            h = static_cast<float>(n) * scale::kStorey;
                parts.push_back(BoxPart({0, y0 + h / 2, 0}, {hx * 2 * k, h, hz * 2 * k}, plan.wall));
                done += n;
            }
            break;
        }
        case BuildingShape::LShape: {
            const float depth = hz;
            parts.push_back(BoxPart({0, H / 2, -hz + depth * 0.5f}, {hx * 2, H, depth}, plan.wall));
            const float low = static_cast<float>(std::max(1, storeys * 2 / 3)) * scale::kStorey;
            // Width and depth repeat Building's short wing, including the 0.999.
            parts.push_back(
                BoxPart({-hx * 0.5f, low / 2, depth * 0.5f}, {hx * 0.999f, low, hz * 2 - depth}, plan.wall));
            break;
        }
        case BuildingShape::Round: {
            MeshBuilder b;
            b.SetColour(plan.wall);
            // The lathe makes a circle of radius `hx`, and the z scale turns it into the
            // footprint's ellipse. The floor on `hx` avoids a division by zero.
            b.PushTRS({0, H / 2, 0}, {0, 0, 0}, {1, 1, hz / std::max(hx, 1e-3f)});
            b.Lathe({{hx, -H / 2}, {hx, H / 2}}, 12);
            b.Pop();
            parts.push_back(b.Build("part"));
            break;
        }
        default:
            // Block and Warehouse land here. For a warehouse the box stops at the top of the
            // walls, without the pitched roof.
            parts.push_back(BoxPart({0, H / 2, 0}, {hx * 2, H, hz * 2}, plan.wall));
            break;
    }
    return parts;
}

// The street runs along z, centred on the origin, with the road surface at y = 0 and two lanes
// wide.
void CityPieces::Street(MeshBuilder& b, float length, bool pavements) {
    const float road = scale::kLaneWidth * 2;
    const float hl = length * 0.5f;
    b.SetColour(palette::ui::kWhite);
    // Road tiles along z, one per road width, so the dashes keep their proportions.
    const int tiles = std::max(1, static_cast<int>(std::lround(length / road)));
    // The tile count is rounded and the tiles are stretched to fit: a street 3.4 road widths long
    // gets 3 tiles, each about 1.13 road widths.
    const float step = length / static_cast<float>(tiles);
    const glm::vec4 uv = CityCellUV(CityCell::Road);
    for (int i = 0; i < tiles; ++i) {
        const float z0 = -hl + step * static_cast<float>(i), z1 = z0 + step;
        // Facing up: seen from above, "bottom" is -z, right is +x... the quad is wound to face +y.
        b.AddPolygon({{-road / 2, 0, z0}, {-road / 2, 0, z1}, {road / 2, 0, z1}, {road / 2, 0, z0}},
                     {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}});
    }
    if (!pavements) return;
    const float w = scale::kPavementWidth, kerb = 0.15f;
    for (const float side : {-1.0f, 1.0f}) {
        // `x0` is the edge at the road and `x1` the outer edge, mirrored for the left side.
        const float x0 = side * road / 2, x1 = side * (road / 2 + w);
        b.SetColour(city::kPavement);
        const glm::vec4 pv = CityCellUV(CityCell::Pavement);
        for (int i = 0; i < tiles; ++i) {
            const float z0 = -hl + step * static_cast<float>(i), z1 = z0 + step;
            std::vector<glm::vec3> top = {{x0, kerb, z0}, {x0, kerb, z1}, {x1, kerb, z1}, {x1, kerb, z0}};
            std::vector<glm::vec2> tuv = {{pv.x, pv.w}, {pv.x, pv.y}, {pv.z, pv.y}, {pv.z, pv.w}};
            if (side < 0) {
                // Mirroring x turns the winding over, which would make the left pavement face
                // down. Corners and texture coordinates are reversed together so that they still
                // match.
                std::reverse(top.begin(), top.end());
                std::reverse(tuv.begin(), tuv.end());
            }
            b.AddPolygon(top, tuv);
        }
        // The kerb face toward the road.
        b.SetFixedUV(PlainUV());
        b.SetColour(city::kPavement.Scaled(0.85f));
        if (side > 0)
            b.AddQuad({x0, 0, -hl}, {x0, 0, hl}, {x0, kerb, hl}, {x0, kerb, -hl});
        else
            b.AddQuad({x0, 0, hl}, {x0, 0, -hl}, {x0, kerb, -hl}, {x0, kerb, hl});
        // Released inside the loop, because the other side's paving needs its own texture
        // coordinates again.
        b.ClearFixedUV();
    }
}

void CityPieces::Crossing(MeshBuilder& b, float width) {
    const glm::vec4 uv = CityCellUV(CityCell::Crossing);
    // Lies 0.02 above the road so the two surfaces do not flicker through each other, and covers 4
    // along the street.
    const float hw = width * 0.5f, d = 2.0f, y = 0.02f;
    b.SetColour(palette::ui::kWhite);
    b.AddPolygon({{-hw, y, -d}, {-hw, y, d}, {hw, y, d}, {hw, y, -d}},
                 {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}});
}

void CityPieces::Ground(MeshBuilder& b, const glm::vec2& size, CityCell cell, Colour tint, float tile) {
    const glm::vec4 uv = CityCellUV(cell);
    // `tile` is a target size and must be above zero. Each axis is rounded by itself: 100 units at
    // a tile of 16 give 6 tiles of about 16.7.
    const int nx = std::max(1, static_cast<int>(std::lround(size.x / tile)));
    const int nz = std::max(1, static_cast<int>(std::lround(size.y / tile)));
    const float sx = size.x / static_cast<float>(nx), sz = size.y / static_cast<float>(nz);
    b.SetColour(tint);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            const float x0 = -size.x / 2 + sx * static_cast<float>(i),
                        z0 = -size.y / 2 + sz * static_cast<float>(k);
            b.AddPolygon({{x0, 0, z0}, {x0, 0, z0 + sz}, {x0 + sx, 0, z0 + sz}, {x0 + sx, 0, z0}},
                         {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}});
        }
}

void CityPieces::Tree(MeshBuilder& b, float height, std::uint32_t seed) {
    Rand r(seed);
    PlainCylinder(b, {0, height * 0.2f, 0}, height * 0.05f, height * 0.04f, height * 0.4f, 5,
                  palette::desert::kDoor);
    // The colour is drawn before the rotation, and swapping them would change existing trees.
    // Turning by up to 60 degrees is enough, since a six-sided crown looks the same again after
    // that.
    b.SetColour(r.Next() < 0.5f ? city::kTreeLight : city::kTreeDark);
    b.SetFixedUV(PlainUV());
    // The crown spans about 0.275 to 0.965 of the height and so swallows the trunk's top at 0.4.
    b.PushTRS({0, height * 0.62f, 0}, {0, r.Range(0, 60), 0}, {1, 1.15f, 1});
    b.Sphere(height * 0.3f, 6, 4);
    b.Pop();
    b.ClearFixedUV();
}

// `height` is the level of the deck above y = 0. `width` sizes the deck, rails and pylons, while
// the road on it keeps the two-lane width that Street gives it.
void CityPieces::Bridge(MeshBuilder& b, float length, float width, float height) {
    const float hl = length / 2, hw = width / 2;
    const Colour steel = city::kWallBlueGrey.Scaled(0.8f);
    // Deck with its road on top.
    PlainBox(b, {0, height - 0.6f, 0}, {width + 1.0f, 1.2f, length}, city::kPavement.Scaled(0.9f));
    // Street builds at y = 0, so it is lifted to the deck, with 0.01 to spare to keep it from
    // coinciding with the deck's top.
    b.Push(glm::translate(glm::mat4(1.0f), {0, height + 0.01f, 0}));
    Street(b, length, false);
    b.Pop();
    // Two pylons, each a portal of two legs and a beam, and the cables down to the deck.
    for (const float z : {-hl * 0.5f, hl * 0.5f}) {
        // The legs stand just outside the road width and reach from the ground to 1.8 times the
        // deck height. The cross-beam of width + 2.8 ends flush with their outer faces.
        for (const float x : {-hw - 0.8f, hw + 0.8f}) {
            PlainBox(b, {x, height * 0.9f, z}, {1.2f, height * 1.8f, 1.6f}, steel);
            for (const float dz : {-1.0f, 1.0f})
                Beam(b, {x, height * 1.7f, z}, {x, height + 0.5f, z + dz * hl * 0.45f}, 0.12f, steel);
        }
        PlainBox(b, {0, height * 1.75f, z}, {width + 2.8f, 1.0f, 1.2f}, steel);
    }
    // Rails.
    for (const float x : {-hw - 0.3f, hw + 0.3f})
        PlainBox(b, {x, height + 0.5f, 0}, {0.2f, 1.0f, length}, steel.Scaled(1.1f));
}

void CityPieces::WaterTower(MeshBuilder& b, float height) {
    const float tankH = height * 0.3f, r = height * 0.18f;
    // The leg height is what remains after tank and cone, so the tip ends at `height`. For 10 that
    // means legs to 6.1, the tank to 9.1 and the cone to 10.
    const float legTop = height - tankH - r * 0.5f;
    const Colour wood = palette::harbour::kPlanks;
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4 + kPi / 2 * static_cast<float>(i);
        // Feet stand at 1.25 tank radii and tops at 0.8, so the legs lean inwards and end under
        // the tank.
        const glm::vec3 foot(r * 1.25f * std::cos(a), 0, r * 1.25f * std::sin(a));
        const glm::vec3 top(r * 0.8f * std::cos(a), legTop, r * 0.8f * std::sin(a));
        Beam(b, foot, top, height * 0.02f, city::kRoof);
    }
    PlainCylinder(b, {0, legTop * 0.55f, 0}, r * 1.05f, r * 1.05f, 0.25f, 8, city::kRoof);
    PlainCylinder(b, {0, legTop + tankH / 2, 0}, r, r, tankH, 12, wood);
    b.SetColour(city::kRoof);
    b.SetFixedUV(PlainUV());
    b.PushTranslate({0, legTop + tankH + r * 0.25f, 0});
    b.Cone(r * 1.08f, r * 0.5f, 12);
    b.Pop();
    b.ClearFixedUV();
}

void CityPieces::Car(MeshBuilder& b, Colour body) {
    const float L = scale::kCarLength, W = scale::kCarWidth, H = scale::kCarHeight;
    b.SetFixedUV(PlainUV());
    b.SetColour(body);
    b.PushTranslate({0, 0.3f + H * 0.22f, 0});
    b.BevelledBox({W, H * 0.44f, L}, 0.12f);
    b.Pop();
    // Cabin with its glass.
    b.SetColour(city::kWindow);
    // The cabin sits slightly towards -z, which leaves a longer bonnet and makes +z the front.
    b.PushTranslate({0, 0.3f + H * 0.44f + H * 0.2f, -L * 0.05f});
    b.BevelledBox({W * 0.86f, H * 0.4f, L * 0.5f}, 0.12f);
    b.Pop();
    b.SetColour(body.Scaled(1.1f));
    b.PushTranslate({0, 0.3f + H * 0.44f + H * 0.41f, -L * 0.05f});
    b.Box({W * 0.8f, 0.04f, L * 0.44f});
    b.Pop();
    for (const float x : {-W / 2 + 0.05f, W / 2 - 0.05f})
        for (const float z : {-L * 0.32f, L * 0.32f}) {
            b.SetColour(palette::ui::kTextOutline);
            // Turned 90 degrees about z, so the cylinder's axis lies across the car. The centre
            // height equals the radius, which puts the wheel on the ground.
            b.PushTRS({x, 0.33f, z}, {0, 0, 90});
            b.Cylinder(0.33f, 0.25f, 8);
            b.Pop();
        }
    b.ClearFixedUV();
}

void CityPieces::Bus(MeshBuilder& b, Colour body) {
    const float L = scale::kBusLength, W = scale::kBusWidth, H = scale::kBusHeight;
    b.SetFixedUV(PlainUV());
    b.SetColour(body);
    b.PushTranslate({0, 0.35f + (H - 0.35f) / 2, 0});
    b.BevelledBox({W, H - 0.35f, L}, 0.15f);
    b.Pop();
    b.SetColour(city::kWindow);
    // The panes are centred 0.01 outside the body and are 0.04 thick, so they stand 0.03 proud of
    // it and do not fight with its surface.
    for (const float x : {-W / 2 - 0.01f, W / 2 + 0.01f}) {
        b.PushTranslate({x, H * 0.68f, 0});
        b.Box({0.04f, H * 0.3f, L * 0.85f});
        b.Pop();
    }
    // The windscreen marks +z as the front.
    b.PushTranslate({0, H * 0.62f, L / 2 + 0.01f});
    b.Box({W * 0.85f, H * 0.4f, 0.04f});
    b.Pop();
    for (const float x : {-W / 2 + 0.1f, W / 2 - 0.1f})
        for (const float z : {-L * 0.32f, L * 0.3f}) {
            b.SetColour(palette::ui::kTextOutline);
            b.PushTRS({x, 0.45f, z}, {0, 0, 90});
            b.Cylinder(0.45f, 0.3f, 8);
            b.Pop();
        }
    b.ClearFixedUV();
}

void CityPieces::Kiosk(MeshBuilder& b, Colour awning) {
    PlainBox(b, {0, 1.1f, 0}, {2.4f, 2.2f, 1.8f}, city::kWallCream);
    PlainBox(b, {0, 1.3f, 0.91f}, {1.8f, 0.9f, 0.04f}, city::kWindow);
    b.SetColour(awning);
    b.SetFixedUV(PlainUV());
    // The awning falls from 2.3 at the wall to 2.0 at its outer edge. The second quad has the
    // opposite winding, so the thin cloth is also visible from below.
    b.AddQuad({1.4f, 2.3f, 0.9f}, {-1.4f, 2.3f, 0.9f}, {-1.4f, 2.0f, 1.6f}, {1.4f, 2.0f, 1.6f});
    b.AddQuad({1.4f, 2.0f, 1.6f}, {-1.4f, 2.0f, 1.6f}, {-1.4f, 2.3f, 0.9f}, {1.4f, 2.3f, 0.9f});
    b.ClearFixedUV();
    PlainBox(b, {0, 2.35f, 0}, {2.6f, 0.2f, 2.0f}, awning.Scaled(0.85f));
}

void CityPieces::Lamp(MeshBuilder& b) {
    PlainCylinder(b, {0, 2.5f, 0}, 0.1f, 0.07f, 5.0f, 6, city::kRoof);
    // The arm reaches out along +z, so the placement has to turn the lamp towards the road.
    Beam(b, {0, 4.9f, 0}, {0, 5.0f, 0.9f}, 0.06f, city::kRoof);
    PlainBox(b, {0, 4.9f, 1.0f}, {0.35f, 0.18f, 0.5f}, city::kWindowLit);
}

void CityPieces::Helicopter(MeshBuilder& b, Colour body) {
    b.SetFixedUV(PlainUV());
    // Cabin: a rounded egg 5 long, then the boom to the tail at -z.
    b.SetColour(body);
    // The capsule is laid along z by the rotation. The scale acts before that rotation, so the
    // 0.85 flattens the cabin's height, not its length.
    b.PushTRS({0, 2.0f, 1.8f}, {90, 0, 0}, {1.0f, 1.0f, 0.85f});
    b.Capsule(1.35f, 5.4f, 10, 3);
    b.Pop();
    b.SetColour(city::kWindow);
    b.PushTRS({0, 2.35f, 3.6f}, {20, 0, 0});
    b.BevelledBox({2.0f, 1.1f, 1.6f}, 0.25f);
    b.Pop();
    b.SetColour(palette::ui::kWhite);
    b.PushTranslate({0, 1.75f, 1.6f});
    b.Box({2.62f, 0.35f, 3.0f});  // the stripe that reads from afar
    b.Pop();
    b.SetColour(body);
    // AddLimb is called directly here and for the skids because Beam would clear the UV pin that
    // the rest of the machine relies on.
    AddLimb(b, {0, 2.4f, -0.6f}, {0, 2.7f, -5.6f}, 0.45f, 0.22f, 6);
    b.PushTranslate({0, 3.4f, -5.6f});
    b.BevelledBox({0.18f, 1.8f, 1.1f}, 0.05f);
    b.Pop();
    b.SetColour(palette::ui::kTextOutline);
    b.PushTranslate({0, 3.55f, 1.6f});
    b.Cylinder(0.25f, 0.6f, 6);
    b.Pop();
    for (int i = 0; i < 4; ++i) {
        // The rotation is pushed first and the offset second, so a blade is moved out from the hub
        // and then swung round it. A blade runs from the centre to 6, and the two pushes need two
        // pops.
        b.PushTRS({0, 3.9f, 1.6f}, {0, 45.0f + 90.0f * static_cast<float>(i), 0});
        b.PushTranslate({0, 0, 3.0f});
        b.Box({0.45f, 0.06f, 6.0f});
        b.Pop();
        b.Pop();
    }
    // Skids.
    for (const float x : {-1.1f, 1.1f}) {
        AddLimb(b, {x, 0.15f, -0.8f}, {x, 0.15f, 3.6f}, 0.09f, 0.09f, 4);
        // Struts rise from the skid and lean in to 0.6 of its distance from the middle, where they
        // meet the cabin.
        AddLimb(b, {x, 0.15f, 0.2f}, {x * 0.6f, 1.0f, 0.4f}, 0.06f, 0.06f, 4);
        AddLimb(b, {x, 0.15f, 2.6f}, {x * 0.6f, 1.0f, 2.6f}, 0.06f, 0.06f, 4);
    }
    b.ClearFixedUV();
}

void CityPieces::Plane(MeshBuilder& b, Colour body) {
    b.SetFixedUV(PlainUV());
    b.SetColour(body);
    b.PushTRS({0, 2.0f, 0}, {90, 0, 0});
    // The profile lists radius against position along the axis, and the rotation lays that axis
    // along z. Radius 0 at both ends closes the fuselage, with the tail at -7 and the nose at 6.6.
    b.Lathe({{0.0f, -7.0f}, {0.35f, -6.0f}, {0.9f, -2.0f}, {1.0f, 2.5f}, {0.7f, 5.5f}, {0.0f, 6.6f}}, 10);
    b.Pop();
    b.SetColour(palette::ui::kWhite);
    b.PushTranslate({0, 2.0f, 0.8f});
    b.BevelledBox({12.0f, 0.22f, 1.8f}, 0.08f);
    b.Pop();
    b.SetColour(body);
    b.PushTranslate({0, 2.2f, -6.0f});
    b.BevelledBox({4.0f, 0.15f, 1.0f}, 0.05f);
    b.Pop();
    b.PushTranslate({0, 3.1f, -6.1f});
    b.BevelledBox({0.15f, 1.8f, 1.1f}, 0.05f);
    b.Pop();
    b.SetColour(city::kWindow);
    b.PushTranslate({0, 2.85f, 2.6f});
    b.BevelledBox({1.1f, 0.6f, 1.6f}, 0.2f);
    b.Pop();
    b.SetColour(palette::ui::kTextOutline);
    // The propeller is a flat bar placed 0.1 ahead of the nose.
    b.PushTranslate({0, 2.0f, 6.7f});
    b.Box({3.0f, 0.25f, 0.08f});
    b.Pop();
    b.ClearFixedUV();
}

void CityPieces::Water(MeshBuilder& b, const glm::vec2& size) {
    b.SetColour(palette::ui::kWhite);
    // Texture coordinates follow position at this scale, so the pattern's size does not depend on
    // the size of the water. The scale is put back to 1 below because it would otherwise carry
    // over to the next piece.
    b.SetUVScale(1.0f / 40.0f);
    b.AddPolygon({{-size.x / 2, 0, -size.y / 2},
                  {-size.x / 2, 0, size.y / 2},
                  {size.x / 2, 0, size.y / 2},
                  {size.x / 2, 0, -size.y / 2}});
    b.SetUVScale(1.0f);
}

void CityPieces::Pier(MeshBuilder& b, float length, float width, float height) {
    const float hl = length / 2, hw = width / 2;
    b.SetColour(palette::harbour::kPlanks);
    const glm::vec4 uv = CityCellUV(CityCell::Planks);
    // One tile per pier width keeps the plank texture close to square.
    const int tiles = std::max(1, static_cast<int>(std::lround(length / width)));
    const float step = length / static_cast<float>(tiles);
    for (int i = 0; i < tiles; ++i) {
        const float z0 = -hl + step * static_cast<float>(i);
        b.AddPolygon({{-hw, height, z0}, {-hw, height, z0 + step}, {hw, height, z0 + step}, {hw, height, z0}},
                     {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}});
    }
    // The slab's top lies 0.01 under the textured planks, so the two do not coincide.
    PlainBox(b, {0, height - 0.2f, 0}, {width, 0.38f, length}, palette::harbour::kPlanks.Scaled(0.8f));
    // Rows of piles every 4 units, starting 1 from the end: a pier 10 long gets them at -4, 0 and
    // 4. They reach from 0.5 below the base up to the deck.
    for (float z = -hl + 1.0f; z <= hl; z += 4.0f)
        for (const float x : {-hw + 0.3f, hw - 0.3f})
            PlainCylinder(b, {x, (height - 0.5f) / 2, z}, 0.25f, 0.25f, height + 0.5f, 6,
                          palette::harbour::kPlanks.Scaled(0.7f));
    for (const float x : {-hw + 0.1f, hw - 0.1f})
        PlainBox(b, {x, height + 0.5f, 0}, {0.12f, 0.1f, length}, palette::harbour::kPlanks.Scaled(0.9f));
}

void CityPieces::Crane(MeshBuilder& b, float height, float reach) {
    const Colour c = palette::harbour::kCrane;
    const float span = 8.0f;
    for (const float x : {-span / 2, span / 2}) {
        for (const float z : {-3.0f, 3.0f})
            PlainBox(b, {x, height / 2, z}, {0.8f, height, 0.8f}, c);
        PlainBox(b, {x, 0.6f, 0}, {1.2f, 1.2f, 8.0f}, c.Scaled(0.8f));
        Beam(b, {x, 1.5f, -3.0f}, {x, height - 1.0f, 3.0f}, 0.15f, c);
    }
    // The boom spans from half the reach behind the legs to the full reach in front, resting on
    // the legs' tops.
    PlainBox(b, {0, height + 0.6f, reach * 0.25f}, {span + 1.0f, 1.2f, reach * 1.5f}, c);
    // Its underside meets the boom's top at 1.2 above the legs, on the short end opposite the
    // load.
    PlainBox(b, {0, height + 2.2f, -reach * 0.4f}, {3.0f, 2.0f, 3.0f}, city::kWallCream);  // machine house
    Beam(b, {0, height + 0.6f, reach * 0.95f}, {0, height * 0.55f, reach * 0.95f}, 0.05f, city::kRoof);
    PlainBox(b, {0, height * 0.55f - 0.5f, reach * 0.95f}, {2.6f, 0.8f, 1.2f}, city::kRoof);
}

void CityPieces::Container(MeshBuilder& b, Colour colour) {
    b.SetColour(colour);
    const glm::vec4 uv = CityCellUV(CityCell::Container);
    const float hx = 1.3f, hz = 6.1f, h = 2.6f;
    // The four sides share one full cell, which is squeezed on the short ends. No floor is
    // written, so the underside is open.
    for (const auto& [p, q] : {std::pair<glm::vec2, glm::vec2>{{-hx, -hz}, {hx, -hz}},
                               {{hx, -hz}, {hx, hz}},
                               {{hx, hz}, {-hx, hz}},
                               {{-hx, hz}, {-hx, -hz}}}) {
        const glm::vec3 a(p.x, 0, p.y), c(q.x, 0, q.y), up(0, h, 0);
        b.AddQuadUV(a, c, c + up, a + up, uv);
    }
    b.SetColour(colour.Scaled(0.9f));
    b.SetFixedUV(PlainUV());
    b.AddQuad({-hx, h, -hz}, {-hx, h, hz}, {hx, h, hz}, {hx, h, -hz});
    b.ClearFixedUV();
}

// y = 0 is the waterline and the bow points along +z. Width and hull height are fixed fractions of
// the length, whereas containers keep their real size and vary in number.
void CityPieces::Ship(MeshBuilder& b, float length, Colour hull, std::uint32_t seed) {
    Rand r(seed);
    const float L = length, W = length * 0.16f, H = length * 0.09f;
    // The hull: a prism pointed at the bow, standing from below the waterline up to the deck.
    const std::vector<glm::vec2> plan = {{-W / 2, -L / 2}, {W / 2, -L / 2}, {W / 2, L * 0.3f}, {0, L / 2},
                                         {-W / 2, L * 0.3f}};
    b.SetFixedUV(PlainUV());
    b.SetColour(hull);
    b.Extrude(plan, -H * 0.3f, H);
    // The waterline band, a little proud of the hull.
    b.SetColour(palette::harbour::kContainerRed.Scaled(0.8f));
    // Scaled up slightly so the band stands outside the hull instead of sharing its surface. It
    // covers the hull from its bottom up to 0.18 of the deck height.
    b.PushTRS({0, 0, 0}, {0, 0, 0}, {1.02f, 1.0f, 1.005f});
    b.Extrude(plan, -H * 0.3f, H * 0.18f);
    b.Pop();
    // Containers on deck in rows of the harbour's colours.
    const int rows = std::max(2, static_cast<int>(L * 0.5f / 6.5f));
    for (int i = 0; i < rows; ++i)
        for (const float x : {-W * 0.25f, W * 0.25f}) {
            // One or two containers to a stack. Boxes are 2.5 high at a spacing of 2.6, which
            // leaves a thin gap between layers. The colour draw needs at least four entries in the
            // container palette.
            const int high = 1 + r.Pick(2);
            for (int k = 0; k < high; ++k)
                PlainBox(b, {x, H + 1.3f + 2.6f * static_cast<float>(k), -L * 0.15f + 6.5f * static_cast<float>(i)},
                         {W * 0.45f, 2.5f, 6.0f}, palette::harbour::kContainers[r.Pick(4)]);
        }
    // The bridge house at the stern, its windows, and the funnel.
    PlainBox(b, {0, H + H * 0.9f, -L * 0.38f}, {W * 0.85f, H * 1.8f, L * 0.12f}, palette::ui::kWhite);
    PlainBox(b, {0, H + H * 1.55f, -L * 0.38f + L * 0.061f}, {W * 0.7f, H * 0.3f, 0.1f}, city::kWindow);
    PlainCylinder(b, {0, H * 3.0f, -L * 0.45f}, W * 0.14f, W * 0.12f, H * 1.6f, 8, palette::harbour::kCrane);
    b.ClearFixedUV();
}

// `height` is a scale, not a limit: wave, noise and the occasional raised block can add up to
// almost 1.35 times that, and 0.15 is the floor.
void CityPieces::FarShore(MeshBuilder& b, float length, float height, std::uint32_t seed) {
    Rand r(seed);
    std::vector<glm::vec2> hill;
    const int n = 24;
    // A silhouette of low hills and a few block shapes, as one vertical slab facing +z.
    for (int i = 0; i <= n; ++i) {
        // 25 points bound the 24 quads, so the loop includes `n`.
        const float x = -length / 2 + length * static_cast<float>(i) / n;
        float y = height *
                  (0.35f + 0.3f * std::sin(static_cast<float>(i) * 0.7f + r.Range(0, 2)) + 0.2f * r.Next());
        if (r.Next() < 0.25f) y += height * 0.5f;
        hill.emplace_back(x, std::max(y, height * 0.15f));
    }
    b.SetColour(palette::harbour::kFog.Scaled(0.82f));
    b.SetFixedUV(PlainUV());
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = hill[static_cast<std::size_t>(i)], q = hill[static_cast<std::size_t>(i) + 1];
        // The quads are written with one winding and no thickness, so the shore is meant to be
        // seen from the +z side.
        b.AddQuad({p.x, 0, 0}, {q.x, 0, 0}, {q.x, q.y, 0}, {p.x, p.y, 0});
    }
    b.ClearFixedUV();
}

void CityPieces::Dune(MeshBuilder& b, const glm::vec2& size, float height, std::uint32_t seed) {
    Rand r(seed);
    const int nx = 6, nz = 4;
    auto h = [&](int i, int k) {
        const float u = static_cast<float>(i) / nx * 2 - 1, v = static_cast<float>(k) / nz * 2 - 1;
        // A smooth hump, 1 in the middle and falling to 0 at the border. The explicit test on the
        // next line pins the rim to exactly zero, so a dune meets the ground without a step.
        const float crest = std::max(0.0f, 1.0f - u * u) * std::max(0.0f, 1.0f - v * v);
        return height * crest * (i == 0 || k == 0 || i == nx || k == nz ? 0.0f : 1.0f);
    };
    // Heights are drawn once and stored, because neighbouring cells share corners: a fresh draw
    // per triangle would tear the surface open. The noise lets the crest vary between 0.85 and
    // 1.15 of `height`.
    std::vector<float> heights;
    for (int i = 0; i <= nx; ++i)
        for (int k = 0; k <= nz; ++k)
            heights.push_back(h(i, k) * (0.85f + 0.3f * r.Next()));
    // The index matches the fill order above, with `k` running fastest.
    auto P = [&](int i, int k) {
        return glm::vec3(-size.x / 2 + size.x * static_cast<float>(i) / nx,
                         heights[static_cast<std::size_t>(i * (nz + 1) + k)],
                         -size.y / 2 + size.y * static_cast<float>(k) / nz);
    };
    b.SetUVScale(1.0f / 16.0f);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            // Shade by slope so the dunes read without a texture.
            const glm::vec3 a = P(i, k), c = P(i + 1, k + 1);
            // Compares opposite corners of the cell. Level ground gets an even mix; a rise of 0.3
            // of the height leaves 0.2 shade, and a fall of the same size gives 0.8.
            const float lean = (c.y - a.y) / std::max(1.0f, height);
            b.SetColour(
                palette::desert::kSand.Mix(palette::desert::kDuneShade, std::clamp(0.5f - lean, 0.0f, 1.0f)));
            b.SetFixedUV(CityPieces::PlainUV());
            // Both triangles are wound to face up and share the diagonal from which the lean was
            // measured.
            b.AddTriangle(P(i, k), P(i, k + 1), P(i + 1, k + 1));
            b.AddTriangle(P(i, k), P(i + 1, k + 1), P(i + 1, k));
        }
    b.ClearFixedUV();
    b.SetUVScale(1.0f);
}

void CityPieces::Rock(MeshBuilder& b, float size, std::uint32_t seed) {
    Rand r(seed);
    b.SetColour(palette::desert::kRock);
    b.SetFixedUV(PlainUV());
    // Random turn and uneven scale make one coarse sphere look like many different stones. The
    // second, smaller one sinks slightly into the ground beside it.
    b.PushTRS({0, size * 0.3f, 0}, {r.Range(-10, 10), r.Range(0, 360), r.Range(-10, 10)},
              {r.Range(0.8f, 1.2f), r.Range(0.5f, 0.8f), r.Range(0.8f, 1.2f)});
    b.Sphere(size * 0.5f, 5 + r.Pick(3), 3);
    b.Pop();
    b.SetColour(palette::desert::kRock.Scaled(0.88f));
    b.PushTRS({size * 0.3f, size * 0.15f, size * 0.1f}, {0, r.Range(0, 360), 0}, {1, 0.7f, 1});
    b.Sphere(size * 0.3f, 5, 3);
    b.Pop();
    b.ClearFixedUV();
}

void CityPieces::AdobeHouse(MeshBuilder& b, const glm::vec2& footprint, int storeys, std::uint32_t seed) {
    Rand r(seed);
    const float hx = footprint.x / 2, hz = footprint.y / 2;
    const float H = static_cast<float>(std::max(1, storeys)) * scale::kStorey;
    const Colour wall = palette::desert::kAdobe.Scaled(r.Range(0.94f, 1.04f));
    b.SetColour(wall);
    const glm::vec4 uv = CityCellUV(CityCell::Adobe);
    const std::vector<glm::vec2> poly = Rect(hx, hz);
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 p = poly[i], q = poly[(i + 1) % 4];
        // Bays are about 4 wide and stretched to fit: a wall of 10 gives 2.5, which rounds to 3
        // bays of 3.33. One whole cell covers a bay one storey high, so doors and windows repeat
        // per bay.
        const int bays = std::max(1, static_cast<int>(std::lround(glm::length(q - p) / 4.0f)));
        for (int k = 0; k < bays; ++k) {
            const glm::vec2 a = glm::mix(p, q, static_cast<float>(k) / bays);
            const glm::vec2 c = glm::mix(p, q, static_cast<float>(k + 1) / bays);
            for (int s = 0; s < std::max(1, storeys); ++s) {
                const float y0 = static_cast<float>(s) * scale::kStorey;
                b.AddQuadUV({a.x, y0, a.y}, {c.x, y0, c.y}, {c.x, y0 + scale::kStorey, c.y},
                            {a.x, y0 + scale::kStorey, a.y}, uv);
            }
        }
    }
    b.SetColour(wall.Scaled(0.95f));
    // The roof goes on at the same height the walls reach, since both use at least one storey.
    TopFace(b, poly, H, CityCell::Sand);
    Parapet(b, hx, hz, H, {0, 0}, wall.Scaled(0.9f));
    // Roof beams sticking out under the roof line.
    for (float x = -hx + 1.0f; x < hx; x += 1.6f)
        PlainBox(b, {x, H - 0.4f, hz + 0.3f}, {0.22f, 0.22f, 0.6f}, palette::desert::kDoor);
}

void CityPieces::CanyonWall(MeshBuilder& b, float length, float height, std::uint32_t seed) {
    Rand r(seed);
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        // Ten blocks side by side along x, with height and depth drawn separately for each, give
        // the broken skyline.
        const float x0 = -length / 2 + length * static_cast<float>(i) / n, w = length / n;
        const float h = height * r.Range(0.75f, 1.0f);
        const float depth = r.Range(4.0f, 9.0f);
        // Layers: each block a little set back from the one below.
        const int layers = 3;
        for (int l = 0; l < layers; ++l) {
            const float y0 = h * static_cast<float>(l) / layers, y1 = h * static_cast<float>(l + 1) / layers;
            const Colour c =
                palette::desert::kCanyonWall.Mix(palette::desert::kRock, 0.25f * static_cast<float>(l));
            b.SetColour(c);
            b.SetFixedUV(PlainUV());
            // Half the depth is subtracted, so front faces line up at z = 0 for the lowest layer
            // and step back by 0.8 for each one above. The random depth shows only at the rear.
            b.PushTranslate({x0 + w / 2, (y0 + y1) / 2, -depth / 2 - static_cast<float>(l) * 0.8f});
            // Blocks are 2% wider than their spacing and overlap, which hides gaps between
            // neighbours.
            b.Box({w * 1.02f, y1 - y0, depth});
            b.Pop();
        }
    }
    b.ClearFixedUV();
}

void CityPieces::Palm(MeshBuilder& b, float height, std::uint32_t seed) {
    Rand r(seed);
    const float lean = r.Range(-0.15f, 0.15f) * height;
    const glm::vec3 top(lean, height, 0);
    b.SetFixedUV(PlainUV());
    b.SetColour(palette::desert::kDoor.Scaled(1.2f));
    // The lower half of the trunk takes 0.4 of the lean and the upper half the rest, so the palm
    // curves. Both pieces have the same radius where they meet.
    AddLimb(b, {0, 0, 0}, glm::vec3(lean * 0.4f, height * 0.5f, 0), height * 0.05f, height * 0.04f, 5);
    AddLimb(b, glm::vec3(lean * 0.4f, height * 0.5f, 0), top, height * 0.04f, height * 0.03f, 5);
    b.SetColour(palette::desert::kPalm);
    for (int i = 0; i < 6; ++i) {
        // Fronds are 60 degrees apart, each shifted by up to 0.4 radians, which is not enough for
        // one to overtake the next.
        const float a = 2 * kPi * static_cast<float>(i) / 6 + r.Range(0, 0.4f);
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        const glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0)) * (height * 0.07f);
        // The frond rises a little at its middle and droops at the tip, to 0.88 of the height.
        const glm::vec3 mid = top + dir * (height * 0.22f) + glm::vec3(0, height * 0.05f, 0);
        const glm::vec3 tip = top + dir * (height * 0.4f) - glm::vec3(0, height * 0.12f, 0);
        // Two-sided fronds: thin, so both faces are written.
        b.AddTriangle(top, mid + side, tip);
        // Same triangle with the opposite winding; the other half of the frond follows in the same
        // way, joined along the line from top to tip.
        b.AddTriangle(top, tip, mid + side);
        b.AddTriangle(top, tip, mid - side);
        b.AddTriangle(top, mid - side, tip);
    }
    b.ClearFixedUV();
}

}  // namespace kit
