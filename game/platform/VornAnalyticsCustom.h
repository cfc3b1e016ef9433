#pragma once

#include <string>

#include "engine/analytics/AnalyticsParameters.h"
#include "game/platform/SecondAnalyticsSdk.h"

namespace game {

// The two analytics SDKs' part of the fan-out: the first gets a design event with the map, the second
// an event with every value as invariant text (a bare event without a map).
class VornAnalyticsCustom {
public:
    using Parameters = engine::AnalyticsParameters;

    // `parameters` may be null.
    static void AnalyticsCustom(const std::string& eventName, const Parameters* parameters);
    static void AnalyticsCustom(const std::string& eventName) { AnalyticsCustom(eventName, nullptr); }

    // A value as invariant text: integers in decimal, doubles in their shortest round-trip form ("42",
    // "0.5"), bools "True" / "False", text as it is.
    static std::string ValueText(const Parameters::Value& value);
    // Every entry's name and value text joined by single commas, in map order: a = 1, b = x gives "a,1,b,x".
    static std::string FlatText(const Parameters& parameters);
    static SecondAnalyticsSdk::StringParameters StringParameters(const Parameters& parameters);
};

}  // namespace game
