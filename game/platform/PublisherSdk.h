#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

// The publisher SDK: start-up readiness, remote configuration, level notifications, the privacy page
// and the rating prompt.
class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;

    // Called once each: `ready` when the services are up, `loaded` when the configuration arrived.
    virtual void SetListener(std::function<void()> ready, std::function<void()> loaded) = 0;
    virtual void Init() = 0;
    // The configuration value of `key`, or `defaultValue` when there is none.
    virtual std::string GetConfigValue(const std::string& key, const std::string& defaultValue) const = 0;
    virtual void LevelStarted(std::int32_t level) = 0;
    virtual void LevelCompleted(std::int64_t level) = 0;
    virtual void LevelFailed(std::int64_t level) = 0;
    virtual void ShowPrivacy() = 0;
    virtual void ShowRateUs() = 0;
};

}  // namespace game
