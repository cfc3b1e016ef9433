/*
 * Holds triangle geometry with optional skinning and blend shapes, stores it as JSON, and measures
 * and samples its surface. The vertex list is the base: normals, uv, colours, bone weights and
 * blend shapes run parallel to it, so vertices have to be in place before them, and bones before
 * bone weights. LoadFile follows that order, leaves skinning and blend shapes to ReadSkin, then
 * derives missing normals and the bounds. Setters that can refuse their input check it before
 * storing, so a refused call leaves the mesh as it was.
 */
#include "engine/fx/Mesh.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/FieldArchive.h"
#include "engine/resources/Template.h"

namespace engine {

// Compares the distance from the centre with the half-size on each axis; a point exactly on a face
// counts as inside.
bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Both corners are worked out before the centre changes, since they depend on it. A box from -1 to
// 1 on x that takes in x = 3 then runs from -1 to 3: centre 1, extent 2.
void Bounds::Encapsulate(const glm::vec3& p) {
    const glm::vec3 lo = glm::min(min(), p);
    const glm::vec3 hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Bounds::Fields(FieldArchive& a) {
    a.Field("center", center);
    a.Field("extents", extents);
}

namespace {

// GetTriangles returns a reference, so it needs a lasting empty list to give for an index out of
// range.
const std::vector<std::uint32_t> kNoTriangles;

// Replaces the contents of `out`. On failure `out` may hold the entries read so far, so callers
// drop the object being built; `what` is the key named in the error text.
bool ReadVec3List(const nlohmann::json& node, std::vector<glm::vec3>& out, std::string& error,
                  const char* what) {
    if (!node.is_array()) {
        error = std::string("'") + what + "' is not a list";
        return false;
    }
    out.clear();
    out.reserve(node.size());
    for (const auto& v : node) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            error = std::string("an entry of '") + what + "' is not three numbers";
            return false;
        }
        out.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    return true;
}

bool ReadIndices(const nlohmann::json& node, std::vector<std::uint32_t>& out, std::string& error) {
    if (!node.is_array()) {
        error = "a triangle list is not a list";
        return false;
    }
    out.clear();
    out.reserve(node.size());
    for (const auto& v : node) {
        // A non-negative value is accepted whether the JSON library holds it as signed or
        // unsigned. A number written as 3.0 is a floating-point value and is refused.
        if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0)) {
            error = "a triangle index is not a whole number of at least 0";
            return false;
        }
        out.push_back(v.get<std::uint32_t>());
    }
    return true;
}

// Reads the bone indices or the weights of one vertex. Indices pass through float as well, so
// ReadSkin has to check that they are whole numbers.
bool ReadSmallList(const nlohmann::json& node, std::vector<float>& out) {
    if (!node.is_array() || node.empty() || node.size() > 4) return false;
    out.clear();
    for (const auto& v : node) {
        if (!v.is_number()) return false;
        out.push_back(v.get<float>());
    }
    return true;
}

}  // namespace

