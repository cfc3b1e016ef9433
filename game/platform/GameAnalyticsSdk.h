#pragma once

#include <string>
#include <vector>

#include "engine/analytics/AnalyticsParameters.h"

namespace game {

// The game-analytics SDK: design events with their parameter map, and the custom dimensions.
class GameAnalyticsSdk {
public:
    virtual ~GameAnalyticsSdk() = default;

    virtual void ConfigureAvailableCustomDimensions(const std::vector<std::string>& dimensions) = 0;
    // `parameters` may be null (an event without a map).
    virtual void DesignEvent(const std::string& eventName, const engine::AnalyticsParameters* parameters) = 0;
};

}  // namespace game
