#include "content/builders/EnemyBuild.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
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

namespace {
std::vector<float> Cuts(float length, int n, engine::Random& rng) {
    std::vector<float> cuts{0.0f};
    for (int i = 1; i < n; ++i) {
        const float even = length * static_cast<float>(i) / static_cast<float>(n);
        cuts.push_back(even + rng.Range(-0.25f, 0.25f) * length / static_cast<float>(n));
    }
    cuts.push_back(length);
    return cuts;
}
}  // namespace

std::vector<Shard> FractureBox(const glm::vec3& size, int nx, int ny, int nz, std::uint32_t seed,
                               const glm::vec3& colour) {
    engine::Random rng(seed);
    const auto xs = Cuts(size.x, std::max(nx, 1), rng);
    const auto ys = Cuts(size.y, std::max(ny, 1), rng);
    const auto zs = Cuts(size.z, std::max(nz, 1), rng);
    std::vector<Shard> out;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j)
            for (std::size_t k = 0; k + 1 < zs.size(); ++k) {
                Shard s;
                s.size = glm::vec3(xs[i + 1] - xs[i], ys[j + 1] - ys[j], zs[k + 1] - zs[k]);
                s.centre = glm::vec3(xs[i] + s.size.x * 0.5f - size.x * 0.5f, ys[j] + s.size.y * 0.5f,
                                     zs[k] + s.size.z * 0.5f - size.z * 0.5f);
                // A lighter or darker storey band, so the heap reads as pieces of the facade.
                const float shade = (j % 2 == 0) ? 1.0f : 0.86f;
                s.mesh.SetColour(glm::vec4(colour * shade, 1.0f));
                s.mesh.Box(s.size);
                out.push_back(std::move(s));
            }
    return out;
}

}  // namespace content::enemy_build
