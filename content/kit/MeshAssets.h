#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace kit {

// The ".mesh" resource form of a mesh (the format Mesh::LoadFile reads): vertices, normals, uv and
// colors when present, and sub-meshes. Positions, normals and colours are written to 1e-4, texture
// coordinates to 1e-5; the same mesh gives the same bytes.
nlohmann::json MeshToJson(const engine::Mesh& mesh);

// Gives `object` a MeshFilter naming the mesh resource `meshPath` and a MeshRenderer whose material
// slots name `materialPaths` (resource paths, e.g. the kit's materials). Adds the components only
// when missing, so calling it again just re-points them. Returns the renderer.
engine::MeshRenderer* AttachMesh(engine::GameObject& object, const std::string& meshPath,
                                 const std::vector<std::string>& materialPaths);

}  // namespace kit
