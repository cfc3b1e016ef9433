#include "game/autoplay/GameProgram.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <chrono>
#include <csignal>
#include <ctime>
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
#include "engine/platform/InputPlayback.h"
#include "engine/platform/InputRecorder.h"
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
#include "game/app/ReplayFile.h"
#include "game/app/ReplayRecording.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/LevelReport.h"
#include "game/autoplay/ScriptRunner.h"
#include "game/data/GameSetting.h"
#include "game/platform/PlatformSdks.h"
#include "game/platform/VornUtils.h"
#include "game/ui/SaveWarning.h"
#include "game/ui/UILocaliser.h"
#include "engine/ui/Screen.h"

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

// The name of an F9 recording in the data directory, "replay-YYYYMMDD-HHMMSS[-n].jsonl" by the wall clock.
std::filesystem::path RecordingFileIn(const std::filesystem::path& dataDir) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path dir = dataDir.empty() ? std::filesystem::path(".") : dataDir;
    std::filesystem::path file = dir / (std::string("replay-") + stamp + ".jsonl");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = dir / (std::string("replay-") + stamp + "-" + std::to_string(n) + ".jsonl");
    return file;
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

    // A replay that cannot be read is refused before anything of the player's is touched, and what it
    // recorded (seed, clock, flags, window) takes the place of the command line's.
    std::optional<ReplayFile::Loaded> replay;
    if (m_options.replay) {
        std::string replayError;
        int replayStatus = 1;
        replay = ReplayFile::Load(*m_options.replay, &replayError, &replayStatus);
        if (!replay) {
            std::fprintf(stderr, "colossus: %s\n", replayError.c_str());
            return replayStatus;
        }
        ReplayFile::Header here;
        here.game = ReplayFile::GameVersion();
        here.resources = replay->header.resources;
        here.store = replay->header.store;
        if (const std::string differs = ReplayFile::Mismatch(*m_options.replay, replay->header, here); !differs.empty()) {
            std::fprintf(stderr, "colossus: %s\n", differs.c_str());
            return kUsageExitStatus;
        }
        if (!ReplayFile::ApplyHeader(replay->header, m_options, &replayError)) {
            std::fprintf(stderr, "colossus: %s:1: %s\n", m_options.replay->c_str(), replayError.c_str());
            return 1;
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
    // The store as the run found it, before the run writes to it.
    std::string startingStore;
    ReplayFile::StartingStore start;
    if (replay || m_options.record || (!m_options.headless && engine::Window::DisplayAvailable())) {
        start = ReplayFile::ReadStartingStore(world.prefs(), dataDir);
        startingStore = ReplayFile::StoreFingerprint(start);
    }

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

    if (replay) {
        // Only what the recording says: a replay of a run on the system clock reads the recorded clock.
        const std::string& root = world.resources().root().string();
        const std::string resources = ReplayFile::ResourcesFingerprint(world.resources().root());
        ReplayFile::Header here = replay->header;
        here.game = ReplayFile::GameVersion();
        here.resources = resources;
        here.store = startingStore;
        if (const std::string differs = ReplayFile::Mismatch(*m_options.replay, replay->header, here);
            !differs.empty()) {
            std::fprintf(stderr, "colossus: %s (resources %s, data directory %s)\n", differs.c_str(), root.c_str(),
                         dataDir.string().c_str());
            world.Quit();
            return kUsageExitStatus;
        }
    }
    const std::uint64_t seed = m_options.seed ? *m_options.seed : TimeSeed();
    world.random().Seed(seed);
    if (m_options.clock)
        world.clock().Set(*m_options.clock);
    else if (m_options.headless && m_options.seed && !replay)
        // A seeded headless run repeats exactly: no wall-clock reading may reach the store or the logs.
        world.clock().Set(*engine::DateTime::Parse(kSeededClockStart));

    // What reaches the world from outside from here on is recorded (for --record, and in a window
    // for F9), or, in a replay, comes from the recording.
    std::unique_ptr<engine::InputPlayback> playback;
    std::unique_ptr<ReplayRecording> recording;
    std::unique_ptr<engine::InputRecorder> recorder;
    if (replay) {
        world.Service<engine::Screen>().SetSize(replay->header.screenWidth, replay->header.screenHeight);
        playback = std::make_unique<engine::InputPlayback>(world, std::move(replay->entries));
    } else if (!startingStore.empty()) {
        ReplayFile::Header header;
        header.game = ReplayFile::GameVersion();
        header.store = startingStore;
        header.seed = seed;
        header.manualClock = world.clock().GetMode() == engine::Clock::Mode::Manual;
        if (header.manualClock) header.clockStart = world.clock().LocalSeconds();
        // For people reading the file; the replay reads the recorded clock, not this.
        header.clockText = world.clock().Now().ToString();
        const engine::Screen& screen = world.Service<engine::Screen>();
        header.screenWidth = screen.width();
        header.screenHeight = screen.height();
        header.windowWidth = m_options.windowWidth;
        header.windowHeight = m_options.windowHeight;
        header.headless = m_options.headless;
        const std::filesystem::path root = world.resources().root();
        recording = std::make_unique<ReplayRecording>(
            header, [root] { return ReplayFile::ResourcesFingerprint(root); }, !m_options.headless);
        recorder = std::make_unique<engine::InputRecorder>(
            world, [&recording](const engine::InputTapeEntry& entry) { recording->Add(entry); });
    }

    // The language a phone would report; without --lang the environment's.
    VornUtils::SetLanguage(m_options.language);
    if (recording) recording->header().flags = ReplayFile::PlayFlags(m_options, VornUtils::GetLanguage());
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
    int recordFile = -1;
    if (m_options.record) {
        recordFile = recording->Open(*m_options.record, &error);
        if (recordFile < 0) {
            std::fprintf(stderr, "colossus: cannot write the replay %s: %s\n", m_options.record->c_str(), error.c_str());
            recorder.reset();
            world.Quit();
            return 1;
        }
    }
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
                if (playback) playback->Reattach();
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
    if (runner && recorder) {
        runner->onStep = [&recorder](double delta) { recorder->BeginFrame(delta); };
        runner->onKey = [&recorder](const char* key) { recorder->Key(key); };
        // F9 starts a recording into the data directory and stops it again. Every such file holds the
        // run from its start, so that it replays from the store the run began with.
        runner->onRecordKey = [&recorder, &recording, &dataDir, &start, f9 = -1]() mutable {
            recorder->Key("record");
            if (f9 >= 0 && recording->IsOpen(f9)) {
                const std::filesystem::path written = recording->Close(f9);
                f9 = -1;
                std::printf("colossus: replay written to %s (%llu frames)\n", written.string().c_str(),
                            static_cast<unsigned long long>(recording->frames()));
            } else {
                const std::filesystem::path file = RecordingFileIn(dataDir);
                std::string why;
                f9 = recording->Open(file, &why);
                if (f9 < 0) {
                    std::fprintf(stderr, "colossus: cannot record into %s: %s\n", file.string().c_str(), why.c_str());
                } else {
                    // The store has moved on since the run began: beside the recording goes a data
                    // directory that starts where this run started, to replay it in.
                    std::filesystem::path from = file;
                    from.replace_extension(".start");
                    if (ReplayFile::WriteStartingStore(start, from, &why))
                        std::printf("colossus: recording into %s (the run from its start; F9 stops it; replay: "
                                    "--replay %s --data-dir %s)\n",
                                    file.string().c_str(), file.string().c_str(), from.string().c_str());
                    else
                        std::printf("colossus: recording into %s (the run from its start; F9 stops it; no starting "
                                    "store beside it: %s)\n",
                                    file.string().c_str(), why.c_str());
                }
            }
            std::fflush(stdout);
        };
    }
    if (runner && playback) runner->stepper = [&playback] { return playback->StepFrame(); };
    if (!runner && recorder && !m_options.record) {
        // No window after all (no display, no renderer): nothing can ask for a recording.
        recorder.reset();
        recording.reset();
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
    // The levels a run ends are written down whoever plays them, so a replay writes the same report.
    std::unique_ptr<LevelReport> levelReport;
    std::ofstream report;
    if (m_options.autoplay || m_options.report || playback) {
        if (m_options.report) {
            report.open(*m_options.report, std::ios::out | std::ios::trunc);
            if (!report) {
                std::fprintf(stderr, "colossus: cannot write the report %s\n", m_options.report->c_str());
                recorder.reset();
                world.Quit();
                return 1;
            }
        }
        levelReport = std::make_unique<LevelReport>(world);
        levelReport->onLevel = [&report](const LevelReport::Record& record) {
            std::printf("%s\n", LevelReport::LevelLine(record).c_str());
            std::fflush(stdout);
            if (report.is_open()) {
                report << LevelReport::ReportLine(record) << '\n';
                report.flush();
            }
        };
    }
    std::unique_ptr<AutoPlayer> autoPlayer;
    if (m_options.autoplay) {
        autoPlayer = std::make_unique<AutoPlayer>(world, *AutoPlayer::ParseMode(*m_options.autoplay), *levelReport,
                                                  m_options.levels.value_or(m_options.level ? 1 : 0), seed);
        if (scriptRunner)
            autoPlayer->holdWhile = [&scriptRunner] {
                return !scriptRunner->finished() && !scriptRunner->handingOver();
            };
    }
    // A played run goes as fast as the machine allows; only an endless run of nobody's keeps real time.
    const bool paced = !scriptRunner && !autoPlayer && !playback;
    int status = 0;
    std::fflush(stdout);

    const std::int64_t frameLimit = m_options.frames ? *m_options.frames : -1;
    std::int64_t frames = 0;
    engine::FrameStats frameStats;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point loopStart = Clock::now();
    while (!g_stopRequested.load() && (playback || frameLimit < 0 || frames < frameLimit)) {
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
        if (playback) {
            if (!playback->StepFrame()) break;
        } else {
            if (recorder) recorder->BeginFrame(m_options.fixedDelta);
            world.Step(m_options.fixedDelta);
        }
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
    if (playback && levelReport) std::printf("colossus: %s\n", levelReport->Summary("replay").c_str());

    const std::string lastScene = world.scenes().ActiveSceneName();
    if (recorder) recorder->Quit();
    world.Quit();
    recorder.reset();
    if (recording) {
        if (recordFile >= 0 && recording->IsOpen(recordFile))
            std::printf("colossus: replay written to %s (%llu frames)\n", m_options.record->c_str(),
                        static_cast<unsigned long long>(recording->frames()));
        recording.reset();
    }
    if (playback) {
        playback->Finish();
        if (!playback->divergence().empty()) {
            std::fprintf(stderr, "colossus: the replay of %s went another way than the recorded run: %s\n",
                         m_options.replay->c_str(), playback->divergence().c_str());
            status = 1;
        } else {
            std::printf("colossus: replayed %lld frames of %s%s\n", static_cast<long long>(playback->framesStepped()),
                        m_options.replay->c_str(),
                        playback->reachedQuit() ? "" : " (it ends without a quit: a run stopped short)");
        }
    }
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
