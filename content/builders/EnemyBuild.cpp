/*
 * Assembles objects in a build world and saves them as templates, with helpers for holders,
 * children, skinned meshes and particle bursts. Callers make an inactive holder, hang a child
 * under it, add components to the child, write it through the BuildContext and destroy the holder
 * last. WriteBurst runs that whole path for one effect, while AddBurst can be called alone when
 * the particle system needs changes before it is written.
 */
#include "content/builders/EnemyBuild.h"

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/ParticleSystem.h"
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
    // Parent first, then position, so the offset is read in the parent's space; with a null parent
    // the object stays at the top level.
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

engine::SkinnedMeshRenderer* AddSkinnedMesh(BuildContext& ctx, engine::GameObject& object,
                                            const std::string& meshPath, const engine::Mesh& mesh,
                                            const std::vector<std::string>& materials) {
    ctx.WriteMesh(meshPath, mesh);
    auto* skin = object.GetComponent<engine::SkinnedMeshRenderer>();
    // Reuses a renderer already on the object, so a second call changes it instead of adding
    // another.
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

engine::ParticleSystem* AddBurst(engine::GameObject& object, const Burst& b) {
    auto* ps = object.AddComponent<engine::ParticleSystem>();
    ps->SetLoop(b.loop);
    ps->SetDuration(b.loop ? 1.0f : 0.5f);
    ps->SetStartLifetime(b.life);
    ps->SetStartSpeed(b.speed);
    ps->SetStartSize(b.size);
    ps->SetStartColor(b.colour);
    ps->SetGravityModifier(b.gravity);
    ps->SetShape(engine::ParticleShape::Sphere);
    ps->SetShapeRadius(b.size);
    if (b.loop) {
        ps->SetRateOverTime(static_cast<float>(b.count));
    } else {
        ps->SetRateOverTime(0);
        ps->SetBursts({engine::ParticleBurst{0.0f, b.count, 1, 0.01f}});
    }
    // Twice the count: a burst of 70 may hold 140 particles. A looping effect keeps about count
    // times life alive, so a life above 2 s would run into this cap.
    ps->SetMaxParticles(b.count * 2);
    ps->SetSimulationSpace(engine::ParticleSimulationSpace::World);
    if (!b.material.empty()) ps->SetMaterialPath(std::string(b.material));
    ps->SetEndAlpha(b.endAlpha);
    ps->SetEndSize(b.endSize);
    return ps;
}

void WriteBurst(BuildContext& ctx, const Burst& b) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = Staging(world, "staging");
    engine::GameObject* root = Child(world, staging->transform(), b.name);
    AddBurst(*root, b);
    ctx.WriteTemplate(std::string("Effect/Prefabs/") + b.name, *root);
    // Must follow WriteTemplate, since the child being written goes down with its holder.
    world.DestroyImmediate(staging);
}

}  // namespace content::enemy_build
