/*
 * Brings the process up and sends it to its first scene. Awake sets up the platform services,
 * number format, frame rate and render quality in a fixed order; Start then runs the platform's
 * start step and launches a routine that waits until isInitFinish is set. The routine takes its
 * target scene from a service of the world, so a change made through StartupScene() counts until
 * that read.
 */
#include "game/app/GameApplication.h"

#include <clocale>
#include <locale>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/app/DeviceQualityUtils.h"
#include "game/app/LoadingScene.h"
#include "game/data/GameSetting.h"
#include "game/platform/PlatformSdks.h"
#include "game/services/SampleSound2D.h"
#include "game/services/Sound2DKey2AudioProxy.h"

namespace game {

namespace {

// Where a world's start-up goes.
struct Startup {
    explicit Startup(engine::World&) {}
    std::string scene = "GameScene";
};

}  // namespace

COLOSSUS_COMPONENT(GameApplication);

GameApplication* GameApplication::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    // A current application of another type fails the cast and counts as none, so a
    // GameApplication is created.
    if (auto* app = dynamic_cast<GameApplication*>(VornApplication::Current())) return app;
    engine::GameObject* go = world->CreateGameObject("GameApplication");
    return go->AddComponent<GameApplication>();
}

void GameApplication::Awake() {
    VornApplicationImp::Awake();
    engine::World& world = gameObject()->world();

    // 1.
    Register();

    // 2. The key is a setting, never part of the code: the command line's, else the settings asset's.
    PlatformSdks& sdks = PlatformSdks::Get();
    sdks.AdQuality().Initialize(sdks.options.adQualityKey.value_or(GameSetting::Instance().AdQualityKey));

    // 3.
    CreateStep();

    // 4. Every number the game formats or parses uses the invariant ("C") format.
    std::setlocale(LC_ALL, "C");
    // setlocale covers the C library only; this covers C++ streams, and just those constructed
    // afterwards.
    std::locale::global(std::locale::classic());

    // 5.
    world.time().SetTargetFrameRate(60);

    // 6.
    SampleSound2D::OnKey2Audio() = &Sound2DKey2AudioProxy::OnKey2Audio;

    // 7.
    engine::Log::SetEnabled(false);

    // 8.
    engine::RenderSettings& render = world.Service<engine::RenderSettings>();
    // The rate set here replaces the 60 of step 5, so the order matters: system version 24 is Low
    // and ends at 30.
    switch (DeviceQualityUtils::GetDeviceQuality()) {
        case DeviceQualityUtils::QualityType::Low:
            render.SetQualityLevel(0);
            world.time().SetTargetFrameRate(30);
            break;
        case DeviceQualityUtils::QualityType::Middle:
            render.SetQualityLevel(1);
            world.time().SetTargetFrameRate(60);
            break;
        case DeviceQualityUtils::QualityType::Best:
            render.SetQualityLevel(2);
            world.time().SetTargetFrameRate(60);
            break;
    }

    // 9.
    Login();

    // 10. The engine's input tracks a single pointer (one finger, or the mouse): nothing to switch off.
}

void GameApplication::Start() {
    VornApplicationImp::Start();
    StartStep();
    StartRoutine(DelayedStart());
}

std::string& GameApplication::StartupScene() { return engine::World::Current().Service<Startup>().scene; }

engine::Routine GameApplication::DelayedStart() {
    while (!isInitFinish)
        co_await engine::NextFrame{};
    engine::World& world = gameObject()->world();
    const std::string& startup = world.Service<Startup>().scene;
    // A world that has already left the Application scene is not redirected.
    if (!startup.empty() && world.scenes().ActiveSceneName() == kApplicationScene)
        LoadingScene::GotoScene(startup, kLoadingScene);
    co_await engine::NextFrame{};
}

}  // namespace game
