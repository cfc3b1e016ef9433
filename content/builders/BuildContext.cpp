/*
 * Turns engine objects, meshes, materials and pictures into resource files. Each public writer
 * produces its bytes in memory and hands them to the private Write, which checks the path,
 * replaces the file and updates the count and set of written paths. Failures are added to the
 * error list and reported as false or null, so a build can carry on and show them together at the
 * end.
 */
#include "content/builders/BuildContext.h"

#include <fstream>

#include "content/builders/PngWriter.h"
#include "content/kit/Image.h"
#include "content/kit/MeshAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/resources/ObjectSerializer.h"
#include "engine/resources/Resources.h"
#include "game/data/CommonInheritTool.h"

namespace content {

// The world is held by reference and must outlive this context.
BuildContext::BuildContext(engine::World& world, std::filesystem::path resourcesDir,
                           std::filesystem::path contentDir)
    : m_world(world), m_resources(std::move(resourcesDir)), m_content(std::move(contentDir)) {}

bool BuildContext::Write(const std::string& relativePath, const std::string& bytes) {
    if (auto why = engine::Resources::CheckPath(relativePath)) {
        Error("cannot write '" + relativePath + "': " + *why);
        return false;
    }
    const std::filesystem::path file = m_resources / relativePath;
    std::error_code ec;
    // The result is not tested here: if the folder could not be made, opening the stream below
    // fails and records the error.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Write beside, then rename: a build stopped half-way never leaves a truncated resource.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows can refuse while the
        // file is open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) {
            Error("cannot write " + file.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Error("cannot write " + file.string() + ": " + ec.message());
        return false;
    }
    // Renaming replaces an existing file, so writing one path twice keeps the last content, adds
    // two to m_written and leaves a single entry in m_writtenPaths.
    ++m_written;
    m_writtenPaths.insert(std::filesystem::path(relativePath).generic_string());
    return true;
}

bool BuildContext::WriteTemplate(const std::string& resourcePath, engine::GameObject& root,
                                 const std::function<void()>& afterAuthoring) {
    // The order matters: afterAuthoring must follow the authoring step to override its values, and
    // both must precede serialization to reach the file. The root is destroyed even when the write
    // then fails, so callers must not use it afterwards.
    game::CommonInheritTool::DoLoadAll(root);
    if (afterAuthoring) afterAuthoring();
    const nlohmann::json json = engine::ObjectSerializer::Write(root);
    m_world.DestroyImmediate(&root);
    return Write(resourcePath + ".prefab", json.dump(1) + "\n");
}

bool BuildContext::WriteScene(const std::string& name, const std::vector<engine::GameObject*>& roots) {
    nlohmann::json doc = {{"objects", nlohmann::json::array()}};
    for (engine::GameObject* root : roots) {
        game::CommonInheritTool::DoLoadAll(*root);
        doc["objects"].push_back(engine::ObjectSerializer::Write(*root));
    }
    // Destruction waits until every root is serialized, so the authoring step of a later root can
    // still reach objects under an earlier one.
    for (engine::GameObject* root : roots)
        m_world.DestroyImmediate(root);
    return Write("Scenes/" + name + ".scene", doc.dump(1) + "\n");
}

bool BuildContext::WriteJson(const std::string& relativePath, const nlohmann::json& json) {
    return Write(relativePath, json.dump(1) + "\n");
}

bool BuildContext::WriteBytes(const std::string& relativePath, const std::string& bytes) {
    return Write(relativePath, bytes);
}

bool BuildContext::WriteMesh(const std::string& resourcePath, const engine::Mesh& mesh) {
    // Compact: meshes are the largest resources of the build.
    return Write(resourcePath + ".mesh", kit::MeshToJson(mesh).dump() + "\n");
}

bool BuildContext::WriteMaterial(const std::string& resourcePath, const engine::Material& material) {
    // An unnamed material takes the last path segment: "Props/rock" gives "rock". Without a slash,
    // rfind returns npos, adding 1 wraps to 0 and the whole path is used.
    nlohmann::json doc = {{"name", material.name().empty() ? resourcePath.substr(resourcePath.rfind('/') + 1)
                                                           : material.name()},
                          {"shader", material.shader()}};
    const glm::vec4 c = material.color();
    doc["color"] = {c.x, c.y, c.z, c.w};
    if (!material.mainTexture().empty()) doc["texture"] = material.mainTexture();
    if (!material.floats().empty()) {
        doc["floats"] = nlohmann::json::object();
        for (const auto& [key, value] : material.floats())
            doc["floats"][key] = value;
    }
    if (!material.colors().empty()) {
        doc["colors"] = nlohmann::json::object();
        for (const auto& [key, value] : material.colors())
            doc["colors"][key] = {value.x, value.y, value.z, value.w};
    }
    return Write(resourcePath + ".mat", doc.dump(1) + "\n");
}

bool BuildContext::WritePng(const std::string& resourcePath, const kit::Image& image) {
    const std::string bytes = PngWriter::Encode(image.width(), image.height(), image.pixels());
    // Empty output is how a failed encode shows; returning here keeps an empty .png from being
    // written.
    if (bytes.empty()) {
        Error("cannot encode picture '" + resourcePath + "'");
        return false;
    }
    return Write(resourcePath + ".png", bytes);
}

engine::MeshRenderer* BuildContext::AddMesh(engine::GameObject& object, const std::string& meshPath,
                                            const engine::Mesh& mesh,
                                            const std::vector<std::string>& materialPaths) {
    // The mesh is written first, so on failure the object gets no components.
    if (!WriteMesh(meshPath, mesh)) return nullptr;
    return kit::AttachMesh(object, meshPath, materialPaths);
}

void BuildContext::Error(std::string message) {
    m_errors.push_back(std::move(message));
}

}  // namespace content
