#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/platform/GameAnalyticsSdk.h"

namespace game {

// The desktop stand-in of the game-analytics SDK: design events go to the analytics log as receiver
// "design" with their map (or null); the configured dimensions are kept.
class LocalGameAnalytics final : public GameAnalyticsSdk {
public:
    static constexpr const char* kReceiver = "design";

    explicit LocalGameAnalytics(engine::World& world) : m_world(world) {}

    void ConfigureAvailableCustomDimensions(const std::vector<std::string>& dimensions) override {
        m_dimensions = dimensions;
    }
    void DesignEvent(const std::string& eventName, const engine::AnalyticsParameters* parameters) override;

    const std::vector<std::string>& dimensions() const { return m_dimensions; }

private:
    engine::World& m_world;
    std::vector<std::string> m_dimensions;
};

}  // namespace game
