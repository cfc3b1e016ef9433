#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/platform/PlatformOptions.h"
#include "game/platform/PublisherSdk.h"

namespace game {

// The desktop stand-in of the publisher service. It reports ready `publisherReadyFrames` frames after
// Init (never with PublisherMode::Never), and "loaded" in the same frame. Its remote configuration is
// the file "remote.json" in the data directory (an object of key to value; values that are not text
// are taken in their JSON form), overridden by the command line's `--remote KEY=VALUE` pairs. Level
// notifications, privacy pages and rating prompts are recorded.
class LocalPublisher final : public PublisherSdk {
public:
    static constexpr const char* kRemoteFile = "remote.json";

    LocalPublisher(engine::World& world, const PlatformOptions& options);
    ~LocalPublisher() override;

    void SetListener(std::function<void()> ready, std::function<void()> loaded) override;
    void Init() override;
    std::string GetConfigValue(const std::string& key, const std::string& defaultValue) const override;
    void LevelStarted(std::int32_t level) override { m_started.push_back(level); }
    void LevelCompleted(std::int64_t level) override { m_completed.push_back(level); }
    void LevelFailed(std::int64_t level) override { m_failed.push_back(level); }
    void ShowPrivacy() override { ++m_privacyShown; }
    void ShowRateUs() override { ++m_rateUsShown; }

    // Reads the remote configuration file; a missing file is no configuration, a bad one is logged.
    static std::map<std::string, std::string> ReadRemoteFile(const std::filesystem::path& file);

    bool IsReady() const { return m_ready; }
    const std::vector<std::int32_t>& levelsStarted() const { return m_started; }
    const std::vector<std::int64_t>& levelsCompleted() const { return m_completed; }
    const std::vector<std::int64_t>& levelsFailed() const { return m_failed; }
    int privacyShown() const { return m_privacyShown; }
    int rateUsShown() const { return m_rateUsShown; }

private:
    void Tick();

    engine::World& m_world;
    PublisherMode m_mode;
    int m_readyFrames;
    std::map<std::string, std::string> m_config;
    std::function<void()> m_onReady;
    std::function<void()> m_onLoaded;
    engine::World::HookId m_hook = 0;
    bool m_initialised = false;
    bool m_ready = false;
    std::uint64_t m_readyFrame = 0;
    std::vector<std::int32_t> m_started;
    std::vector<std::int64_t> m_completed;
    std::vector<std::int64_t> m_failed;
    int m_privacyShown = 0;
    int m_rateUsShown = 0;
};

}  // namespace game
