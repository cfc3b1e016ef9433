#include "content/kit/MeshAssets.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/resources/JsonFieldReader.h"

namespace kit {

namespace {

// Numbers to a fixed grid (0.1 mm, 1e-5 of a texture): the files stay a third of the size of the
// shortest float form, and the grid is far below anything drawn.
double Q(float v, double step) {
    const double q = std::round(static_cast<double>(v) / step) * step;
    return q == 0.0 ? 0.0 : q;  // no "-0"
}

}  // namespace

nlohmann::json MeshToJson(const engine::Mesh& mesh) {
    nlohmann::json doc = nlohmann::json::object();
    doc["name"] = mesh.name();
    auto& vertices = doc["vertices"] = nlohmann::json::array();
    for (const auto& v : mesh.vertices())
        vertices.push_back({Q(v.x, 1e-4), Q(v.y, 1e-4), Q(v.z, 1e-4)});
    if (mesh.normals().size() == mesh.vertexCount() && !mesh.normals().empty()) {
        auto& normals = doc["normals"] = nlohmann::json::array();
        for (const auto& n : mesh.normals())
            normals.push_back({Q(n.x, 1e-4), Q(n.y, 1e-4), Q(n.z, 1e-4)});
    }
    if (mesh.uv().size() == mesh.vertexCount() && !mesh.uv().empty()) {
        auto& uv = doc["uv"] = nlohmann::json::array();
        for (const auto& t : mesh.uv())
            uv.push_back({Q(t.x, 1e-5), Q(t.y, 1e-5)});
    }
    if (mesh.colors().size() == mesh.vertexCount() && !mesh.colors().empty()) {
        auto& colours = doc["colors"] = nlohmann::json::array();
        for (const auto& c : mesh.colors())
            colours.push_back({Q(c.x, 1e-4), Q(c.y, 1e-4), Q(c.z, 1e-4), Q(c.w, 1e-4)});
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
