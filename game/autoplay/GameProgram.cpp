#include "game/autoplay/GameProgram.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/RigEffects.h"
#include "game/app/GameApplication.h"
#include "game/app/GameWiring.h"
#include "game/app/InstallationFault.h"
#include "game/app/LevelRequest.h"
#include "game/app/LoadingScene.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/ScriptRunner.h"
#include "game/data/GameSetting.h"
#include "game/platform/PlatformSdks.h"
#include "game/platform/VornUtils.h"
#include "game/ui/SaveWarning.h"
#include "game/ui/UILocaliser.h"

namespace game {

namespace {

std::atomic<bool> g_stopRequested{false};

extern "C" void OnStopSignal(int) {
    g_stopRequested.store(true);
}

constexpr const char* kStoreFileName = "prefs.sqlite3";

// The scene the program starts in; its GameApplication runs the start-up.
constexpr const char* kStartScene = GameApplication::kApplicationScene;

std::uint64_t TimeSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Whether the run ends here because of the script: it quit, or a step failed (status 1, reported).
bool StopForScript(const ScriptRunner& runner, int& status) {
    if (runner.failed()) {
        std::fprintf(stderr, "colossus: %s\n", runner.error().c_str());
        status = 1;
        return true;
    }
    return runner.quitRequested();
}

// Whether some object of the scene document carries a component of one of `types`.
bool SceneHasComponent(const nlohmann::json& objects, std::initializer_list<const char*> types) {
    if (!objects.is_array()) return false;
    for (const nlohmann::json& object : objects) {
        if (!object.is_object()) continue;
        if (const auto components = object.find("components");
            components != object.end() && components->is_array())
            for (const nlohmann::json& component : *components)
                if (component.is_object() && component.contains("type") && component["type"].is_string())
                    for (const char* type : types)
                        if (component["type"].get<std::string>() == type) return true;
        if (const auto children = object.find("children"); children != object.end())
            if (SceneHasComponent(*children, types)) return true;
    }
    return false;
}

// The first of the scenes the start-up passes through that is missing, holds no object or lacks the
// controller that moves the start-up on; empty when all are there.
std::string MissingInstallationScene(engine::World& world) {
    struct StartScene {
        const char* name;
        std::initializer_list<const char*> controllers;
    };
    const StartScene scenes[] = {
        {GameApplication::kApplicationScene, {"GameApplication"}},
        {GameApplication::kLoadingScene, {"LoadingSceneFade", "LoadingScene"}},
        {LoadingScene::kBlankScene, {"LoadingBlankScene"}},
        {"GameScene", {"GameController"}},
    };
    for (const StartScene& scene : scenes) {
        const char* name = scene.name;
        if (!world.scenes().Exists(name)) return std::string("the scene '") + name + "' is missing";
        const std::string path = std::string("Scenes/") + name;
        const auto asset = world.resources().Load<engine::SceneAsset>(path);
        if (!asset) {
            // A file that does not read (the reason is logged) would leave start-up waiting for ever.
            if (world.resources().Locate(path, engine::SceneAsset::Extensions()))
                return std::string("the scene '") + name + "' cannot be read";
            continue;  // registered in code, not a file
        }
        const nlohmann::json& doc = asset->document;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].empty())
            return std::string("the scene '") + name + "' is empty";
        // Without its controller the start-up would stay in this scene for ever.
        if (!SceneHasComponent(doc["objects"], scene.controllers))
            return std::string("the scene '") + name + "' has no " + *scene.controllers.begin() + " component";
    }
    return {};
}

// For scripts/kill-loop: COLOSSUS_KILL_AT_COMMIT=N ends the process with SIGKILL just before the
// store's N-th commit, as a crash at that exact point would. Any other value, or none, changes nothing.
void InstallCommitKill(engine::World& world) {
    const char* text = std::getenv("COLOSSUS_KILL_AT_COMMIT");
    engine::PreferenceStore* store = world.prefs();
    if (!text || !store) return;
    long long target = 0;
    const std::string_view value(text);
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), target);
    if (ec != std::errc() || end != value.data() + value.size() || target <= 0) return;
    store->SetWriteObserver([target, commits = 0LL](std::string_view what) mutable {
        if (what == "COMMIT" && ++commits == target) ::kill(::getpid(), SIGKILL);
    });
}

}  // namespace

