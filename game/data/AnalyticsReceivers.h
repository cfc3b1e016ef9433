#pragma once

#include <string>

#include "engine/analytics/AnalyticsParameters.h"
#include "game/data/Seam.h"

namespace game {

// Who receives an analytics event once its once-only and transaction rules have passed: the platform
// facade fans it out to every receiver. Without one installed (or before the facade exists) the
// engine's analytics service is the only receiver.
class AnalyticsReceivers : public Seam<AnalyticsReceivers> {
public:
    // Delivers the event; false when there is no one to fan it out to, so the engine's service takes it.
    virtual bool Deliver(const std::string& eventName, const engine::AnalyticsParameters* parameters) = 0;
};

}  // namespace game
