/*
 * Starts a homing flight from wherever the particle system already is, leaving the pull and the
 * arrival sound to the base class's LateUpdate.
 */
#include "game/ui/ParticleSystemFly.h"

#include "engine/resources/ComponentRegistry.h"

namespace game {

COLOSSUS_COMPONENT(ParticleSystemFly);

void ParticleSystemFly::Play(engine::Transform* end) {
    if (!currentParticleSystem) currentParticleSystem = GetComponent<engine::ParticleSystem>();
    Target = end;
    if (engine::ParticleSystem* ps = currentParticleSystem.Get()) {
        ps->SetPrewarm(true);
        ps->Play();
    }
}

}  // namespace game
