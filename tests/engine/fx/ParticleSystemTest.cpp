/*
 * Runs particle systems in steps of 0.1 s and compares live counts, positions and states with
 * values worked out by hand from rate, lifetime and bursts. The fixture's helper hands out a
 * stopped system whose particles stay put, so a case sets what it needs and then calls Play.
 * Counts are read after whole steps, and several lifetimes end halfway between two steps so that
 * rounding cannot decide whether a particle is still there.
 */
#include "engine/fx/Mesh.h"
#include "engine/fx/ParticleSystem.h"
#include "support/Harness.h"

using namespace engine;

namespace {

constexpr double kStep = 0.1;

class ParticleSystemTest : public testing_support::WorldTest {
protected:
    ParticleSystem* System(const char* name = "fx") {
        // A new system is already playing once the component is added, so it is stopped and
        // cleared before it is set up. A point shape and zero speed then keep particles at the
        // origin unless a case changes that.
        auto* ps = Make(name)->AddComponent<ParticleSystem>();
        ps->Stop(true, true);
        ps->SetShape(ParticleShape::Point);
        ps->SetStartSpeed(0.0f);
        return ps;
    }
};

TEST_F(ParticleSystemTest, RateAndLifetimeGiveTheLiveCount) {
    ParticleSystem* ps = System();
    ps->SetRateOverTime(10.0f);
    // One particle is born per step and is spent in the tenth step after its birth, so ages of
    // about 0 to 0.9 s coexist: ten particles. A lifetime of exactly 1 s would leave the count to
    // rounding.
    ps->SetStartLifetime(0.95f);
    ps->Play();
    Steps(5, kStep);
    EXPECT_EQ(ps->particleCount(), 5);
    Steps(20, kStep);
    EXPECT_EQ(ps->particleCount(), 10) << "born at 10 per second, each living just under a second";
    for (const Particle& p : ps->particles())
        EXPECT_GT(p.remainingLifetime, 0.0f);
}

TEST_F(ParticleSystemTest, BurstsOfANonLoopingRunThenTheSystemDiesOut) {
    ParticleSystem* ps = System();
    ps->SetLoop(false);
    ps->SetDuration(1.0f);
    ps->SetRateOverTime(0.0f);
    ps->SetStartLifetime(2.0f);
    // Each burst gives time, count, cycles and interval. The second fires 5 particles at 0.5, 0.6
    // and 0.7 s, so 30 + 3 * 5 = 45 are out after one second.
    ps->SetBursts({{0.0f, 30, 1, 0.01f}, {0.5f, 5, 3, 0.1f}});
    ps->Play();
    Steps(1, kStep);
    EXPECT_EQ(ps->particleCount(), 30);
    Steps(9, kStep);
    EXPECT_EQ(ps->particleCount(), 45) << "the second burst fires three cycles";
    // The 1 s duration is over, so emission has ended, while particles that live 2 s keep the
    // system alive.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    Steps(11, kStep);  // 2.1 s: the first burst is spent, the later ones (born 0.5 .. 0.7 s) are not
    EXPECT_EQ(ps->particleCount(), 15);
    // This makes 2.9 s in all. The last cycle, born at 0.7 s, was spent at 2.7 s, and with no
    // particles left the system counts as stopped.
    Steps(8, kStep);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, NeverMoreThanMaxParticles) {
    ParticleSystem* ps = System();
    ps->SetMaxParticles(500);
    ps->SetRateOverTime(800.0f);
    ps->SetStartLifetime(5.0f);
    ps->Play();
    // The rate asks for 80 per step, so the cap is reached in the seventh step (7 * 80 = 560).
    // Nothing dies within these 2 s, so the cap alone holds the count.
    for (int i = 0; i < 20; ++i) {
        Steps(1, kStep);
        ASSERT_LE(ps->particleCount(), 500);
    }
    EXPECT_EQ(ps->particleCount(), 500);
    ps->SetMaxParticles(100);
    // Lowering the cap drops the surplus at once, without waiting for a step.
    EXPECT_EQ(ps->particleCount(), 100);
}

TEST_F(ParticleSystemTest, WrittenParticlesMoveOnFromWhereTheyWerePutAndDieWhenSpent) {
    ParticleSystem* ps = System();
    ps->SetRateOverTime(0.0f);
    ps->SetStartLifetime(5.0f);
    ps->SetStartSpeed(1.0f);
    // With no angle and no radius the cone becomes a single line along +z, so each particle moves
    // exactly 0.1 in z per step at speed 1.
    ps->SetShape(ParticleShape::Cone);
    ps->SetShapeAngle(0.0f);
    ps->SetShapeRadius(0.0f);
    ps->Play();
    ps->Emit(10);
    std::vector<Particle> live;
    ASSERT_EQ(ps->GetParticles(live), 10);
    for (std::size_t i = 0; i < live.size(); ++i) {
        // Marks indices 0, 2, 4, 6 and 8 as spent. The odd ones survive in their order, so
        // survivor k is the one written with x = 2k + 1.
        if (i % 2 == 0) live[i].remainingLifetime = 0.0f;
        live[i].position = {static_cast<float>(i), 0, 0};
    }
    // The edits above were made on a copy and take effect when they are handed back.
    ps->SetParticles(live, static_cast<int>(live.size()));
    Steps(1, kStep);
    ASSERT_EQ(ps->GetParticles(live), 5);
    for (std::size_t k = 0; k < live.size(); ++k) {
        EXPECT_FLOAT_EQ(live[k].position.x, static_cast<float>(2 * k + 1));
        EXPECT_NEAR(live[k].position.z, 0.1f, 1e-5f) << "moved on by its velocity";
        EXPECT_NEAR(live[k].remainingLifetime, 4.9f, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionButNotTheParticlesAlreadyOut) {
    ParticleSystem* ps = System();
    ps->SetRateOverTime(10.0f);
    ps->SetStartLifetime(0.45f);
    ps->Play();
    Steps(5, kStep);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    const int out = ps->particleCount();
    EXPECT_GT(out, 0);
    // The oldest particle is about 0.4 s old at the stop, so one more step takes it past 0.45 s
    // and the count must fall.
    Steps(1, kStep);
    EXPECT_LT(ps->particleCount(), out);
    Steps(5, kStep);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_TRUE(ps->isEmitting()) << "a stopped system plays again";
}

TEST_F(ParticleSystemTest, PrewarmedLoopsStartFullAndChildrenFollowTheParent) {
    ParticleSystem* ps = System();
    ps->SetRateOverTime(20.0f);
    ps->SetStartLifetime(1.0f);
    ps->SetDuration(2.0f);
    ps->SetPrewarm(true);
    ParticleSystem* child = System("child");
    // Parented before Play and Stop, because both calls on the parent are expected to reach the
    // child through the hierarchy.
    child->transform()->SetParent(ps->transform());
    child->SetRateOverTime(0.0f);
    child->SetBursts({{0.0f, 3, 1, 0.01f}});
    child->SetLoop(false);
    child->SetStartLifetime(0.15f);
    ps->Play();
    // No step has run yet, so these particles come from Play itself. At 20 per second and 1 s of
    // life a full system holds about 20, with some room for births and deaths at the edges.
    EXPECT_GE(ps->particleCount(), 18);
    EXPECT_LE(ps->particleCount(), 21);
    EXPECT_TRUE(child->isPlaying());
    Steps(1, kStep);
    EXPECT_EQ(child->particleCount(), 3);
    ps->Stop();
    EXPECT_FALSE(child->isEmitting());
    Steps(20, kStep);
    EXPECT_FALSE(ps->IsAlive(false));
    EXPECT_FALSE(ps->IsAlive(true));
}

TEST_F(ParticleSystemTest, GravityAndSimulationSpace) {
    ParticleSystem* local = System("local");
    ParticleSystem* world_ = System("world");
    world_->SetSimulationSpace(ParticleSimulationSpace::World);
    for (ParticleSystem* ps : {local, world_}) {
        ps->transform()->SetPosition({10, 0, 0});
        ps->SetRateOverTime(0.0f);
        ps->SetStartLifetime(5.0f);
        ps->SetGravityModifier(1.0f);
        ps->Play();
        ps->Emit(1);
    }
    Steps(10, kStep);
    // Ten steps of 0.1 s make one second, so gravity alone gives 9.81 downwards in either space.
    for (ParticleSystem* ps : {local, world_})
        EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-3f);
    // Moving the systems carries local particles along, not world ones.
    local->transform()->SetPosition({0, 0, 0});
    world_->transform()->SetPosition({0, 0, 0});
    // A local particle is stored relative to its system, so it follows the move from x = 10 to 0.
    // A world particle keeps the place where it was born.
    EXPECT_NEAR(local->ToWorld(local->particles()[0].position).x, 0.0f, 1e-4f);
    EXPECT_NEAR(world_->ToWorld(world_->particles()[0].position).x, 10.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, MeshShapeEmitsFromTheSurface) {
    ParticleSystem* ps = System();
    ps->SetShape(ParticleShape::Mesh);
    // The faces of a unit cube lie at 0.5 from its centre, so a point on the surface has 0.5 as
    // its largest absolute coordinate, while a point inside would have less.
    ps->SetShapeMesh(Mesh::MakeCube(1.0f));
    ps->SetRateOverTime(0.0f);
    ps->Play();
    ps->Emit(200);
    for (const Particle& p : ps->particles()) {
        const glm::vec3 a = glm::abs(p.position);
        EXPECT_NEAR(std::max({a.x, a.y, a.z}), 0.5f, 1e-4f);
        EXPECT_LE(std::max({a.x, a.y, a.z}), 0.5f + 1e-4f);
    }
}

TEST_F(ParticleSystemTest, PlayOnAwakeSystemsStartWhenEnabledAndComeBackFreshWhenReenabled) {
    GameObject* go = Make("pooled");
    // Added directly and not through System(), which would stop it. The 10 s lifetime means that
    // the particles can vanish on deactivation only by being cleared, not by age.
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetStartLifetime(10.0f);
    EXPECT_TRUE(ps->isPlaying());
    Steps(5, kStep);
    EXPECT_GT(ps->particleCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

// Particles fade and grow over their life as drawn; a particle whose life is spent or was never set
// draws at the end values, never a division by zero.
TEST_F(ParticleSystemTest, DrawnSizeAndOpacityFollowTheParticlesAge) {
    ParticleSystem* ps = System();
    ps->SetEndAlpha(0.0f);
    ps->SetEndSize(3.0f);
    struct Case {
        float life, remaining, size, alpha;
    };
    // Halfway through life the size is 1 + (3 - 1) * 0.5 = 2 and the opacity 0.8 * 0.5 = 0.4. End
    // alpha scales the start alpha, and the other colour channels stay as they were.
    for (const Case c : {Case{2.0f, 2.0f, 1.0f, 0.8f}, Case{2.0f, 1.0f, 2.0f, 0.4f}, Case{2.0f, 0.0f, 3.0f, 0.0f},
                         Case{0.0f, 0.0f, 3.0f, 0.0f}}) {
        Particle p;
        p.startLifetime = c.life;
        p.remainingLifetime = c.remaining;
        p.startSize = 1.0f;
        p.startColor = {1, 0.5f, 0.25f, 0.8f};
        EXPECT_FLOAT_EQ(ps->DrawnSize(p), c.size) << c.life << " " << c.remaining;
        EXPECT_FLOAT_EQ(ps->DrawnColor(p).w, c.alpha) << c.life << " " << c.remaining;
        EXPECT_FLOAT_EQ(ps->DrawnColor(p).y, 0.5f);
    }
    ParticleSystem* plain = System("plain");
    Particle p;
    p.remainingLifetime = 0.1f;
    p.startSize = 2.0f;
    EXPECT_FLOAT_EQ(plain->DrawnSize(p), 2.0f) << "unchanged by default";
}

}  // namespace
