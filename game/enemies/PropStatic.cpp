/*
 * Answers a hit with a light tap, a sound and an effect at the hit point, and changes no state.
 */
#include "game/enemies/PropStatic.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/enemies/EnemyFx.h"

namespace game {

COLOSSUS_COMPONENT(PropStatic);

void PropStatic::DoImpactForce(const glm::vec3&, const glm::vec3& position, int, bool, bool) {
    EnemyFx::TapticLight();
    EnemyFx::Sound(str_SoundName);
    EnemyFx::Effect(str_EffectName, position, nullptr, 4.0f);
}

}  // namespace game
