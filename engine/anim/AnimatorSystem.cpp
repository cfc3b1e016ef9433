#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : m_world(world), m_elapsed(world.time()) {
    // The hook goes with the world; the system is a service and lives exactly as long.
    world.AddHook(FramePhase::Update, HookOrder::Animators, [this] {
        const ElapsedTime::Elapsed e = m_elapsed.Take();
        Tick(e.scaled, e.unscaled);
    });
}

void AnimatorSystem::Register(Animator* animator) {
    if (animator && std::find(m_animators.begin(), m_animators.end(), animator) == m_animators.end())
        m_animators.push_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) {
    const auto it = std::find(m_animators.begin(), m_animators.end(), animator);
    if (it == m_animators.end()) return;
    if (m_ticking)
        *it = nullptr;
    else
        m_animators.erase(it);
}

std::size_t AnimatorSystem::Count() const {
    return static_cast<std::size_t>(
        std::count_if(m_animators.begin(), m_animators.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::Tick(double scaledDelta, double unscaledDelta) {
    m_ticking = true;
    // Animators enabled during the pass (by clip events) wait for the next frame.
    const std::size_t n = m_animators.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = m_animators[i];
        if (!a || a->IsDestroying()) continue;
        a->Advance(a->unscaledTime() ? unscaledDelta : scaledDelta);
    }
    m_ticking = false;
    std::erase(m_animators, nullptr);
}

}  // namespace engine
