/*
 * Connects the world's asset interface to the resource cache and the object serializer. A scene
 * name becomes a resource path, then a loaded document, then objects. A copy is written to JSON
 * and built again, so it goes through the same steps as a template.
 */
#include "engine/resources/ResourceAssets.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/ObjectSerializer.h"
#include "engine/resources/Template.h"

namespace engine {

namespace {
std::string ScenePath(std::string_view name) {
    return "Scenes/" + std::string(name);
}
}  // namespace

std::unique_ptr<WorldAssets> WorldAssets::Create() {
    return std::make_unique<ResourceAssets>();
}

bool ResourceAssets::HasScene(std::string_view name) {
    // CheckPath returns the reason for a refusal, so a set value means the name is unusable.
    if (Resources::CheckPath(name)) return false;
    return m_resources.Exists<SceneAsset>(ScenePath(name));
}

bool ResourceAssets::BuildScene(World& world, std::string_view name, Scene& scene) {
    auto asset = m_resources.Load<SceneAsset>(ScenePath(name));
    if (!asset) {
        Log::Error("scene '" + std::string(name) + "' could not be read");
        return false;
    }
    return ObjectSerializer::InstantiateScene(world, asset->document, scene, asset->path);
}

GameObject* ResourceAssets::Instantiate(World& world, const Template& tmpl, Transform* parent) {
    return ObjectSerializer::Instantiate(world, tmpl.root(), parent, nullptr, tmpl.path());
}

GameObject* ResourceAssets::Copy(World& world, const GameObject& original, Transform* parent) {
    ObjectSerializer::WriteOptions options;
    // Original and copy share a world, so outside targets can be found by id; without this they
    // would become null.
    options.allowExternalReferences = true;
    const nlohmann::json node = ObjectSerializer::Write(original, options);
    return ObjectSerializer::Instantiate(world, node, parent, nullptr, "copy of '" + original.name() + "'");
}

}  // namespace engine
