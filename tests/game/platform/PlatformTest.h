#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/app/GameApplication.h"
#include "game/platform/AdMediationSdk.h"
#include "game/platform/LocalHostBridge.h"
#include "game/platform/PlatformSdks.h"
#include "game/platform/PublisherSdk.h"
#include "support/Harness.h"

namespace platform_test {

// An ad network driven by the test: shows are recorded, notifications are sent by hand.
class ManualAds final : public game::AdMediationSdk {
public:
    void SetListener(Listener l) override { listener = std::move(l); }
    void Init() override { ++inits; }
    bool IsRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo(const std::string& placement) override { shows.push_back(placement); }

    void SetAvailable(bool value) {
        available = value;
        if (listener.availabilityChanged) listener.availabilityChanged(value);
    }
    void Opened() { listener.opened(); }
    void Rewarded() { listener.rewarded(""); }
    void Closed() { listener.closed(); }
    void ShowFailed() { listener.showFailed(1, "no fill"); }

    Listener listener;
    bool available = false;
    int inits = 0;
    std::vector<std::string> shows;
};

// A publisher service whose readiness the test decides.
class ManualPublisher final : public game::PublisherSdk {
public:
    void SetListener(std::function<void()> r, std::function<void()> l) override {
        ready = std::move(r);
        loaded = std::move(l);
    }
    void Init() override { ++inits; }
    std::string GetConfigValue(const std::string& key, const std::string& defaultValue) const override {
        auto it = config.find(key);
        return it == config.end() ? defaultValue : it->second;
    }
    void LevelStarted(std::int32_t level) override { started.push_back(level); }
    void LevelCompleted(std::int64_t) override {}
    void LevelFailed(std::int64_t) override {}
    void ShowPrivacy() override {}
    void ShowRateUs() override {}

    std::function<void()> ready, loaded;
    std::map<std::string, std::string> config;
    std::vector<std::int32_t> started;
    int inits = 0;
};

// A world with an in-memory store, a data directory for the analytics log, and the platform layer's
// ad network and publisher under the test's control (the desktop host and analytics receivers are the
// real ones).
class PlatformTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    std::shared_ptr<ManualAds> ads = std::make_shared<ManualAds>();
    std::shared_ptr<ManualPublisher> publisher = std::make_shared<ManualPublisher>();

    void SetUp() override {
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        world.SetDataDirectory(dir.path());
        game::PlatformSdks& sdks = world.Service<game::PlatformSdks>();
        sdks.adMediation = ads;
        sdks.publisher = publisher;
    }
    void TearDown() override {
        // Start-up switches the log off for the process.
        engine::Log::SetEnabled(true);
    }

    game::GameApplication* App() { return game::GameApplication::Instance(); }
    game::LocalHostBridge& Host() {
        return static_cast<game::LocalHostBridge&>(game::PlatformSdks::Get().Host());
    }

    // The analytics log's lines, of one receiver (every receiver when empty), optionally of one event.
    std::vector<nlohmann::ordered_json> Events(const std::string& receiver = "",
                                               const std::string& event = "") const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(dir.path() / engine::AnalyticsService::kFileName);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::ordered_json::parse(line);
            if (!receiver.empty() && j["receiver"] != receiver) continue;
            if (!event.empty() && j["event"] != event) continue;
            out.push_back(std::move(j));
        }
        return out;
    }
};

}  // namespace platform_test
