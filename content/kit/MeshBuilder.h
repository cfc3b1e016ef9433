#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/kit/Colour.h"

namespace engine {
class Mesh;
}

namespace kit {

// Collects flat-shaded, low-poly geometry for one engine Mesh: every face has vertices of its own, so
// each carries the face normal, the current colour and planar texture coordinates. Shapes are placed
// by the current transform and written into the current sub-mesh (one material each).
//
// Conventions of every shape:
// - Triangles are wound so that cross(b - a, c - a) points out of the solid, the engine's front face;
//   closed shapes enclose a positive Mesh::SignedVolume.
// - Box, bevelled box, cylinder, cone, sphere and capsule are centred on the origin with y as the
//   long axis; Extrude and Lathe take their heights explicitly (footprints stand on y = 0).
// - UVs: each face is mapped by planar projection onto its dominant axis, in units of `uvScale`
//   (1 unit = one texture repeat per metre by default); shapes that take a UV rectangle map it instead.
// Build() is deterministic: the same calls give the same vertices, in the same order, every time.
class MeshBuilder {
public:
    MeshBuilder();

    // The colour of the faces added from now on (vertex colour, alpha 1 unless given).
    void SetColour(Colour colour, float alpha = 1.0f);
    void SetColour(const glm::vec4& rgba) { m_colour = rgba; }
    const glm::vec4& colour() const { return m_colour; }
    // The sub-mesh (material slot) of the faces added from now on; grows the sub-mesh count.
    void SetSubMesh(int index);
    int subMesh() const { return m_subMesh; }
    // Texture repeats per unit for planar UVs.
    void SetUVScale(float repeatsPerUnit) { m_uvScale = repeatsPerUnit; }
    // Every vertex added from now on gets this one texture coordinate (a plain spot of an atlas, so
    // the face shows its vertex colour only); ClearFixedUV returns to planar mapping.
    void SetFixedUV(const glm::vec2& uv) {
        m_fixedUV = uv;
        m_hasFixedUV = true;
    }
    void ClearFixedUV() { m_hasFixedUV = false; }

    // The transform applied to shapes added from now on (model space of the mesh being built).
    void SetTransform(const glm::mat4& transform);
    const glm::mat4& transform() const { return m_transform; }
    // Saves the transform and multiplies `local` onto it; Pop restores it.
    void Push(const glm::mat4& local);
    void Pop();
    // Shorthands for Push of a translation / translation-rotation(Euler degrees, applied z, x, y)-scale.
    void PushTranslate(const glm::vec3& offset);
    void PushTRS(const glm::vec3& position, const glm::vec3& eulerDegrees,
                 const glm::vec3& scale = glm::vec3(1));

    // One face: a triangle or a convex polygon (fan), with its face normal. Points are in the current
    // transform's frame, wound as the conventions above say. `uv` gives each point's coordinates (empty:
    // planar).
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void AddPolygon(const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uv = {});
    // A picture on a quad, as a facade is drawn: seen from the front, a is bottom-left, b bottom-right,
    // c top-right, d top-left (so the face is wound toward that viewer). The UV rectangle
    // (u0, v0, u1, v1) maps a→(u0,v1), b→(u1,v1), c→(u1,v0), d→(u0,v0); texture v counts from the top.
    // "Right" seen from outside is cross(outward normal, up): for a wall facing +z it is -x.
    void AddQuadUV(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                   const glm::vec4& uvRect);

    // Solids.
    void Box(const glm::vec3& size);
    // A box whose edges are cut at 45° by `bevel` (clamped to a third of the smallest side).
    void BevelledBox(const glm::vec3& size, float bevel);
    // A prism of `segments` sides (3..64) with radius at the bottom and top; closed at both ends.
    void Cylinder(float radiusBottom, float radiusTop, float height, int segments);
    void Cylinder(float radius, float height, int segments) { Cylinder(radius, radius, height, segments); }
    void Cone(float radius, float height, int segments) { Cylinder(radius, 0.0f, height, segments); }
    // Latitude-longitude sphere; `segments` around (3..64), `rings` from pole to pole (2..32).
    void Sphere(float radius, int segments, int rings);
    // A cylinder of `height` in total (hemispheres included) with round ends; `rings` per hemisphere (1..16).
    void Capsule(float radius, float height, int segments, int rings);
    // The polygon (x, z) extruded along y from y0 to y1, capped at both ends. The polygon may be
    // concave and in either winding; it must not cross itself.
    void Extrude(const std::vector<glm::vec2>& polygon, float y0, float y1);
    // The profile of (radius, y) points from bottom to top turned about the y axis. A first or last
    // point with radius 0 closes that end with a point; otherwise `capEnds` closes it with a flat face.
    void Lathe(const std::vector<glm::vec2>& profile, int segments, bool capEnds = true);

    // Another mesh's triangles placed by `transform` (then the current transform). Its sub-mesh i goes
    // to this builder's sub-mesh `subMeshOffset` + i. Its colours are kept (white where it has none),
    // unless `recolour` is true, which paints it with the current colour.
    void Append(const engine::Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f), int subMeshOffset = 0,
                bool recolour = false);
    void Append(const MeshBuilder& other, const glm::mat4& transform = glm::mat4(1.0f));

    std::size_t vertexCount() const { return m_positions.size(); }
    std::size_t triangleCount() const;
    int subMeshCount() const { return static_cast<int>(m_indices.size()); }
    bool empty() const { return m_positions.empty(); }
    void Clear();

    // The engine mesh, reordered for the vertex cache and against overdraw (meshoptimizer), bounds set.
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;
    // The same without reordering (for tests and tools that keep face order).
    std::shared_ptr<engine::Mesh> BuildUnoptimised(const std::string& name) const;

private:
    glm::vec2 PlanarUV(const glm::vec3& local, const glm::vec3& normal) const;
    void Emit(const std::vector<glm::vec3>& world, const std::vector<glm::vec2>& uv, const glm::vec3& normal);

    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec2> m_uv;
    std::vector<glm::vec4> m_colours;
    std::vector<std::vector<std::uint32_t>> m_indices;
    std::vector<glm::mat4> m_stack;
    glm::mat4 m_transform{1.0f};
    glm::vec4 m_colour{1.0f};
    float m_uvScale = 1.0f;
    glm::vec2 m_fixedUV{0.0f};
    bool m_hasFixedUV = false;
    int m_subMesh = 0;
};

// Reorders a mesh's triangles for the vertex cache and against overdraw, and its vertices for fetch
// order (meshoptimizer); geometry, sub-meshes and per-vertex data are kept. Every mesh the kit makes
// goes through this.
void OptimiseMesh(engine::Mesh& mesh);

// The triangulation of a simple polygon (ear clipping), as index triples into `polygon`, wound
// counter-clockwise in (x, y). Empty for fewer than three points.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& polygon);

}  // namespace kit
