#include "content/builders/EnemyBuild.h"

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/resources/JsonFieldReader.h"

namespace content::enemy_build {

engine::GameObject* Staging(engine::World& world, const std::string& name) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->SetActive(false);
    return go;
}

engine::GameObject* Child(engine::World& world, engine::Transform* parent, const std::string& name,
                          const glm::vec3& localPosition) {
    engine::GameObject* go = world.CreateGameObject(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

engine::SkinnedMeshRenderer* AddSkinnedMesh(BuildContext& ctx, engine::GameObject& object,
                                            const std::string& meshPath, const engine::Mesh& mesh,
                                            const std::vector<std::string>& materials) {
    ctx.WriteMesh(meshPath, mesh);
    auto* skin = object.GetComponent<engine::SkinnedMeshRenderer>();
    if (!skin) skin = object.AddComponent<engine::SkinnedMeshRenderer>();
    // Through the fields, so the renderer holds resource paths as a loaded template does.
    const nlohmann::json fields = {{"mesh", meshPath}, {"materials", materials}};
    engine::JsonFieldReader reader(fields, "skinned mesh '" + meshPath + "'");
    skin->Fields(reader);
    engine::Bounds b;
    b.center = mesh.bounds().center;
    b.extents = mesh.bounds().extents;
    skin->SetLocalBounds(b);
    return skin;
}

}  // namespace content::enemy_build
