#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
class Object;
}  // namespace engine

namespace game {

// The small shared steps of the enemies' reactions: pooled effects that recycle themselves, sounds
// with "|||" variants, haptics, delayed calls that die with their owner, and vector helpers that never
// hand NaN to physics.
class EnemyFx {
public:
    // Makes the effect template `name` (pool kind Effect) under `parent` (the scene root without one),
    // at `position`, and gives it back to the pool after `recycleAfter` seconds of game time. Nothing
    // for an empty name; null when the template is missing.
    static engine::GameObject* Effect(const std::string& name, const glm::vec3& position,
                                      engine::Transform* parent, float recycleAfter);
    // Plays one of the "|||"-separated variants of `key`; nothing for an empty key.
    static void Sound(const std::string& key, bool randomVariant = false);
    static void TapticLight();
    static void TapticHeavy();

    // Runs `fn` after `seconds` of game time on the timer service, unless `owner` is gone by then.
    static void After(float seconds, const engine::Object* owner, std::function<void()> fn);

    // A zero (or not finite) vector normalises to zero.
    static glm::vec3 SafeNormalize(const glm::vec3& v);
    static bool Finite(const glm::vec3& v);
};

}  // namespace game
