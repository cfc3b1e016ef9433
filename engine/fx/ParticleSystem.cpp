/*
 * Runs particle effects on the CPU: it emits particles on a run clock, ages and moves them, and
 * works out their size and colour as they fade. While enabled, a system is registered with the
 * world's ParticleSimulation. Play leads to StartRun, which resets the clock; Step then moves the
 * live particles and calls Advance, which turns elapsed time into emission through EmitParticles.
 * m_state decides whether Step does anything, while m_emitting says whether new particles still
 * come, so a run that has stopped emitting can play out its last particles. The calls that take
 * withChildren apply to every system that Family returns.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(ParticleSystem);

namespace {

constexpr float kGravity = -9.81f;
// Shorter runs would make the emission clock spin on every frame.
constexpr float kShortestDuration = 0.05f;
// A two-second run is prewarmed in about 60 steps. Step emits a whole step's particles together,
// so a coarser value would leave them in visible clumps.
constexpr float kPrewarmStep = 1.0f / 30.0f;

}  // namespace

void ParticleBurst::Fields(FieldArchive& a) {
    a.Field("time", time);
    a.Field("count", count);
    a.Field("cycles", cycles);
    a.Field("interval", interval);
}

ParticleSystem::ParticleSystem() = default;

// OnDisable clears m_registered, so this only acts on a system destroyed while still registered,
// whose raw pointer would otherwise stay in the simulation's list. The world or its simulation may
// already be gone, hence both null checks.
ParticleSystem::~ParticleSystem() {
    if (m_registered)
        if (World* w = World::CurrentOrNull())
            if (auto* sim = w->FindService<ParticleSimulation>()) sim->Remove(this);
}

// Only settings go through the archive. The live particles, the clock, the burst counts and the
// seeded flag are run state and are left out.
void ParticleSystem::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("duration", m_duration);
    a.Field("loop", m_loop);
    a.Field("prewarm", m_prewarm);
    a.Field("startDelay", m_startDelay);
    a.Field("startLifetime", m_startLifetime);
    a.Field("startSpeed", m_startSpeed);
    a.Field("startSize", m_startSize);
    a.Field("startColor", m_startColor);
    a.Field("endAlpha", m_endAlpha);
    a.Field("endSize", m_endSize);
    a.Field("gravityModifier", m_gravityModifier);
    a.Field("maxParticles", m_maxParticles);
    a.Field("simulationSpace", m_simulationSpace);
    a.Field("simulationSpeed", m_simulationSpeed);
    a.Field("useUnscaledTime", m_useUnscaledTime);
    a.Field("playOnAwake", m_playOnAwake);
    a.Field("emissionEnabled", m_emissionEnabled);
    a.Field("rateOverTime", m_rateOverTime);
    a.Field("bursts", m_bursts);
    a.Field("shape", m_shape);
    a.Field("shapeRadius", m_shapeRadius);
    a.Field("shapeAngle", m_shapeAngle);
    a.Field("shapeMesh", m_shapeMesh);
    a.Field("randomSeed", m_randomSeed);
    a.Field("material", m_material);
}

void ParticleSystem::Awake() {}

void ParticleSystem::OnEnable() {
    gameObject()->world().Service<ParticleSimulation>().Add(this);
    m_registered = true;
    if (m_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (auto* sim = gameObject()->world().FindService<ParticleSimulation>()) sim->Remove(this);
    m_registered = false;
    // A pooled effect comes back as new.
    m_state = State::Stopped;
    m_emitting = false;
    m_particles.clear();
}

// The search may leave this system out, so it is put in front when missing: a call made on a
// system must reach that system. The const_cast lets const queries such as IsAlive share the list
// with the calls that change state.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    if (!withChildren || !gameObject()) return {const_cast<ParticleSystem*>(this)};
    auto all = gameObject()->GetComponentsInChildren<ParticleSystem>(false);
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.insert(all.begin(), const_cast<ParticleSystem*>(this));
    return all;
}

// Seeds once while m_seeded holds, so later runs carry on the same random stream instead of
// repeating the first one. Seed 0 means none was chosen: the world then hands one out, or 1 is
// used without a world.
void ParticleSystem::EnsureSeed() {
    if (m_seeded) return;
    std::uint32_t seed = m_randomSeed;
    if (seed == 0) {
        World* w = gameObject() ? &gameObject()->world() : World::CurrentOrNull();
        seed = w ? w->Service<ParticleSimulation>().NextSeed() : 1u;
    }
    m_random.Seed(seed);
    m_seeded = true;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren))
        s->PlaySelf();
}

// A system paused in the middle of emission resumes where its clock stood, and one already
// emitting is left alone. Otherwise a new run starts, even if particles of the last one are still
// out; those are kept.
void ParticleSystem::PlaySelf() {
    if (m_state == State::Paused && m_emitting) {
        m_state = State::Playing;
        return;
    }
    if (m_state == State::Playing && m_emitting) return;
    StartRun();
}

void ParticleSystem::StartRun() {
    EnsureSeed();
    m_state = State::Playing;
    m_emitting = true;
    m_time = 0.0f;
    m_delayLeft = std::max(0.0f, m_startDelay);
    m_emitCarry = 0.0f;
    m_burstFired.assign(m_bursts.size(), 0);
    if (m_prewarm && m_loop) {
        // As if one whole run had gone by: particles of every age are out, the clock is back at 0.
        const float run = std::max(m_duration, kShortestDuration);
        // The start delay is set aside so that the warm-up emits from its first step, then put
        // back so that live emission still waits for it. m_state must already be Playing here, or
        // Step would not reach Advance.
        const float delay = m_delayLeft;
        m_delayLeft = 0.0f;
        for (float t = 0.0f; t < run; t += kPrewarmStep)
            Step(std::min(kPrewarmStep, run - t));
        m_delayLeft = delay;
        m_time = 0.0f;
        m_burstFired.assign(m_bursts.size(), 0);
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* s : Family(withChildren)) {
        // A stopped system still moves the particles it has out; it just no longer counts as playing.
        s->m_emitting = false;
        s->m_state = State::Stopped;
        if (clear) s->m_particles.clear();
    }
}

// A stopped system with particles still out is paused too, which freezes them. As it is not
// emitting, Play then starts a new run instead of resuming.
void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren))
        if (s->m_state == State::Playing || !s->m_particles.empty()) s->m_state = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren))
        s->m_particles.clear();
}

// Works without a run: on a stopped system the new particles still move, because Step carries on
// while there are any.
void ParticleSystem::Emit(int count) {
    EnsureSeed();
    EmitParticles(count);
}

// The time is taken as one step, without simulationSpeed. A paused system, or a stopped one with
// no particles, does not react.
void ParticleSystem::Simulate(float seconds, bool withChildren) {
    for (ParticleSystem* s : Family(withChildren))
        s->Step(seconds);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* s : Family(withChildren))
        if (s->isEmitting() || !s->m_particles.empty()) return true;
    return false;
}

namespace {

// 0 at birth, 1 at death.
float Age(const Particle& p) {
    // Guards the division below. With a lifetime of 4 and 1 left the age is 0.75; the clamp covers
    // particles from SetParticles with more time left than their start lifetime.
    if (p.startLifetime <= 0.0f) return 1.0f;
    return std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
}

}  // namespace

float ParticleSystem::DrawnSize(const Particle& p) const {
    return p.startSize * (1.0f + (m_endSize - 1.0f) * Age(p));
}

glm::vec4 ParticleSystem::DrawnColor(const Particle& p) const {
    glm::vec4 c = p.startColor;
    c.w *= 1.0f + (m_endAlpha - 1.0f) * Age(p);
    return c;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = m_particles;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
    // A negative count means the whole list, and is tested before the cast, which would turn it
    // into a huge number. The result is also held to m_maxParticles.
    std::size_t n =
        count < 0 ? particles.size() : std::min(particles.size(), static_cast<std::size_t>(count));
    n = std::min(n, static_cast<std::size_t>(std::max(0, m_maxParticles)));
    m_particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::SetMaxParticles(int count) {
    m_maxParticles = std::max(0, count);
    if (m_particles.size() > static_cast<std::size_t>(m_maxParticles))
        m_particles.resize(static_cast<std::size_t>(m_maxParticles));
}

glm::vec3 ParticleSystem::ToWorld(const glm::vec3& p) const {
    if (m_simulationSpace == ParticleSimulationSpace::World || !transform()) return p;
    return transform()->TransformPoint(p);
}

float ParticleSystem::FrameDelta() const {
    const Time& t = Time::Get();
    return (m_useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime()) * m_simulationSpeed;
}

void ParticleSystem::Step(float dt) {
    // Written as a negated comparison so that a NaN step is turned away along with zero and
    // negative ones.
    if (m_state == State::Paused || !(dt > 0.0f)) return;
    if (m_state == State::Stopped && m_particles.empty()) return;

    glm::vec3 gravity(0.0f, kGravity * m_gravityModifier, 0.0f);
    // Local particles keep their velocity in the object's axes, so world-down has to be turned
    // into those axes or a tilted object would pull them sideways.
    if (m_simulationSpace == ParticleSimulationSpace::Local && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    std::size_t kept = 0;
    // Survivors are packed to the front in their old order. kept never passes i, so no particle is
    // overwritten before it has been read.
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        m_particles[kept++] = p;
    }
    m_particles.resize(kept);

    // Emission comes after the move, so new particles start at their spawn point with full
    // lifetime. A run that has ended stays Playing until its last particle dies.
    if (m_state == State::Playing) {
        Advance(dt);
        if (!m_emitting && m_particles.empty()) m_state = State::Stopped;
    }
}

void ParticleSystem::Advance(float dt) {
    if (!m_emitting) return;
    if (m_delayLeft > 0.0f) {
        if (dt <= m_delayLeft) {
            m_delayLeft -= dt;
            return;
        }
        // Only the time past the delay counts: a step of 0.1 with 0.04 of delay left emits for
        // 0.06.
        dt -= m_delayLeft;
        m_delayLeft = 0.0f;
    }
    const float run = std::max(m_duration, kShortestDuration);
    // The burst list can change size during a run; counts already kept stay and added bursts start
    // at none fired.
    if (m_burstFired.size() != m_bursts.size()) m_burstFired.resize(m_bursts.size(), 0);
    float remaining = dt;
    // The step is cut at the end of the run, so a long frame can span several loops. With a run of
    // 1, the clock at 0.9 and a step of 0.3, the slices are 0.1 and 0.2.
    while (remaining > 0.0f && m_emitting) {
        const float step = std::min(remaining, run - m_time);
        const float t0 = m_time, t1 = m_time + step;
        const bool runEnds = t1 >= run;
        if (m_emissionEnabled) {
            // The fraction is carried over so that low rates still emit: a rate of 10 over 0.25
            // gives 2.5, so 2 come out and 0.5 waits for the next slice.
            m_emitCarry += std::max(0.0f, m_rateOverTime) * step;
            const float whole = std::floor(m_emitCarry);
            m_emitCarry -= whole;
            EmitParticles(static_cast<int>(whole));
            for (std::size_t b = 0; b < m_bursts.size(); ++b) {
                const ParticleBurst& burst = m_bursts[b];
                while (m_burstFired[b] < std::max(1, burst.cycles)) {
                    const float at =
                        burst.time + static_cast<float>(m_burstFired[b]) * std::max(0.0f, burst.interval);
                    // A shot due exactly at t1 belongs to the next slice, so it is not fired
                    // twice. The last slice of a run has no successor and takes in its end point.
                    if (!(at >= t0 - 1e-6f && (at < t1 || (runEnds && at <= run)))) break;
                    EmitParticles(burst.count);
                    ++m_burstFired[b];
                }
            }
        }
        m_time = t1;
        remaining -= step;
        if (runEnds) {
            if (m_loop) {
                m_time = 0.0f;
                m_burstFired.assign(m_bursts.size(), 0);
            } else {
                m_time = run;
                m_emitting = false;
            }
        }
    }
}

void ParticleSystem::EmitParticles(int count) {
    // Particles beyond the room left are dropped, not held back for later. Room can be zero or
    // negative, which the test below catches.
    const int room = std::max(0, m_maxParticles) - static_cast<int>(m_particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    EnsureSeed();
    const Transform* tr = transform();
    const bool world = m_simulationSpace == ParticleSimulationSpace::World && tr;
    auto mesh = m_shape == ParticleShape::Mesh ? m_shapeMesh.Get() : nullptr;
    for (int i = 0; i < count; ++i) {
        glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
        switch (m_shape) {
            case ParticleShape::Point:
                dir = m_random.OnUnitSphere();
                break;
            case ParticleShape::Sphere: {
                pos = m_random.InsideUnitSphere() * m_shapeRadius;
                const float len = glm::length(pos);
                // A point almost at the centre has no usable direction, and dividing by its length
                // would blow up, so a random one is drawn.
                dir = len > 1e-6f ? pos / len : m_random.OnUnitSphere();
                break;
            }
            case ParticleShape::Cone: {
                const glm::vec2 d = m_random.InsideUnitCircle();
                pos = glm::vec3(d * m_shapeRadius, 0.0f);
                // Tilt grows with distance from the axis: the centre goes straight along z and the
                // rim leans by the full shapeAngle. The clamp stops short of 90 degrees, where the
                // tangent runs off to infinity.
                const float spread = std::tan(glm::radians(std::clamp(m_shapeAngle, 0.0f, 89.0f)));
                dir = glm::normalize(glm::vec3(d * spread, 1.0f));
                break;
            }
            case ParticleShape::Mesh:
                if (mesh && mesh->vertexCount() > 0) {
                    glm::vec3 n;
                    pos = mesh->SamplePoint(m_random.Value01(), m_random.Value01(), m_random.Value01(), &n);
                    dir = n;
                } else {
                    dir = m_random.OnUnitSphere();
                }
                break;
        }
        Particle p;
        p.position = pos;
        p.velocity = dir * m_startSpeed;
        // Shapes are laid out in the object's space. World particles are converted once, at birth,
        // so they do not follow the object afterwards; local ones stay as they are and ToWorld
        // converts them on request.
        if (world) {
            p.position = tr->TransformPoint(pos);
            p.velocity = tr->TransformDirection(p.velocity);
        }
        p.startLifetime = m_startLifetime;
        p.remainingLifetime = m_startLifetime;
        p.startSize = m_startSize;
        p.startColor = m_startColor;
        m_particles.push_back(p);
    }
}

}  // namespace engine
