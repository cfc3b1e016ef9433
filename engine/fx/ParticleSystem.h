#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/fx/AssetHandle.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"

namespace engine {

// One live particle. Positions and velocities are in the system's simulation space: world space, or
// the system object's local space (see ParticleSystem::simulationSpace).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float startLifetime = 1.0f;
    // Seconds left; a particle written back with 0 or less is removed at the next step.
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
};

enum class ParticleSimulationSpace { Local = 0, World = 1 };
// Where new particles start: the system's origin (random directions), a sphere's surface (outwards), a
// cone around the system's forward axis, or a mesh's surface (along the face normals).
enum class ParticleShape { Point = 0, Sphere = 1, Cone = 2, Mesh = 3 };

// A timed extra emission of `count` particles, repeated `cycles` times `interval` seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
    void Fields(FieldArchive& archive);
};

// Particles simulated on the CPU, so effects behave the same with and without a window. Each frame,
// after every LateUpdate and the tweens, the enabled systems step by the frame's game time (or real time
// with `useUnscaledTime`) times `simulationSpeed`: particles age, fall by gravity × `gravityModifier`,
// move by their velocity and die when their remaining life runs out; while emitting, the system adds
// `rateOverTime` particles per second and its bursts, never holding more than `maxParticles`. A run lasts
// `duration` seconds; a looping run starts over, a non-looping one stops emitting and the system stays
// alive until its last particle dies. Game code may read and rewrite the live particles between steps
// (GetParticles / SetParticles). Random draws come from the system's own generator, never the game's.
//
// Play, Stop, Clear and IsAlive act on the child systems too unless told otherwise.
class ParticleSystem final : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // --- control
    // Starts a run (from time 0) unless one is playing; resumes a paused one. With `prewarm` and
    // `loop` the system starts as if it had already run one whole duration.
    void Play(bool withChildren = true);
    // Stops emitting; the particles already out live on (or vanish at once with clear).
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, whether or not the system plays.
    void Emit(int count);
    // Steps the system (and its children) by `seconds` right now, as frames would.
    void Simulate(float seconds, bool withChildren = true);
    // Emitting, or particles still out (in this system or, with children, any child system).
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    bool isEmitting() const { return m_state == State::Playing && m_emitting; }
    // Seconds into the current run.
    float time() const { return m_time; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }

    // --- live particles
    // Copies the live particles into `out` (resized to fit); returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles by the first `count` of `particles` (all of them with -1); at most
    // maxParticles are kept.
    void SetParticles(const std::vector<Particle>& particles, int count = -1);
    const std::vector<Particle>& particles() const { return m_particles; }
    // A particle position in world space.
    glm::vec3 ToWorld(const glm::vec3& simulationPosition) const;

    // --- main settings
    float duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    bool loop() const { return m_loop; }
    void SetLoop(bool on) { m_loop = on; }
    bool prewarm() const { return m_prewarm; }
    void SetPrewarm(bool on) { m_prewarm = on; }
    float startDelay() const { return m_startDelay; }
    void SetStartDelay(float seconds) { m_startDelay = seconds; }
    float startLifetime() const { return m_startLifetime; }
    void SetStartLifetime(float seconds) { m_startLifetime = seconds; }
    float startSpeed() const { return m_startSpeed; }
    void SetStartSpeed(float speed) { m_startSpeed = speed; }
    float startSize() const { return m_startSize; }
    void SetStartSize(float size) { m_startSize = size; }
    const glm::vec4& startColor() const { return m_startColor; }
    void SetStartColor(const glm::vec4& c) { m_startColor = c; }
    // Over a particle's life its drawn opacity goes from its colour's alpha to that times `endAlpha`,
    // and its drawn size from its start size to that times `endSize` (both 1: unchanged). Drawing only.
    float endAlpha() const { return m_endAlpha; }
    void SetEndAlpha(float factor) { m_endAlpha = factor; }
    float endSize() const { return m_endSize; }
    void SetEndSize(float factor) { m_endSize = factor; }
    // The drawn size and colour of a live particle at its age.
    float DrawnSize(const Particle& p) const;
    glm::vec4 DrawnColor(const Particle& p) const;
    float gravityModifier() const { return m_gravityModifier; }
    void SetGravityModifier(float m) { m_gravityModifier = m; }
    int maxParticles() const { return m_maxParticles; }
    // Lowering it drops the particles above the new limit.
    void SetMaxParticles(int count);
    ParticleSimulationSpace simulationSpace() const { return m_simulationSpace; }
    void SetSimulationSpace(ParticleSimulationSpace space) { m_simulationSpace = space; }
    float simulationSpeed() const { return m_simulationSpeed; }
    void SetSimulationSpeed(float s) { m_simulationSpeed = s; }
    bool useUnscaledTime() const { return m_useUnscaledTime; }
    void SetUseUnscaledTime(bool on) { m_useUnscaledTime = on; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool on) { m_playOnAwake = on; }

    // --- emission
    bool emissionEnabled() const { return m_emissionEnabled; }
    void SetEmissionEnabled(bool on) { m_emissionEnabled = on; }
    float rateOverTime() const { return m_rateOverTime; }
    void SetRateOverTime(float perSecond) { m_rateOverTime = perSecond; }
    const std::vector<ParticleBurst>& bursts() const { return m_bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts) { m_bursts = std::move(bursts); }

    // --- shape
    ParticleShape shape() const { return m_shape; }
    void SetShape(ParticleShape s) { m_shape = s; }
    float shapeRadius() const { return m_shapeRadius; }
    void SetShapeRadius(float r) { m_shapeRadius = r; }
    float shapeAngle() const { return m_shapeAngle; }
    void SetShapeAngle(float degrees) { m_shapeAngle = degrees; }
    // The mesh of the Mesh shape, in the system's local space. A shape without a mesh emits from the origin.
    std::shared_ptr<Mesh> shapeMesh() const { return m_shapeMesh.Get(); }
    void SetShapeMesh(std::shared_ptr<Mesh> mesh) { m_shapeMesh.Set(std::move(mesh)); }

    std::uint32_t randomSeed() const { return m_randomSeed; }
    // 0 draws a fresh seed per system from the world's particle counter (deterministic per run).
    void SetRandomSeed(std::uint32_t seed) {
        m_randomSeed = seed;
        m_seeded = false;
    }

    // How the particles are drawn (colour and texture multiply each particle's colour); null draws
    // soft white discs. Drawing only: the simulation never reads it.
    std::shared_ptr<Material> sharedMaterial() const { return m_material.Get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_material.Set(std::move(material)); }
    // Names a material resource, loaded when first drawn (what content tools write).
    void SetMaterialPath(std::string path) { m_material = AssetHandle<Material>(std::move(path)); }
    const std::string& materialPath() const { return m_material.path(); }

    void Fields(FieldArchive& archive) override;

    // One step of this system alone (the frame hook's work).
    void Step(float dt);
    // The time this system's clock advances in the current frame.
    float FrameDelta() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void PlaySelf();
    void StartRun();
    void EmitParticles(int count);
    void Advance(float dt);  // emission clock and bursts
    void EnsureSeed();

    // settings
    float m_duration = 5.0f;
    bool m_loop = true;
    bool m_prewarm = false;
    float m_startDelay = 0.0f;
    float m_startLifetime = 5.0f;
    float m_startSpeed = 5.0f;
    float m_startSize = 1.0f;
    glm::vec4 m_startColor{1.0f};
    float m_endAlpha = 1.0f;
    float m_endSize = 1.0f;
    float m_gravityModifier = 0.0f;
    int m_maxParticles = 1000;
    ParticleSimulationSpace m_simulationSpace = ParticleSimulationSpace::Local;
    float m_simulationSpeed = 1.0f;
    bool m_useUnscaledTime = false;
    bool m_playOnAwake = true;
    bool m_emissionEnabled = true;
    float m_rateOverTime = 10.0f;
    std::vector<ParticleBurst> m_bursts;
    ParticleShape m_shape = ParticleShape::Cone;
    float m_shapeRadius = 1.0f;
    float m_shapeAngle = 25.0f;
    AssetHandle<Mesh> m_shapeMesh;
    std::uint32_t m_randomSeed = 0;
    AssetHandle<Material> m_material;

    // run state
    State m_state = State::Stopped;
    bool m_emitting = false;
    float m_time = 0.0f;
    float m_delayLeft = 0.0f;
    float m_emitCarry = 0.0f;
    std::vector<int> m_burstFired;  // cycles fired per burst in the current run
    std::vector<Particle> m_particles;
    Random m_random;
    bool m_seeded = false;
    bool m_registered = false;
};

}  // namespace engine