GameProgram::GameProgram(GameOptions options) : m_options(std::move(options)) {}

int GameProgram::Run() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // A script that cannot be played is refused before anything of the player's is touched.
    std::optional<Script> script;
    if (m_options.script) {
        std::string scriptError;
        int scriptStatus = 0;
        script = Script::Load(*m_options.script, &scriptError, &scriptStatus);
        if (!script) {
            std::fprintf(stderr, "colossus: %s\n", scriptError.c_str());
            return scriptStatus;
        }
    }

    // Progress first: everything else may fail and the game still runs, but it must know where to keep
    // the player's progress before the first frame.
    const std::filesystem::path dataDir = engine::DataDirectory::Resolve(
        m_options.dataDir ? std::optional<std::filesystem::path>(*m_options.dataDir) : std::nullopt);
    std::string error;
    if (!engine::DataDirectory::Ensure(dataDir, &error))
        engine::Log::Report("colossus: cannot use the data directory " + dataDir.string() + ": " + error);
    // Two games on one store would take turns at its write lock and drop each other's writes.
    std::unique_ptr<engine::DataDirectoryLock> dataLock;
    std::error_code dirError;
    if (std::filesystem::is_directory(dataDir, dirError)) {
        dataLock = engine::DataDirectoryLock::Acquire(dataDir, &error, dataDir / kStoreFileName);
        if (!dataLock && error.rfind("another game", 0) == 0) {
            std::fprintf(stderr, "colossus: %s\n", error.c_str());
            return 1;
        }
        if (!dataLock) engine::Log::Report("colossus: " + error);
    }
    // Declared after the lock, so the store's last flush happens while the lock is still held.
    engine::World world;
    GameWiring::Install(world);
    world.SetDataDirectory(dataDir);
    world.SetPreferenceStore(engine::PreferenceStore::Open(dataDir / kStoreFileName));
    if (dataLock && world.prefs() && world.prefs()->WasRecovered() && !dataLock->RelockStore(&error)) {
        std::fprintf(stderr, "colossus: %s\n", error.c_str());
        world.Quit();
        return 1;
    }
    InstallCommitKill(world);

    if (m_options.resources) world.resources().SetRoot(*m_options.resources);
    {
        // A loop of links or an over-long name is an answer from the file system, not an exception.
        std::error_code ec;
        const std::filesystem::path& root = world.resources().root();
        const std::filesystem::file_type type = std::filesystem::status(root, ec).type();
        std::string problem;
        if (type == std::filesystem::file_type::not_found)
            problem = " does not exist";
        else if (ec)
            problem = " cannot be used (" + ec.message() + ")";
        else if (type != std::filesystem::file_type::directory)
            problem = " is not a folder";
        if (!problem.empty())
            engine::Log::Report("colossus: the resource folder " + root.string() + problem +
                                "; the game has no content");
    }

    world.random().Seed(m_options.seed ? *m_options.seed : TimeSeed());
    if (m_options.clock)
        world.clock().Set(*m_options.clock);
    else if (m_options.headless && m_options.seed)
        // A seeded headless run repeats exactly: no wall-clock reading may reach the store or the logs.
        world.clock().Set(*engine::DateTime::Parse(kSeededClockStart));

    // The language a phone would report; without --lang the environment's.
    VornUtils::SetLanguage(m_options.language);
    UILocaliser::Install(world);
    world.Service<PlatformSdks>().options = m_options.platform;
    // The installation's own scenes: without one of them the start-up would wait for ever in
    // "Application" or the loading scenes, so the run ends at once with a clear line instead.
    if (const std::string missing = MissingInstallationScene(world); !missing.empty()) {
        std::fprintf(stderr, "colossus: %s (resources %s); the installation is incomplete\n", missing.c_str(),
                     world.resources().root().string().c_str());
        world.Quit();
        return 1;
    }
    if (std::string settingError; !GameSetting::LoadForRun(world, settingError)) {
        std::fprintf(stderr, "colossus: %s\n", settingError.c_str());
        world.Quit();
        return 1;
    }
    if (m_options.level) {
        // A key the table does not hold would quietly play whatever the store chooses.
        if (!LevelRequest::Known(*m_options.level)) {
            std::string nearest;
            for (const std::string& key : LevelRequest::Nearest(*m_options.level))
                nearest += (nearest.empty() ? "" : ", ") + key;
            std::fprintf(stderr, "colossus: --level: no level '%s'; nearest: %s\n", m_options.level->c_str(),
                         nearest.c_str());
            world.Quit();
            return kUsageExitStatus;
        }
        world.Service<LevelRequest>().level = *m_options.level;
    }
    if (m_options.chapter) world.Service<LevelRequest>().chapter = *m_options.chapter;
    if (!world.scenes().LoadScene(kStartScene)) {
        std::fprintf(stderr, "colossus: the scene '%s' cannot be loaded\n", kStartScene);
        world.Quit();
        return 1;
    }
    // Progress that cannot reach the disk is told on screen, whatever screen is up.
    SaveWarning::Install(world);

    bool headless = m_options.headless;
    std::unique_ptr<engine::Window> window;
    if (!headless) {
        if (!engine::Window::DisplayAvailable()) {
            std::printf("colossus: no display found; running headless\n");
            headless = true;
        } else {
            window = engine::Window::Open("Colossus", m_options.windowWidth, m_options.windowHeight, &error,
                                          m_options.gles ? engine::GlApi::Es3 : engine::GlApi::Desktop);
            if (!window && m_options.gles) {
                // Asked for the phone's API: a desktop or headless run in its place would prove nothing.
                std::fprintf(stderr, "colossus: %s\n", error.c_str());
                return 1;
            }
            if (!window) {
                std::printf("colossus: %s; running headless\n", error.c_str());
                headless = true;
            } else {
                if (m_options.gles) std::printf("colossus: drawing through %s\n", window->glVersion().c_str());
                window->AttachTo(world);
                // Sound needs a device; without one the silent backend stays and the game plays on.
                auto mixer = std::make_unique<engine::MixerAudioBackend>();
                if (mixer->Open()) engine::AudioSystem::Get().SetBackend(std::move(mixer));
            }
        }
    }
    std::unique_ptr<engine::WindowRunner> runner;
    if (window) {
        runner = std::make_unique<engine::WindowRunner>(world, *window, &engine::RigEffects::Collect);
        if (!runner->Init(&error)) {
            std::printf("colossus: the renderer cannot start: %s; running headless\n", error.c_str());
            runner.reset();
            window.reset();
            headless = true;
        }
    }
    if (m_options.screenshot && !runner) {
        std::fprintf(stderr, "colossus: --screenshot needs a window; a headless run draws nothing\n");
        world.Quit();
        return kUsageExitStatus;
    }
    std::unique_ptr<ScriptRunner> scriptRunner;
    if (script) {
        scriptRunner = std::make_unique<ScriptRunner>(world, std::move(*script));
        scriptRunner->note = [](const std::string& line) { std::printf("colossus: %s\n", line.c_str()); };
        if (runner)
            scriptRunner->SetScreenshot([&runner](const std::string& file, std::string* why) {
                return runner->SaveScreenshot(file, why);
            });
    }
    std::unique_ptr<AutoPlayer> autoPlayer;
    std::ofstream report;
    if (m_options.autoplay) {
        if (m_options.report) {
            report.open(*m_options.report, std::ios::out | std::ios::trunc);
            if (!report) {
                std::fprintf(stderr, "colossus: cannot write the report %s\n", m_options.report->c_str());
                world.Quit();
                return 1;
            }
        }
        autoPlayer = std::make_unique<AutoPlayer>(world, *AutoPlayer::ParseMode(*m_options.autoplay),
                                                  m_options.levels.value_or(m_options.level ? 1 : 0));
        if (scriptRunner)
            autoPlayer->holdWhile = [&scriptRunner] {
                return !scriptRunner->finished() && !scriptRunner->handingOver();
            };
        autoPlayer->onLevel = [&report](const AutoPlayer::LevelRecord& record) {
            std::printf("%s\n", AutoPlayer::LevelLine(record).c_str());
            std::fflush(stdout);
            if (report.is_open()) {
                report << AutoPlayer::ReportLine(record) << '\n';
                report.flush();
            }
        };
    }
    // A played run goes as fast as the machine allows; only an endless run of nobody's keeps real time.
    const bool paced = !scriptRunner && !autoPlayer;
    int status = 0;
    std::fflush(stdout);

    const std::int64_t frameLimit = m_options.frames ? *m_options.frames : -1;
    std::int64_t frames = 0;
    engine::FrameStats frameStats;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point loopStart = Clock::now();
    while (!g_stopRequested.load() && (frameLimit < 0 || frames < frameLimit)) {
        if (runner) {
            // Frames count game frames: paused frames do not step the world.
            if (!runner->Frame()) break;
            if (const InstallationFault& fault = InstallationFault::Of(world); fault.Raised()) {
                std::fprintf(stderr, "colossus: %s (resources %s); the installation is damaged\n",
                             fault.Message().c_str(), world.resources().root().string().c_str());
                status = 1;
                break;
            }
            frames = runner->framesStepped();
            const Clock::time_point flushStart = Clock::now();
            if (engine::PreferenceStore* prefs = world.prefs()) prefs->FlushIfDue();
            // The runner's figure stops before the cap's wait; a flush that waits for the disk is the
            // frame's work too.
            engine::FrameStats::Phases phases = runner->lastFramePhases();
            phases.flush = std::chrono::duration<double>(Clock::now() - flushStart).count();
            frameStats.Add(runner->lastFrameSeconds() + phases.flush, phases);
            if (scriptRunner && StopForScript(*scriptRunner, status)) break;
            if (autoPlayer && autoPlayer->finished()) break;
            continue;
        }
        const Clock::time_point frameStart = Clock::now();
        world.Step(m_options.fixedDelta);
        const Clock::time_point stepped = Clock::now();
        if (const InstallationFault& fault = InstallationFault::Of(world); fault.Raised()) {
            std::fprintf(stderr, "colossus: %s (resources %s); the installation is damaged\n", fault.Message().c_str(),
                         world.resources().root().string().c_str());
            status = 1;
            break;
        }
        // Writes without a flush of their own (signs, items in use) reach the file within seconds.
        if (engine::PreferenceStore* prefs = world.prefs()) prefs->FlushIfDue();
        const Clock::time_point flushed = Clock::now();
        engine::FrameStats::Phases phases;
        phases.step = std::chrono::duration<double>(stepped - frameStart).count();
        phases.flush = std::chrono::duration<double>(flushed - stepped).count();
        frameStats.Add(std::chrono::duration<double>(flushed - frameStart).count(), phases);
        ++frames;
        if (scriptRunner && StopForScript(*scriptRunner, status)) break;
        if (autoPlayer && autoPlayer->finished()) break;
        if (paced && frameLimit < 0) {
            // An endless headless run keeps real time instead of spinning a core.
            std::this_thread::sleep_for(std::chrono::duration<double>(m_options.fixedDelta));
        }
    }
    frameStats.SetWallSeconds(std::chrono::duration<double>(Clock::now() - loopStart).count());
    if (runner && m_options.screenshot) {
        if (!runner->SaveScreenshot(*m_options.screenshot, &error)) {
            std::fprintf(stderr, "colossus: cannot write the screenshot %s: %s\n",
                         m_options.screenshot->c_str(), error.c_str());
            status = 1;
        } else
            std::printf("colossus: screenshot written to %s\n", m_options.screenshot->c_str());
    }
    runner.reset();
    if (autoPlayer) {
        std::printf("colossus: %s\n", autoPlayer->Summary().c_str());
        std::printf("colossus: %s\n", autoPlayer->Throughput().c_str());
    }
    autoPlayer.reset();

    const std::string lastScene = world.scenes().ActiveSceneName();
    world.Quit();
    if (m_options.frameStats) {
        std::printf("colossus: %s\n", frameStats.Summary().c_str());
        if (const std::string slow = frameStats.SlowestSummary(); !slow.empty())
            std::printf("colossus: %s\n", slow.c_str());
    }
    std::printf("colossus: stopped after %lld frames (%s, scene '%s')\n", static_cast<long long>(frames),
                headless ? "headless" : "window", lastScene.c_str());
    return status;
}

}  // namespace game
