#pragma once

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/fx/Mesh.h"

namespace kit_test {

// Whether every edge of the mesh (vertices welded by position) is shared by exactly two triangles
// that run it in opposite directions: a closed, consistently wound surface. Explains the first fault.
inline std::string ClosedSurfaceFault(const engine::Mesh& mesh) {
    using Key = std::tuple<long, long, long>;
    auto key = [](const glm::vec3& p) {
        return Key{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                const Key a = key(mesh.vertices()[t[i + e]]);
                const Key b = key(mesh.vertices()[t[i + (e + 1) % 3]]);
                if (a == b) return "a triangle has a zero-length edge";
                ++edges[{a, b}];
            }
    }
    for (const auto& [edge, count] : edges) {
        if (count != 1) return "an edge is run " + std::to_string(count) + " times in one direction";
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != 1) return "an edge has no opposite";
    }
    return {};
}

// Normals unit length and, per triangle, on the side the winding says.
inline std::string NormalFault(const engine::Mesh& mesh) {
    if (mesh.normals().size() != mesh.vertexCount()) return "normals missing";
    for (const auto& n : mesh.normals())
        if (std::fabs(glm::length(n) - 1.0f) > 1e-4f) return "a normal is not unit length";
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const auto& v = mesh.vertices();
            const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (glm::length(face) < 1e-9f) continue;
            for (int k = 0; k < 3; ++k)
                if (glm::dot(glm::normalize(face), mesh.normals()[t[i + k]]) < 0.99f)
                    return "a vertex normal is not the face normal of its flat triangle";
        }
    }
    return {};
}

}  // namespace kit_test
