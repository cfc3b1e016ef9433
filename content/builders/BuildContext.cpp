#include "content/builders/BuildContext.h"

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/ObjectSerializer.h"
#include "engine/resources/Resources.h"
#include "game/services/CommonInheritTool.h"

namespace content {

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
    std::filesystem::create_directories(file.parent_path(), ec);
    // Write beside, then rename: a build stopped half-way never leaves a truncated resource.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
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
    ++m_written;
    return true;
}

bool BuildContext::WriteTemplate(const std::string& resourcePath, engine::GameObject& root) {
    game::CommonInheritTool::DoLoadAll(root);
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

void BuildContext::Error(std::string message) {
    m_errors.push_back(std::move(message));
}

}  // namespace content
