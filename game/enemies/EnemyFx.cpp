/*
 * Small helpers for effects, sounds, haptics, delayed calls and vector checks. Those that need a
 * pool, sound or timer manager quietly do nothing when it is absent, so callers need no checks of
 * their own, though Effect may return null.
 */
#include "game/enemies/EnemyFx.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"
#include "game/services/TimerManager.h"

namespace game {

engine::GameObject* EnemyFx::Effect(const std::string& name, const glm::vec3& position,
                                    engine::Transform* parent, float recycleAfter) {
    if (name.empty()) return nullptr;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return nullptr;
    engine::GameObject* go = pool->CreatePool(name, PoolType::Effect, parent);
    if (!go) return nullptr;
    go->transform()->SetPosition(position);
    // The effect is handed back to the pool after recycleAfter, so callers should not hold on to
    // the returned object beyond that.
    pool->TimingRecycleObj(recycleAfter, go, parent == nullptr);
    return go;
}

void EnemyFx::Sound(const std::string& key, bool randomVariant) {
    if (key.empty()) return;
    const std::string chosen = SKUtils::RandomString(key, randomVariant);
    if (chosen.empty()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(chosen);
}

void EnemyFx::TapticLight() {
    SKUtils::TapticImpact(TapticImpactType::Light);
}

void EnemyFx::TapticHeavy() {
    SKUtils::TapticImpact(TapticImpactType::Heavy);
}

void EnemyFx::After(float seconds, const engine::Object* owner, std::function<void()> fn) {
    TimerManager* timers = TimerManager::Instance();
    if (!timers || !fn) return;
    // The shared life record outlives the owner without keeping it alive; its target tells the
    // timer whether to skip fn. With a null owner there is no record and fn runs unconditionally.
    std::shared_ptr<engine::ObjectLife> life = owner ? owner->Life() : nullptr;
    timers->DoTime(seconds, std::function<void()>([life, fn = std::move(fn)]() {
        if (life && !life->target) return;
        fn();
    }));
}

bool EnemyFx::Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 EnemyFx::SafeNormalize(const glm::vec3& v) {
    if (!Finite(v)) return glm::vec3(0.0f);
    const float len = glm::length(v);
    // Dividing by a length near zero would give NaN or huge values, so such vectors become zero.
    // For example, (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    return len > 1e-6f ? v / len : glm::vec3(0.0f);
}

}  // namespace game