// Reads bones, then weights, then blend shapes into a mesh whose vertices are already set. Parts
// read before a fault stay in the mesh, so the caller must discard it on false. The returns use
// the comma operator: the error text is assigned first, and false is the value returned.
bool Mesh::ReadSkin(const nlohmann::json& doc, Mesh& mesh, std::string& error) {
    if (const auto it = doc.find("bones"); it != doc.end()) {
        if (!it->is_array()) return error = "'bones' is not a list", false;
        std::vector<MeshBone> bones;
        for (const auto& b : *it) {
            const std::string where = "bone " + std::to_string(bones.size());
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
                return error = where + " has no name", false;
            MeshBone bone;
            bone.name = b["name"].get<std::string>();
            // A bone without a "parent" key is a root, marked by -1.
            const auto parent = b.value("parent", nlohmann::json(-1));
            if (!parent.is_number_integer()) return error = where + ": 'parent' is not a whole number", false;
            bone.parent = parent.get<int>();
            // bones.size() is the index this bone is about to get, so bone 2 may name -1, 0 or 1.
            // Parents therefore come before their children, which rules out cycles and lets one
            // forward pass visit a parent first.
            if (bone.parent < -1 || bone.parent >= static_cast<int>(bones.size()))
                return error = where + ": parent " + std::to_string(bone.parent) + " is not an earlier bone",
                       false;
            if (b.contains("bindPose")) {
                const auto& m = b["bindPose"];
                if (!m.is_array() || m.size() != 16)
                    return error = where + ": 'bindPose' is not 16 numbers", false;
                for (int k = 0; k < 16; ++k) {
                    if (!m[static_cast<std::size_t>(k)].is_number())
                        return error = where + ": 'bindPose' is not 16 numbers", false;
                    // The first index moves every four numbers: entry 13 goes to [3][1]. Save
                    // writes the numbers in the same order.
                    bone.bindPose[k / 4][k % 4] = m[static_cast<std::size_t>(k)].get<float>();
                }
            }
            bones.push_back(std::move(bone));
        }
        // Stored before the weights are read, because the range check below and SetBoneWeights
        // both look at m_bones.
        mesh.m_bones = std::move(bones);
    }
    const bool hasIndices = doc.contains("boneIndices");
    if (hasIndices != doc.contains("boneWeights"))
        return error = "'boneIndices' and 'boneWeights' come together", false;
    if (hasIndices) {
        const auto& indices = doc["boneIndices"];
        const auto& weights = doc["boneWeights"];
        if (!indices.is_array() || !weights.is_array() || indices.size() != mesh.m_vertices.size() ||
            weights.size() != mesh.m_vertices.size())
            return error = "'boneIndices' and 'boneWeights' are not lists as long as 'vertices'", false;
        std::vector<BoneWeights> all(mesh.m_vertices.size());
        std::vector<float> b, w;
        for (std::size_t v = 0; v < all.size(); ++v) {
            if (!ReadSmallList(indices[v], b) || !ReadSmallList(weights[v], w) || b.size() != w.size())
                return error = "vertex " + std::to_string(v) +
                               ": bone indices and weights are not 1 to 4 numbers each",
                       false;
            // The cast drops any fraction, so comparing the result with the original finds indices
            // that are not whole: 2.5 becomes 2, which differs, and is refused.
            for (std::size_t k = 0; k < b.size(); ++k) {
                const int bone = static_cast<int>(b[k]);
                if (bone < 0 || bone >= static_cast<int>(mesh.m_bones.size()) ||
                    static_cast<float>(bone) != b[k])
                    return error = "vertex " + std::to_string(v) + " names bone " + std::to_string(b[k]) +
                                   " of " + std::to_string(mesh.m_bones.size()),
                           false;
                // The test is negated so that a NaN, for which comparisons are false, is refused
                // too.
                if (!(w[k] >= 0.0f) || !std::isfinite(w[k]))
                    return error = "vertex " + std::to_string(v) + " has a negative or non-finite weight",
                           false;
                all[v].bones[static_cast<int>(k)] = bone;
                all[v].weights[static_cast<int>(k)] = w[k];
            }
        }
        // Goes through the setter so that loaded weights are normalised and the rigid bone is
        // found just as for weights set at run time. The setter logs the details of a refusal.
        if (!mesh.SetBoneWeights(std::move(all))) return error = "bone weights refused", false;
    }
    if (const auto it = doc.find("blendShapes"); it != doc.end()) {
        if (!it->is_array()) return error = "'blendShapes' is not a list", false;
        for (const auto& node : *it) {
            const std::string where = "blend shape " + std::to_string(mesh.m_blendShapes.size());
            if (!node.is_object()) return error = where + " is not an object", false;
            BlendShape shape;
            shape.name = node.value("name", std::string());
            // A missing "vertices" key reads as an empty list, which the length check below
            // refuses unless the mesh itself has no vertices.
            if (!ReadVec3List(node.value("vertices", nlohmann::json::array()), shape.deltaVertices, error,
                              "vertices"))
                return error = where + ": " + error, false;
            if (node.contains("normals") &&
                !ReadVec3List(node["normals"], shape.deltaNormals, error, "normals"))
                return error = where + ": " + error, false;
            // An empty list of normal offsets means the shape leaves normals alone; otherwise
            // there must be one per vertex.
            if (shape.deltaVertices.size() != mesh.m_vertices.size() ||
                (!shape.deltaNormals.empty() && shape.deltaNormals.size() != mesh.m_vertices.size()))
                return error = where + " does not have one offset per vertex", false;
            mesh.m_blendShapes.push_back(std::move(shape));
        }
    }
    return true;
}

