/*
 * Steps the registered particle systems in LateUpdate through a world hook held from construction
 * to destruction, so the world must outlive this object.
 */
#include "engine/fx/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

ParticleSimulation::ParticleSimulation(World& world) : m_world(world) {
    m_hook = m_world.AddHook(FramePhase::LateUpdate, kHookOrder, [this] { StepAll(); });
}

ParticleSimulation::~ParticleSimulation() {
    m_world.RemoveHook(m_hook);
}

void ParticleSimulation::Add(ParticleSystem* system) {
    if (std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end()) m_systems.push_back(system);
}

void ParticleSimulation::Remove(ParticleSystem* system) {
    auto it = std::find(m_systems.begin(), m_systems.end(), system);
    if (it == m_systems.end()) return;
    // Erasing mid-step would shift later systems down and skip one, so the slot is nulled and
    // swept after the loop.
    if (m_stepping)
        *it = nullptr;
    else
        m_systems.erase(it);
}

void ParticleSimulation::StepAll() {
    m_stepping = true;
    // Indexing survives reallocation when a step adds systems; those also run in this pass.
    for (std::size_t i = 0; i < m_systems.size(); ++i)
        if (ParticleSystem* s = m_systems[i]) s->Step(s->FrameDelta());
    m_stepping = false;
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), nullptr), m_systems.end());
}

}  // namespace engine
