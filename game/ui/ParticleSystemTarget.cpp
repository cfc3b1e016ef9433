/*
 * Steers a particle system's dying particles to a target and signals both their arrival and the
 * end of the system. Play configures and starts the system; from then on LateUpdate does the work
 * each frame, copying the particles out, moving them and writing them back. finishSoundPlayTime
 * links the movement to the sound: homing particles lower it to their remaining life, and the
 * sound is due when it reaches zero.
 */
#include "game/ui/ParticleSystemTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/platform/VornUtils.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(ParticleSystemTarget);

void ParticleSystemTarget::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("f_Time", f_Time);
    archive.Field("Speed", Speed);
    archive.Field("SpeedSmoothness", SpeedSmoothness);
    archive.Field("Target", Target);
    archive.Field("needFinishSound", needFinishSound);
    archive.Field("needFinishVibrate", needFinishVibrate);
    archive.Field("currentParticleSystem", currentParticleSystem);
}

void ParticleSystemTarget::LoadState() {
    CommonInheritTool::LoadState();
    currentParticleSystem = GetComponent<engine::ParticleSystem>();
}

void ParticleSystemTarget::Awake() {
    if (!currentParticleSystem) currentParticleSystem = GetComponent<engine::ParticleSystem>();
}

void ParticleSystemTarget::Play(const glm::vec3& start, engine::Transform* end, int count) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("gold_get");
    if (!currentParticleSystem) currentParticleSystem = GetComponent<engine::ParticleSystem>();
    engine::ParticleSystem* ps = currentParticleSystem.Get();
    if (!ps) return;
    ps->transform()->SetPosition(start);
    ps->SetMaxParticles(std::min(count, kMaxCoins));
    // Only the number alive at once is capped: a count of 800 emits 800 per second but holds at
    // most 500.
    ps->SetRateOverTime(static_cast<float>(count));
    ps->SetPrewarm(true);
    Target = end;
    ps->Play();
}

void ParticleSystemTarget::LateUpdate() {
    engine::ParticleSystem* ps = currentParticleSystem.Get();
    if (!ps) return;
    if (!ps->IsAlive()) {
        // isAlive is set only after a frame that saw the system alive, so a system that has not
        // yet started raises no end event.
        if (isAlive) {
            isAlive = false;
            const engine::ED_Void ended = ED_OnPlayEnd;
            // Cleared before the call, so a listener can subscribe again for the next flight
            // without being wiped out.
            ED_OnPlayEnd.Clear();
            ended.Invoke();
        }
        return;
    }
    isAlive = true;
    const float dt = engine::Time::Get().deltaTime();
    if (needFinishSound && finishSoundPlayTime > 0) finishSoundPlayTime -= dt;

    if (engine::Transform* target = Target.Get()) {
        glm::vec3 goal = target->position();
        // Particle positions are in the simulation space, so a local system needs the world target
        // converted before the two can be subtracted.
        if (ps->simulationSpace() == engine::ParticleSimulationSpace::Local)
            goal = ps->transform()->InverseTransformPoint(goal);
        const int n = ps->GetParticles(m_buffer);
        bool moved = false;
        for (int i = 0; i < n; ++i) {
            engine::Particle& p = m_buffer[static_cast<std::size_t>(i)];
            // Skipping younger particles also keeps the base of the power below from going
            // negative.
            if (p.remainingLifetime > f_Time) continue;
            const float pull =
                std::clamp(std::pow(f_Time - p.remainingLifetime, SpeedSmoothness) * Speed, 0.0f, 1.0f);
            p.position += (goal - p.position) * pull;
            finishSoundPlayTime = std::min(p.remainingLifetime, finishSoundPlayTime);
            moved = true;
        }
        if (moved) ps->SetParticles(m_buffer, n);
    }

    // CanClick is asked last, so the shared debounce is consulted only when a sound is due. If it
    // refuses, the countdown stays at or below zero and the next live frame tries again.
    if (needFinishSound && finishSoundPlayTime <= 0 && VornUtils::CanClick("playSound", ArrivalInterval())) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("gold_collect");
        SKUtils::TapticImpact(TapticImpactType::Light);
        // Back to the idle value, from which the next homing particle can lower it again.
        finishSoundPlayTime = kNoSound;
    }
}

}  // namespace game