// The parents of the whole list are checked before anything is replaced, by the same earlier-bone
// rule that ReadSkin applies.
bool Mesh::SetBones(std::vector<MeshBone> bones) {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].parent < -1 || bones[i].parent >= static_cast<int>(i)) {
            Log::Error("mesh '" + m_name + "': bone '" + bones[i].name + "' names parent " +
                       std::to_string(bones[i].parent) + ", not an earlier bone");
            return false;
        }
    m_bones = std::move(bones);
    for (const BoneWeights& w : m_boneWeights)
        for (int k = 0; k < 4; ++k)
            if (w.weights[k] > 0.0f && w.bones[k] >= static_cast<int>(m_bones.size())) {
                m_boneWeights.clear();
                break;
            }
    FindRigidBone();
    return true;
}

// A linear search. Names are not checked for duplicates, so the first match wins; -1 means none.
int Mesh::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works on its own copy of the list and stores it at the end. Each vertex's weights are scaled to
// sum to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). An empty list removes the weights. Vertices
// and bones must be set first, as both are checked against.
bool Mesh::SetBoneWeights(std::vector<BoneWeights> weights) {
    if (!weights.empty() && weights.size() != m_vertices.size()) {
        Log::Error("mesh '" + m_name + "': " + std::to_string(weights.size()) + " bone weights for " +
                   std::to_string(m_vertices.size()) + " vertices");
        return false;
    }
    for (BoneWeights& w : weights) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            // Slots with a zero, negative or non-finite weight are emptied, index included, so a
            // leftover index in an unused slot cannot cause a refusal below.
            if (!(w.weights[k] > 0.0f) || !std::isfinite(w.weights[k])) {
                w.weights[k] = 0.0f;
                w.bones[k] = 0;
                continue;
            }
            if (w.bones[k] < 0 || w.bones[k] >= static_cast<int>(m_bones.size())) {
                Log::Error("mesh '" + m_name + "': a vertex names bone " + std::to_string(w.bones[k]) +
                           " of " + std::to_string(m_bones.size()));
                return false;
            }
            sum += w.weights[k];
        }
        // A vertex left with no weight follows bone 0 in full, which keeps the sum at 1 and avoids
        // dividing by zero.
        if (sum > 0.0f)
            w.weights /= sum;
        else
            w = BoneWeights{glm::ivec4(0), glm::vec4(1, 0, 0, 0)};
    }
    // Without bones, a positive weight has already failed the range check above. This catches
    // lists whose weights are all zero, where the fallback to bone 0 would name a bone that does
    // not exist.
    if (!weights.empty() && m_bones.empty()) {
        Log::Error("mesh '" + m_name + "': bone weights without bones");
        return false;
    }
    m_boneWeights = std::move(weights);
    FindRigidBone();
    ++m_version;
    return true;
}

// Finds the one bone that carries the whole mesh. If each vertex has full weight on bone 3 the
// result is 3; a single vertex split 0.5 / 0.5, or one bound to another bone, makes it -1. Must
// run again whenever bones or weights change.
void Mesh::FindRigidBone() {
    // Set first, so that the early returns below leave "no rigid bone" and not an outdated one.
    m_rigidBone = -1;
    if (m_boneWeights.empty() || m_bones.empty()) return;
    int bone = -1;
    for (const BoneWeights& w : m_boneWeights) {
        // A weight within 1e-6 of 1 counts as full, leaving room for rounding in the normalising
        // division. `only` stays -1 for a vertex shared between bones.
        int only = -1;
        for (int k = 0; k < 4; ++k)
            if (w.weights[k] >= 1.0f - 1e-6f) only = w.bones[k];
        if (only < 0 || (bone >= 0 && only != bone)) return;
        bone = only;
    }
    m_rigidBone = bone;
}

