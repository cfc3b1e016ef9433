#include "content/kit/MeshAssets.h"

#include "engine/core/GameObject.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/resources/JsonFieldReader.h"

namespace kit {

nlohmann::json MeshToJson(const engine::Mesh& mesh) {
    nlohmann::json doc = nlohmann::json::object();
    doc["name"] = mesh.name();
    auto& vertices = doc["vertices"] = nlohmann::json::array();
    for (const auto& v : mesh.vertices())
        vertices.push_back({v.x, v.y, v.z});
    if (mesh.normals().size() == mesh.vertexCount() && !mesh.normals().empty()) {
        auto& normals = doc["normals"] = nlohmann::json::array();
        for (const auto& n : mesh.normals())
            normals.push_back({n.x, n.y, n.z});
    }
    if (mesh.uv().size() == mesh.vertexCount() && !mesh.uv().empty()) {
        auto& uv = doc["uv"] = nlohmann::json::array();
        for (const auto& t : mesh.uv())
            uv.push_back({t.x, t.y});
    }
    if (mesh.colors().size() == mesh.vertexCount() && !mesh.colors().empty()) {
        auto& colours = doc["colors"] = nlohmann::json::array();
        for (const auto& c : mesh.colors())
            colours.push_back({c.x, c.y, c.z, c.w});
    }
    auto& subs = doc["subMeshes"] = nlohmann::json::array();
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        subs.push_back(mesh.GetTriangles(s));
    return doc;
}

engine::MeshRenderer* AttachMesh(engine::GameObject& object, const std::string& meshPath,
                                 const std::vector<std::string>& materialPaths) {
    auto* filter = object.GetComponent<engine::MeshFilter>();
    if (!filter) filter = object.AddComponent<engine::MeshFilter>();
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = object.AddComponent<engine::MeshRenderer>();
    // Set through the fields so the components hold resource paths, exactly as a loaded template does.
    const nlohmann::json filterFields = {{"mesh", meshPath}};
    engine::JsonFieldReader filterReader(filterFields, "kit mesh '" + meshPath + "'");
    filter->Fields(filterReader);
    const nlohmann::json rendererFields = {{"materials", materialPaths}};
    engine::JsonFieldReader rendererReader(rendererFields, "kit mesh '" + meshPath + "'");
    renderer->Fields(rendererReader);
    return renderer;
}

}  // namespace kit
