#include "engine/fx/Mesh.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/Template.h"

namespace engine {

bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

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

const std::vector<std::uint32_t> kNoTriangles;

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
        if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0)) {
            error = "a triangle index is not a whole number of at least 0";
            return false;
        }
        out.push_back(v.get<std::uint32_t>());
    }
    return true;
}

}  // namespace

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
        for (std::uint32_t index : indices)
            if (index >= mesh->m_vertices.size()) {
                error = "sub-mesh " + std::to_string(i) + " names vertex " + std::to_string(index) + " of " +
                        std::to_string(mesh->m_vertices.size());
                return nullptr;
            }
        mesh->m_subMeshes.push_back(std::move(indices));
    }
    if (mesh->m_normals.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    m_vertices = std::move(vertices);
    if (m_normals.size() != m_vertices.size()) m_normals.clear();
    if (m_uv.size() != m_vertices.size()) m_uv.clear();
    if (m_colors.size() != m_vertices.size()) m_colors.clear();
    ++m_version;
    RecalculateBounds();
}

void Mesh::SetSubMeshCount(int count) {
    m_subMeshes.resize(static_cast<std::size_t>(std::max(0, count)));
    ++m_version;
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    for (const auto& s : m_subMeshes)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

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
    if (static_cast<std::size_t>(subMesh) >= m_subMeshes.size())
        m_subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(indices);
    ++m_version;
    return true;
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) return kNoTriangles;
    return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    m_subMeshes.clear();
    m_bounds = Bounds{};
    ++m_version;
}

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
    glm::vec3 lo = m_vertices.front(), hi = m_vertices.front();
    for (const auto& v : m_vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds.center = (lo + hi) * 0.5f;
    m_bounds.extents = (hi - lo) * 0.5f;
}

float Mesh::SignedVolume() const {
    // Accumulated in double: shard meshes have thousands of small triangles whose terms cancel.
    double volume = 0.0;
    for (const auto& s : m_subMeshes)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const glm::dvec3 p0(m_vertices[s[i]]), p1(m_vertices[s[i + 1]]), p2(m_vertices[s[i + 2]]);
            volume += glm::dot(p0, glm::cross(p1, p2)) / 6.0;
        }
    return static_cast<float>(volume);
}

float Mesh::SurfaceArea() const {
    double area = 0.0;
    for (const auto& s : m_subMeshes)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const glm::vec3& a = m_vertices[s[i]];
            area += 0.5 * glm::length(glm::cross(m_vertices[s[i + 1]] - a, m_vertices[s[i + 2]] - a));
        }
    return static_cast<float>(area);
}

glm::vec3 Mesh::SamplePoint(float u1, float u2, float u3, glm::vec3* normal) const {
    const float total = SurfaceArea();
    if (!(total > 0.0f)) {
        if (normal) *normal = glm::vec3(0, 1, 0);
        return m_vertices.empty() ? glm::vec3(0.0f) : m_bounds.center;
    }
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
        if (pick <= 0.0f) break;
    }
    // Uniform over the triangle: fold the unit square onto it.
    float s = std::clamp(u2, 0.0f, 1.0f), t = std::clamp(u3, 0.0f, 1.0f);
    if (s + t > 1.0f) {
        s = 1.0f - s;
        t = 1.0f - t;
    }
    const glm::vec3 n = glm::cross(*b - *a, *c - *a);
    if (normal) *normal = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    return *a + (*b - *a) * s + (*c - *a) * t;
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(*this);
    copy->m_path.clear();
    return copy;
}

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
            vertices.push_back((n + u * c.x + v * c.y) * h);
            normals.push_back(n);
            uv.emplace_back((c.x + 1) * 0.5f, (c.y + 1) * 0.5f);
        }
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