// Offsets are matched to the current vertices, so set the vertices first; a later SetVertices with
// another count drops the shape.
bool Mesh::AddBlendShape(BlendShape shape) {
    if (shape.deltaVertices.size() != m_vertices.size() ||
        (!shape.deltaNormals.empty() && shape.deltaNormals.size() != m_vertices.size())) {
        Log::Error("mesh '" + m_name + "': blend shape '" + shape.name +
                   "' does not have one offset per vertex");
        return false;
    }
    m_blendShapes.push_back(std::move(shape));
    return true;
}

// Returns the first shape of that name, or -1; AddBlendShape lets duplicates in.
int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_blendShapes.size(); ++i)
        if (m_blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Writes the keys that LoadFile reads. Empty optional lists are left out, and a file without
// normals gets calculated ones when it is loaded again.
bool Mesh::Save(const std::filesystem::path& file, std::string& error) const {
    using nlohmann::json;
    const auto vec3s = [](const std::vector<glm::vec3>& list) {
        json out = json::array();
        for (const glm::vec3& v : list)
            out.push_back({v.x, v.y, v.z});
        return out;
    };
    json doc;
    doc["name"] = m_name;
    doc["vertices"] = vec3s(m_vertices);
    if (!m_normals.empty()) doc["normals"] = vec3s(m_normals);
    if (!m_uv.empty()) {
        json uv = json::array();
        for (const glm::vec2& v : m_uv)
            uv.push_back({v.x, v.y});
        doc["uv"] = std::move(uv);
    }
    if (!m_colors.empty()) {
        json colours = json::array();
        for (const glm::vec4& c : m_colors)
            colours.push_back({c.x, c.y, c.z, c.w});
        doc["colors"] = std::move(colours);
    }
    doc["subMeshes"] = m_subMeshes;
    if (!m_bones.empty()) {
        json bones = json::array();
        for (const MeshBone& b : m_bones) {
            json m = json::array();
            for (int k = 0; k < 16; ++k)
                m.push_back(b.bindPose[k / 4][k % 4]);
            bones.push_back({{"name", b.name}, {"parent", b.parent}, {"bindPose", std::move(m)}});
        }
        doc["bones"] = std::move(bones);
    }
    if (!m_boneWeights.empty()) {
        json indices = json::array(), weights = json::array();
        for (const BoneWeights& w : m_boneWeights) {
            json i = json::array(), x = json::array();
            // Empty slots are skipped, but slot 0 is kept regardless because ReadSmallList refuses
            // an empty list. Weights (0.75, 0, 0.25, 0) are written as [0.75, 0.25], with the
            // bones of slots 0 and 2.
            for (int k = 0; k < 4; ++k)
                if (w.weights[k] > 0.0f || k == 0) {
                    i.push_back(w.bones[k]);
                    x.push_back(w.weights[k]);
                }
            indices.push_back(std::move(i));
            weights.push_back(std::move(x));
        }
        doc["boneIndices"] = std::move(indices);
        doc["boneWeights"] = std::move(weights);
    }
    if (!m_blendShapes.empty()) {
        json shapes = json::array();
        for (const BlendShape& s : m_blendShapes) {
            json node{{"name", s.name}, {"vertices", vec3s(s.deltaVertices)}};
            if (!s.deltaNormals.empty()) node["normals"] = vec3s(s.deltaNormals);
            shapes.push_back(std::move(node));
        }
        doc["blendShapes"] = std::move(shapes);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return error = "cannot write " + file.string(), false;
    out << doc.dump();
    // Flushed before the check, so that an error in writing buffered data, such as a full disk, is
    // seen here and not lost when the stream closes.
    out.flush();
    if (!out) return error = "cannot write " + file.string(), false;
    return true;
}

// Each step relies on the ones before it: the vertices give the length the other lists must match
// and the limit for indices, and the triangles are needed for calculated normals. Any early return
// drops the partly filled mesh and gives null with the reason in `error`.
std::shared_ptr<Mesh> Mesh::LoadFile(const std::filesystem::path& file, const std::string& path,
                                     std::string& error) {
    auto doc = ReadJsonFile(file, error);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        error = "a mesh file holds one JSON object";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>(doc->value("name", std::filesystem::path(path).filename().string()));
    mesh->m_path = path;
    std::vector<glm::vec3> vertices;
    if (!ReadVec3List(doc->value("vertices", nlohmann::json::array()), vertices, error, "vertices"))
        return nullptr;
    mesh->m_vertices = std::move(vertices);
    if (doc->contains("normals")) {
        if (!ReadVec3List((*doc)["normals"], mesh->m_normals, error, "normals")) return nullptr;
        if (mesh->m_normals.size() != mesh->m_vertices.size()) {
            error = "'normals' and 'vertices' differ in length";
            return nullptr;
        }
    }
    if (doc->contains("uv")) {
        const auto& uv = (*doc)["uv"];
        if (!uv.is_array() || uv.size() != mesh->m_vertices.size()) {
            error = "'uv' is not a list as long as 'vertices'";
            return nullptr;
        }
        for (const auto& v : uv) {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                error = "an entry of 'uv' is not two numbers";
                return nullptr;
            }
            mesh->m_uv.emplace_back(v[0].get<float>(), v[1].get<float>());
        }
    }
    if (doc->contains("colors")) {
        const auto& colors = (*doc)["colors"];
        if (!colors.is_array() || colors.size() != mesh->m_vertices.size()) {
            error = "'colors' is not a list as long as 'vertices'";
            return nullptr;
        }
        for (const auto& c : colors) {
            if (!c.is_array() || (c.size() != 3 && c.size() != 4)) {
                error = "an entry of 'colors' is not three or four numbers";
                return nullptr;
            }
            // Starts as white with alpha 1, so an entry of three numbers keeps alpha 1.
            glm::vec4 v(1.0f);
            for (std::size_t k = 0; k < c.size(); ++k) {
                if (!c[k].is_number()) {
                    error = "an entry of 'colors' is not three or four numbers";
                    return nullptr;
                }
                v[static_cast<int>(k)] = c[k].get<float>();
            }
            mesh->m_colors.push_back(v);
        }
    }
    // Both forms of triangle data end up in one list of index lists. "subMeshes" wins when both
    // keys are present; a lone "triangles" list becomes sub-mesh 0.
    std::vector<nlohmann::json> lists;
    if (doc->contains("subMeshes")) {
        const auto& subs = (*doc)["subMeshes"];
        if (!subs.is_array()) {
            error = "'subMeshes' is not a list";
            return nullptr;
        }
        for (const auto& s : subs)
            lists.push_back(s);
    } else if (doc->contains("triangles")) {
        lists.push_back((*doc)["triangles"]);
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::vector<std::uint32_t> indices;
        if (!ReadIndices(lists[i], indices, error)) return nullptr;
        if (indices.size() % 3 != 0) {
            error = "sub-mesh " + std::to_string(i) + " has an index count that is not a multiple of three";
            return nullptr;
        }
        // The geometry methods use stored indices on m_vertices without a range check, so a bad
        // one has to be refused here.
        for (std::uint32_t index : indices)
            if (index >= mesh->m_vertices.size()) {
                error = "sub-mesh " + std::to_string(i) + " names vertex " + std::to_string(index) + " of " +
                        std::to_string(mesh->m_vertices.size());
                return nullptr;
            }
        mesh->m_subMeshes.push_back(std::move(indices));
    }
    if (!ReadSkin(*doc, *mesh, error)) return nullptr;
    // Comes after the sub-meshes are stored, because the normals are summed from their triangles.
    if (mesh->m_normals.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Data parallel to the vertices survives only if the count stays the same. Moving 8 vertices to 8
// new places keeps the uv, colours, weights and the old normals, which are not recalculated; going
// from 8 to 12 drops them.
void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    m_vertices = std::move(vertices);
    if (m_normals.size() != m_vertices.size()) m_normals.clear();
    if (m_uv.size() != m_vertices.size()) m_uv.clear();
    if (m_colors.size() != m_vertices.size()) m_colors.clear();
    ++m_version;
    // The rigid bone is derived from the weights, so it is reset along with them.
    if (m_boneWeights.size() != m_vertices.size()) {
        m_boneWeights.clear();
        m_rigidBone = -1;
    }
    // Checking the vertex offsets is enough: normal offsets were accepted only when empty or of
    // the same length.
    std::erase_if(m_blendShapes,
                  [&](const BlendShape& s) { return s.deltaVertices.size() != m_vertices.size(); });
    RecalculateBounds();
}

// Shrinking drops sub-meshes from the end, growing adds empty ones, and a negative count leaves
// none.
void Mesh::SetSubMeshCount(int count) {
    m_subMeshes.resize(static_cast<std::size_t>(std::max(0, count)));
    ++m_version;
}

// Joins the sub-meshes in order into a new list. They index the same vertex list, so no index
// needs shifting.
std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    for (const auto& s : m_subMeshes)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

// Set the vertices first, since indices are checked against them. Normals are not updated here;
// call RecalculateNormals if the new triangles should shape them.
bool Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) {
        Log::Error("mesh '" + m_name + "': sub-mesh index " + std::to_string(subMesh) + " refused");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("mesh '" + m_name + "': " + std::to_string(indices.size()) +
                   " triangle indices is not a multiple of three");
        return false;
    }
    for (std::uint32_t index : indices)
        if (index >= m_vertices.size()) {
            Log::Error("mesh '" + m_name + "': triangle index " + std::to_string(index) + " is past the " +
                       std::to_string(m_vertices.size()) + " vertices");
            return false;
        }
    // Gaps are filled with empty sub-meshes: setting index 3 on a mesh that has one sub-mesh
    // creates 1 and 2 empty.
    if (static_cast<std::size_t>(subMesh) >= m_subMeshes.size())
        m_subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(indices);
    ++m_version;
    return true;
}

