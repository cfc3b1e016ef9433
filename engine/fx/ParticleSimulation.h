#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class ParticleSystem;
class World;

// The world's running particle systems, stepped once per frame after the LateUpdate hooks of lower
// order (tweens), so particles written by game code in Update or LateUpdate are moved on the same frame.
class ParticleSimulation {
public:
    static constexpr int kHookOrder = 500;

    explicit ParticleSimulation(World& world);
    ~ParticleSimulation();
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);
    // A fresh seed for a system that names none; the same sequence in every run.
    std::uint32_t NextSeed() { return ++m_seeds * 2654435761u; }

    void StepAll();
    std::size_t size() const { return m_systems.size(); }

private:
    World& m_world;
    std::vector<ParticleSystem*> m_systems;  // null = removed during a step
    std::uint64_t m_hook = 0;
    std::uint32_t m_seeds = 0;
    bool m_stepping = false;
};

}  // namespace engine
