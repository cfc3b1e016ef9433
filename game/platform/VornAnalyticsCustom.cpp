/*
 * Sends one event to both analytics SDKs, passing the map as it is to the first and as text pairs
 * to the second, and builds the flat text form of a map.
 */
#include "game/platform/VornAnalyticsCustom.h"

#include <charconv>

#include "engine/core/World.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/platform/PlatformSdks.h"

namespace game {

std::string VornAnalyticsCustom::ValueText(const Parameters::Value& value) {
    struct Visitor {
        std::string operator()(int i) const {
            // Sixteen bytes hold any 32-bit int, the longest being -2147483648 with 11 characters,
            // so the error code needs no check.
            char buf[16];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, i);
            return std::string(buf, end);
        }
        std::string operator()(double d) const { return GamePlayerPrefs::DoubleToString(d); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

std::string VornAnalyticsCustom::FlatText(const Parameters& parameters) {
    std::string flat;
    for (const auto& [name, value] : parameters) {
        flat += name;
        flat += ',';
        flat += ValueText(value);
        flat += ',';
    }
    // Each entry leaves a trailing comma, and the last one goes. An empty map adds none, and
    // pop_back on an empty string is undefined.
    if (!flat.empty()) flat.pop_back();
    return flat;
}

SecondAnalyticsSdk::StringParameters VornAnalyticsCustom::StringParameters(const Parameters& parameters) {
    SecondAnalyticsSdk::StringParameters out;
    out.reserve(parameters.size());
    for (const auto& [name, value] : parameters)
        out.emplace_back(name, ValueText(value));
    return out;
}

void VornAnalyticsCustom::AnalyticsCustom(const std::string& eventName, const Parameters* parameters) {
    // The SDKs belong to the current world, so without one the event is dropped.
    if (!engine::World::CurrentOrNull()) return;
    PlatformSdks& sdks = PlatformSdks::Get();
    sdks.GameAnalytics().DesignEvent(eventName, parameters);
    if (parameters)
        sdks.SecondAnalytics().Event(eventName, StringParameters(*parameters));
    else
        sdks.SecondAnalytics().Event(eventName);
}

}  // namespace game