// The reference points into m_subMeshes, so changing the sub-meshes can invalidate it or alter
// what it shows.
const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) return kNoTriangles;
    return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

// Empties the geometry, skeleton and blend shapes but keeps the name and resource path. The
// version moves forward and is not reset, so the cleared mesh differs in version from its earlier
// state.
void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    m_subMeshes.clear();
    m_bones.clear();
    m_boneWeights.clear();
    m_blendShapes.clear();
    m_rigidBone = -1;
    m_bounds = Bounds{};
    ++m_version;
}

// Gives smooth normals: each vertex sums the cross products of the triangles that use it. A cross
// product is twice the triangle's area long, so large triangles count for more. The direction
// follows the winding, counter-clockwise seen from the front.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(m_vertices.size(), glm::vec3(0.0f));
    for (const auto& s : m_subMeshes)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const glm::vec3& a = m_vertices[s[i]];
            const glm::vec3& b = m_vertices[s[i + 1]];
            const glm::vec3& c = m_vertices[s[i + 2]];
            const glm::vec3 n = glm::cross(b - a, c - a);  // area-weighted
            normals[s[i]] += n;
            normals[s[i + 1]] += n;
            normals[s[i + 2]] += n;
        }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose triangles cancel out, has no direction to
        // scale; it gets +Y, avoiding a division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
    m_normals = std::move(normals);
    ++m_version;
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    // Starts from a real vertex and not from zero, so a mesh away from the origin does not stretch
    // its box to it. Vertices from x = 2 to x = 6 give centre 4 and extent 2.
    glm::vec3 lo = m_vertices.front(), hi = m_vertices.front();
    for (const auto& v : m_vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds.center = (lo + hi) * 0.5f;
    m_bounds.extents = (hi - lo) * 0.5f;
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle. For a closed
// mesh the parts outside it cancel: outward-facing triangles give a positive volume, inward-facing
// ones a negative one. For an open mesh the result depends on where the origin lies.
float Mesh::SignedVolume() const {
    // Accumulated in double: shard meshes have thousands of small triangles whose terms cancel.
    double volume = 0.0;
    for (const auto& s : m_subMeshes)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            // Widened before the products are taken, so they are not rounded to float first. The
            // corners (1,0,0), (0,1,0), (0,0,1) add 1/6.
            const glm::dvec3 p0(m_vertices[s[i]]), p1(m_vertices[s[i + 1]]), p2(m_vertices[s[i + 2]]);
            volume += glm::dot(p0, glm::cross(p1, p2)) / 6.0;
        }
    return static_cast<float>(volume);
}

