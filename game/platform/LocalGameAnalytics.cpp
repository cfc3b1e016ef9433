/*
 * Forwards design events to the world's analytics service under this class's receiver name,
 * passing a null map on unchanged.
 */
#include "game/platform/LocalGameAnalytics.h"

#include "engine/analytics/AnalyticsService.h"

namespace game {

void LocalGameAnalytics::DesignEvent(const std::string& eventName,
                                     const engine::AnalyticsParameters* parameters) {
    m_world.Service<engine::AnalyticsService>().Deliver(kReceiver, eventName, parameters);
}

}  // namespace game
