/*
 * Sends events to the world's analytics service under this class's receiver name, turning the
 * string pairs into a parameter map first.
 */
#include "game/platform/LocalSecondAnalytics.h"

#include "engine/analytics/AnalyticsService.h"

namespace game {

void LocalSecondAnalytics::Event(const std::string& eventName) {
    m_world.Service<engine::AnalyticsService>().Deliver(kReceiver, eventName, nullptr);
}

void LocalSecondAnalytics::Event(const std::string& eventName, const StringParameters& parameters) {
    engine::AnalyticsParameters texts;
    for (const auto& [name, value] : parameters)
        texts.Set(name, engine::AnalyticsParameters::Value(value));
    // An empty parameter list still passes a map, unlike the bare event above, which passes null.
    m_world.Service<engine::AnalyticsService>().Deliver(kReceiver, eventName, &texts);
}

}  // namespace game
