// The cost of resolving one scoped shot: the thick cast along the aim, the ordering of its hits and
// the scheduling of every hit on the timer service, with 10 penetrable targets on the line (every one
// is hit). The fired timers are cleared outside the timing.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/app/GameWiring.h"
#include "game/enemies/BulletController.h"
#include "game/enemies/PropController.h"
#include "game/player/PlayerView.h"
#include "game/services/TimerManager.h"

namespace {

void BM_ShotResolutionTenTargets(benchmark::State& state) {
    engine::World world;
    game::GameWiring::Install(world);
    world.MakeCurrent();
    auto* timers = world.CreateGameObject("timers")->AddComponent<game::TimerManager>();
    // The view is never started: only its shot resolution runs.
    engine::GameObject* rig = world.CreateGameObject("rig");
    rig->SetActive(false);
    auto* view = rig->AddComponent<game::PlayerView>();
    engine::GameObject* muzzle = world.CreateGameObject("muzzle");
    muzzle->transform()->SetPosition({0, 1, 0});
    view->tran_Muzzle = muzzle->transform();
    view->lm_Layer = game::PlayerView::ShotLayers();
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* target = world.CreateGameObject("crate" + std::to_string(i));
        target->SetLayer(19);
        target->transform()->SetPosition({0, 1, 10.0f + 8.0f * static_cast<float>(i)});
        target->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
        target->AddComponent<game::PropController>()->b_CanPenetrate = true;
    }
    auto* bullet = world.CreateGameObject("bullet_0")->AddComponent<game::BulletController>();
    bullet->f_Speed = 400;
    world.Step(0.02);
    for (auto _ : state) {
        view->DoShot(bullet, false, game::PlayerView::CameraState::Main, 0);
        state.PauseTiming();
        if (timers->ActiveCount() != 10) {
            state.SkipWithError(("the shot scheduled " + std::to_string(timers->ActiveCount()) + " hits, not 10").c_str());
            return;
        }
        timers->ClearAllTimer();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShotResolutionTenTargets)->Unit(benchmark::kMicrosecond);

}  // namespace
