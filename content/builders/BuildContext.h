#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class World;
}  // namespace engine

namespace kit {
class Image;
}

namespace content {

// What a content builder writes into: the built resource folder, through the same engine API an
// editor script would use. Objects are assembled in `world()`, then written as templates or scenes.
class BuildContext {
public:
    BuildContext(engine::World& world, std::filesystem::path resourcesDir, std::filesystem::path contentDir);

    engine::World& world() { return m_world; }
    const std::filesystem::path& resourcesDir() const { return m_resources; }
    // The source folder of designer data (content/).
    const std::filesystem::path& contentDir() const { return m_content; }

    // Runs the authoring step of every game component in the tree, then `afterAuthoring` (the
    // designer's own values that the authoring step would reset, such as a level's enemy health),
    // writes it as the template "<resourcePath>.prefab" and frees the objects. False (with an error
    // recorded) on failure.
    bool WriteTemplate(const std::string& resourcePath, engine::GameObject& root,
                       const std::function<void()>& afterAuthoring = {});
    // Runs the authoring step on each root and writes "Scenes/<name>.scene"; frees the objects.
    bool WriteScene(const std::string& name, const std::vector<engine::GameObject*>& roots);
    // Writes a file under the resource folder; `relativePath` includes its extension.
    bool WriteJson(const std::string& relativePath, const nlohmann::json& json);
    bool WriteBytes(const std::string& relativePath, const std::string& bytes);

    // Writes the mesh as the resource "<resourcePath>.mesh" (what MeshFilter fields name).
    bool WriteMesh(const std::string& resourcePath, const engine::Mesh& mesh);
    // Writes the material as the resource "<resourcePath>.mat".
    bool WriteMaterial(const std::string& resourcePath, const engine::Material& material);
    // Writes the picture as the resource "<resourcePath>.png" (a texture or a whole-image sprite).
    bool WritePng(const std::string& resourcePath, const kit::Image& image);
    // Writes the mesh and gives `object` a MeshFilter naming it and a MeshRenderer with the material
    // slots `materialPaths`. A mesh path written before in this build is written again (last wins).
    // Returns the renderer (null when the mesh could not be written).
    engine::MeshRenderer* AddMesh(engine::GameObject& object, const std::string& meshPath,
                                  const engine::Mesh& mesh, const std::vector<std::string>& materialPaths);

    void Error(std::string message);
    const std::vector<std::string>& errors() const { return m_errors; }
    int written() const { return m_written; }
    // Every resource this build wrote, relative to the resource folder, '/'-separated.
    const std::set<std::string>& writtenPaths() const { return m_writtenPaths; }

private:
    bool Write(const std::string& relativePath, const std::string& bytes);
    engine::World& m_world;
    std::filesystem::path m_resources;
    std::filesystem::path m_content;
    std::vector<std::string> m_errors;
    int m_written = 0;
    std::set<std::string> m_writtenPaths;
};

}  // namespace content
