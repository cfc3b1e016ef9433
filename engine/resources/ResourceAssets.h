#pragma once

#include <memory>
#include <string_view>

#include "engine/core/WorldAssets.h"
#include "engine/resources/Resources.h"

namespace engine {

// The world's assets read from resource files: a resource cache, scenes as "Scenes/<name>" scene
// files, and object trees built and copied through the object serializer.
class ResourceAssets final : public WorldAssets {
public:
    Resources& resources() override { return m_resources; }
    bool HasScene(std::string_view name) override;
    bool BuildScene(World& world, std::string_view name, Scene& scene) override;
    GameObject* Instantiate(World& world, const Template& tmpl, Transform* parent) override;
    GameObject* Copy(World& world, const GameObject& original, Transform* parent) override;

private:
    Resources m_resources;
};

}  // namespace engine
