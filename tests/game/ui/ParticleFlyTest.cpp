/*
 * Checks the coin flight from launch to self-destruction, and the particle homing beneath it. A
 * flight has to report its end exactly once, whether it plays through, lacks what it needs to
 * play, or cannot be created, because the caller's reward hangs on that callback. The first two
 * tests go through ParticleFly and its prefabs, while the last drives ParticleSystemFly directly
 * with hand-made particles so that one frame of homing can be computed.
 */
#include "engine/fx/ParticleSystem.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/ParticleSystemFly.h"
#include "game/ui/UiFrameworkFixture.h"

using namespace engine;
using game::ParticleFly;

namespace {

class ParticleFlyTest : public ui_framework_test::UiFrameworkTest {};

TEST_F(ParticleFlyTest, AFlightOf800KeepsAtMost500CoinsAndEndsOnceWhenTheyHaveArrived) {
    int ended = 0;
    ParticleFly* fly = ParticleFly::Fly({540, 960, 0}, 800, [&] { ++ended; });
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->transform()->parent(), Find("UICanva/Canvas_Top")->transform());
    // The flight destroys its own object, so this reference, which turns false at that moment,
    // guards every use of the raw pointers below.
    Ref<GameObject> go(fly->gameObject());
    ParticleSystem* ps = fly->particle->currentParticleSystem.Get();
    ASSERT_NE(ps, nullptr);
    // Copied before the loop, since the path to the target runs through the flight object and that
    // will be gone by the end.
    const glm::vec3 target = fly->tran_target->position();

    int most = 0;
    float nearest = 1e9f;
    for (int i = 0; i < 600 && go; ++i) {
        Steps(1, kStep);
        // The step may have destroyed the flight, and ps with it, so check again before reading
        // particles.
        if (!go) break;
        most = std::max(most, ps->particleCount());
        // Samples only particles in their last 0.05 s, and converts them from the system's space
        // to world space to compare with the target.
        for (const Particle& p : ps->particles())
            if (p.remainingLifetime < 0.05f)
                nearest = std::min(nearest, glm::distance(ps->ToWorld(p.position), target));
    }
    // The lower bound shows that the cap of 500 was really approached and not met by a nearly
    // empty flight.
    EXPECT_GT(most, 400);
    EXPECT_LE(most, 500);
    EXPECT_LT(nearest, 30.0f) << "coins about to die have reached the target";
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(go) << "the flight closes itself";
}

TEST_F(ParticleFlyTest, AFlightThatCannotPlayEndsAtOnceAndCloses) {
    WriteFile("UI/Prefabs/NoPosFly.prefab",
              R"({"name": "NoPosFly", "components": [{"type": "ParticleFly"}]})");
    int ended = 0;
    ED_1Param<ParticleFly*> setUp;
    // The listener is attached in the set-up callback, which Open runs before the component
    // starts; a flight that ends at once would otherwise finish unheard.
    setUp.Add([&](ParticleFly* f) { f->ED_OnEnd.Add([&] { ++ended; }); });
    ParticleFly* fly = ui().Open<ParticleFly>("UI/Prefabs/NoPosFly", Find("UICanva/Canvas_Top"), setUp);
    ASSERT_NE(fly, nullptr);
    Ref<GameObject> go(fly->gameObject());
    Steps(2, kStep);
    EXPECT_EQ(ended, 1) << "no \"pos\": the reward is still paid";
    EXPECT_FALSE(go);

    // With its template deleted the flight cannot be opened. The callback must then run inside Fly
    // itself, as no frame passes before the check.
    std::filesystem::remove(dir.path() / "UI/Prefabs/ParticleFly.prefab");
    int missing = 0;
    EXPECT_EQ(ParticleFly::Fly({0, 0, 0}, 10, [&] { ++missing; }), nullptr);
    EXPECT_EQ(missing, 1) << "a flight that cannot be made ends at once";
}

TEST_F(ParticleFlyTest, ParticlesLeftAliveHomeOnlyInTheirLastSeconds) {
    GameObject* go = Make("coins");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetSimulationSpace(ParticleSimulationSpace::World);
    // No emission and no starting speed, so the two particles set below are the only ones and move
    // only by homing.
    ps->SetRateOverTime(0);
    ps->SetStartSpeed(0);
    auto* fly = go->AddComponent<game::ParticleSystemFly>();
    Transform* target = Make("target")->transform();
    target->SetPosition({100, 0, 0});
    fly->Play(target);
    Particle young;
    // With 5 s left this particle is far above the 0.8 s at which homing begins, so it must stay
    // at x = 0.
    young.remainingLifetime = young.startLifetime = 5;
    Particle old = young;
    old.remainingLifetime = 0.5f;  // (0.8 - 0.5) * 1 = 0.3 of the way per frame
    ps->SetParticles({young, old});
    int ended = 0;
    fly->ED_OnPlayEnd.Add([&] { ++ended; });
    Steps(1, kStep);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_FLOAT_EQ(ps->particles()[0].position.x, 0);
    // 0.3 of the 100 units to the target gives 30; the tolerance leaves room for the lifetime used
    // up by the frame itself.
    EXPECT_NEAR(ps->particles()[1].position.x, 30, 1.0f);
    ps->Stop(true, true);
    Steps(2, kStep);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(fly->ED_OnPlayEnd.Empty()) << "raised once and cleared";
}

}  // namespace