// Half the length of the cross product of two edges is a triangle's area: legs of 3 and 4 at a
// right angle give 6.
float Mesh::SurfaceArea() const {
    double area = 0.0;
    for (const auto& s : m_subMeshes)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const glm::vec3& a = m_vertices[s[i]];
            area += 0.5 * glm::length(glm::cross(m_vertices[s[i + 1]] - a, m_vertices[s[i + 2]] - a));
        }
    return static_cast<float>(area);
}

// Maps three numbers in [0, 1] to a point on the surface: u1 chooses a triangle in proportion to
// its area, u2 and u3 place the point inside it. Uniform random inputs give an even spread.
// `normal` may be null. Each call walks the triangles for the total area and again for the choice.
glm::vec3 Mesh::SamplePoint(float u1, float u2, float u3, glm::vec3* normal) const {
    const float total = SurfaceArea();
    // With no surface to sample, the centre of the bounds stands in, or the origin for a mesh
    // without vertices.
    if (!(total > 0.0f)) {
        if (normal) *normal = glm::vec3(0, 1, 0);
        return m_vertices.empty() ? glm::vec3(0.0f) : m_bounds.center;
    }
    // Areas are subtracted until nothing is left. With areas 1 and 3, u1 = 0.5 gives pick = 2; the
    // first triangle leaves 1, the second -2, so the second is chosen.
    float pick = std::clamp(u1, 0.0f, 1.0f) * total;
    const glm::vec3* a = nullptr;
    const glm::vec3* b = nullptr;
    const glm::vec3* c = nullptr;
    for (const auto& s : m_subMeshes) {
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            a = &m_vertices[s[i]];
            b = &m_vertices[s[i + 1]];
            c = &m_vertices[s[i + 2]];
            pick -= 0.5f * glm::length(glm::cross(*b - *a, *c - *a));
            if (pick <= 0.0f) break;
        }
        // Leaves the outer loop as well. If rounding keeps `pick` just above zero to the end, the
        // pointers rest on the last triangle; they are not null, since a positive total means at
        // least one triangle was visited.
        if (pick <= 0.0f) break;
    }
    // Uniform over the triangle: fold the unit square onto it.
    float s = std::clamp(u2, 0.0f, 1.0f), t = std::clamp(u3, 0.0f, 1.0f);
    // For example s = 0.8, t = 0.6 lies beyond the diagonal and becomes 0.2, 0.4.
    if (s + t > 1.0f) {
        s = 1.0f - s;
        t = 1.0f - t;
    }
    const glm::vec3 n = glm::cross(*b - *a, *c - *a);
    // A triangle without area can still be picked, for instance the first one when u1 is 0, and
    // normalising its zero cross product would divide by zero.
    if (normal) *normal = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    return *a + (*b - *a) * s + (*c - *a) * t;
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(*this);
    // Without a path the copy counts as a run-time mesh, so a handle to it does not refer back to
    // the original's resource.
    copy->m_path.clear();
    return copy;
}

// Each face has four vertices of its own, 24 in all, because corners shared between faces could
// not carry a separate flat normal and uv for each.
std::shared_ptr<Mesh> Mesh::MakeCube(float size) {
    auto mesh = std::make_shared<Mesh>("Cube");
    const float h = size * 0.5f;
    // Each face: outward normal n and two in-plane axes u, v with cross(u, v) = n, so the quad
    // (-u-v, +u-v, +u+v, -u+v) split as (0,1,2), (0,2,3) faces outwards.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> indices;
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            // The sum has coordinates of -1 or 1, scaled by half the size. For size 1 the first
            // corner of the first face is (1, -1, -1) * 0.5 = (0.5, -0.5, -0.5).
            vertices.push_back((n + u * c.x + v * c.y) * h);
            normals.push_back(n);
            uv.emplace_back((c.x + 1) * 0.5f, (c.y + 1) * 0.5f);
        }
        // `base` shifts the pattern to this face's vertices: the second face starts at 4 and adds
        // 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->m_vertices = std::move(vertices);
    mesh->m_normals = std::move(normals);
    mesh->m_uv = std::move(uv);
    mesh->m_subMeshes.push_back(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
