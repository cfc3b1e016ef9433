#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class FieldArchive;

// A bone of a skinned mesh: its name, its parent's index in the mesh's bone list (-1 for a root) and
// its bind pose, the matrix that takes a point from the mesh's own space into the bone's space as the
// bone stood when the mesh was bound to it (the inverse of the bone's placement in mesh space).
struct MeshBone {
    std::string name;
    int parent = -1;
    glm::mat4 bindPose{1.0f};
};

// The bones a vertex follows: up to four bone indices with weights that sum to 1 (unused slots have
// weight 0).
struct BoneWeights {
    glm::ivec4 bones{0};
    glm::vec4 weights{0.0f};
};

// A shape the mesh can swell into: per-vertex offsets (and normal offsets) reached at weight 100.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaVertices;
    std::vector<glm::vec3> deltaNormals;  // empty, or one per vertex
};

// An axis-aligned box by centre and half-size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    bool Contains(const glm::vec3& p) const;
    void Encapsulate(const glm::vec3& p);
    void Fields(FieldArchive& archive);
};

// Triangle geometry in the mesh's own coordinates: shared vertex arrays and one triangle index list
// per sub-mesh (each sub-mesh is drawn with the renderer's material of the same index). Made at run
// time (shatter shards, ground areas, baked poses) or loaded as a resource ("<path>.mesh", JSON:
// {"vertices": [[x,y,z], ...], "normals": [...], "uv": [[u,v], ...], "colors": [[r,g,b,a], ...], "subMeshes": [[i0,i1,i2, ...], ...]}
// or "triangles": [...] for a single sub-mesh). No GL state lives here; the renderer uploads what it needs.
//
// A skinned mesh also carries (all optional; files without them load as before):
//   "bones": [{"name": "Hips", "parent": -1, "bindPose": [16 numbers, column by column]}, ...],
//   "boneIndices": [[b0, b1, ...], ...] and "boneWeights": [[w0, w1, ...], ...]: up to four per vertex,
//       one entry per vertex (normalised when read),
//   "blendShapes": [{"name": "swell", "vertices": [[dx,dy,dz], ...], "normals": [...]}, ...].
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_name(std::move(name)) {}

    static std::vector<std::string> Extensions() { return {".mesh"}; }
    static std::shared_ptr<Mesh> LoadFile(const std::filesystem::path& file, const std::string& path,
                                          std::string& error);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // The resource path it was loaded from, or empty for a run-time mesh.
    const std::string& path() const { return m_path; }

    const std::vector<glm::vec3>& vertices() const { return m_vertices; }
    // Keeps the triangles; indices must stay below the new vertex count (SetTriangles checks).
    void SetVertices(std::vector<glm::vec3> vertices);
    const std::vector<glm::vec3>& normals() const { return m_normals; }
    void SetNormals(std::vector<glm::vec3> normals) {
        m_normals = std::move(normals);
        ++m_version;
    }
    // Texture coordinates follow the Texture rule: v = 0 is the image's top row.
    const std::vector<glm::vec2>& uv() const { return m_uv; }
    void SetUV(std::vector<glm::vec2> uv) {
        m_uv = std::move(uv);
        ++m_version;
    }
    // Per-vertex colours (RGBA, multiplied with the material's colour); empty means white.
    const std::vector<glm::vec4>& colors() const { return m_colors; }
    void SetColors(std::vector<glm::vec4> colors) {
        m_colors = std::move(colors);
        ++m_version;
    }
    std::size_t vertexCount() const { return m_vertices.size(); }

    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // Grows with empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int count);
    // Every sub-mesh's indices in order.
    std::vector<std::uint32_t> triangles() const;
    // Replaces every sub-mesh by one.
    bool SetTriangles(std::vector<std::uint32_t> indices) {
        SetSubMeshCount(1);
        return SetTriangles(std::move(indices), 0);
    }
    // Refused (false, logged, nothing changed) when the count is not a multiple of three, an index is
    // out of range of the vertices, or the sub-mesh index is negative. A sub-mesh index at or past the
    // count grows the count.
    bool SetTriangles(std::vector<std::uint32_t> indices, int subMesh);
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;

    // --- skinning
    const std::vector<MeshBone>& bones() const { return m_bones; }
    // Refused (false, logged) when a parent index is not that of an earlier bone.
    bool SetBones(std::vector<MeshBone> bones);
    int FindBone(std::string_view name) const;
    // Empty, or one entry per vertex.
    const std::vector<BoneWeights>& boneWeights() const { return m_boneWeights; }
    // Normalises each entry's weights (an entry without weight follows bone 0); refused (false, logged)
    // when the count differs from the vertices' or an index is outside the bones.
    bool SetBoneWeights(std::vector<BoneWeights> weights);
    // The bone every vertex follows with its whole weight, or -1: such a mesh moves as one rigid part,
    // drawn with that bone's matrix and no per-vertex work.
    int rigidBone() const { return m_rigidBone; }
    bool isSkinned() const { return !m_bones.empty() && !m_boneWeights.empty(); }

    const std::vector<BlendShape>& blendShapes() const { return m_blendShapes; }
    int blendShapeCount() const { return static_cast<int>(m_blendShapes.size()); }
    // Refused (false, logged) when the offsets are not one per vertex.
    bool AddBlendShape(BlendShape shape);
    int GetBlendShapeIndex(std::string_view name) const;

    // Writes the mesh in the file format above (content builders); false with the reason on failure.
    bool Save(const std::filesystem::path& file, std::string& error) const;

    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return m_bounds; }
    // Grows whenever the geometry changes, so a GPU copy knows when to upload again.
    std::uint64_t version() const { return m_version; }

    // The sum over every triangle of every sub-mesh of the signed volume of the tetrahedron spanned by
    // the origin and the triangle, (p0 · (p1 × p2)) / 6. For a closed mesh wound consistently this is
    // its enclosed volume, positive when the triangles wind clockwise seen from outside (the
    // left-handed front face) and negative otherwise.
    float SignedVolume() const;
    // Total area of every triangle, for area-weighted sampling.
    float SurfaceArea() const;
    // A point on the surface, triangles chosen in proportion to their area; u1..u3 in [0, 1).
    // Also returns the face normal. The centre of the vertices (or zero) when the mesh has no area.
    glm::vec3 SamplePoint(float u1, float u2, float u3, glm::vec3* normal = nullptr) const;

    // A standalone copy (the baked form): same geometry, no resource path.
    std::shared_ptr<Mesh> Clone() const;

    // A cube of the given edge length centred on the origin, 24 vertices, 12 outward-facing triangles.
    static std::shared_ptr<Mesh> MakeCube(float size = 1.0f);

private:
    std::string m_name;
    std::string m_path;
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec2> m_uv;
    std::vector<glm::vec4> m_colors;
    std::vector<std::vector<std::uint32_t>> m_subMeshes;
    std::vector<MeshBone> m_bones;
    std::vector<BoneWeights> m_boneWeights;
    std::vector<BlendShape> m_blendShapes;
    int m_rigidBone = -1;
    Bounds m_bounds;
    std::uint64_t m_version = 0;

    void FindRigidBone();
    static bool ReadSkin(const nlohmann::json& doc, Mesh& mesh, std::string& error);
};

}  // namespace engine
