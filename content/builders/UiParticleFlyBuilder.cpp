// The gold flight "UI/Prefabs/ParticleFly": a full-screen panel on the top layer with the coin system
// "goldParticle" and the flight target "pos" next to the gold counter at the top left.

#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiRoot.h"
#include "content/kit/Materials.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/ParticleSystemTarget.h"

COLOSSUS_CONTENT_BUILDER(UiParticleFly) {
    engine::World& world = ctx.world();
    engine::GameObject* root = content::UiRoot::Stretch(world, "ParticleFly", nullptr);
    root->AddComponent<game::ParticleFly>();

    content::UiRoot::Element(world, "pos", root, {0, 1}, {0, 1}, {140, -110}, {80, 80});

    engine::GameObject* coins =
        content::UiRoot::Element(world, "goldParticle", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* ps = coins->AddComponent<engine::ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetLoop(false);
    ps->SetDuration(1.0f);
    ps->SetStartLifetime(1.6f);
    ps->SetStartSpeed(420.0f);
    ps->SetStartSize(40.0f);
    // The coin picture shows its own gold.
    ps->SetStartColor({1.0f, 1.0f, 1.0f, 1.0f});
    ps->SetMaterialPath(std::string(kit::materials::kFxCoin));
    ps->SetShape(engine::ParticleShape::Sphere);
    ps->SetShapeRadius(40.0f);
    ps->SetSimulationSpace(engine::ParticleSimulationSpace::World);
    ps->SetMaxParticles(game::ParticleSystemTarget::kMaxCoins);
    ps->SetRateOverTime(0.0f);
    auto* homing = coins->AddComponent<game::ParticleSystemTarget>();
    homing->needFinishSound = true;

    ctx.WriteTemplate("UI/Prefabs/ParticleFly", *root);
}
