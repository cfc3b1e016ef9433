#include "game/data/AnalyseTools.h"

#include <optional>

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/World.h"
#include "game/data/AnalyticsReceivers.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

std::string AnalyseTools::FullName(const std::string& prefix, const std::string& events) {
    return events.empty() ? prefix : prefix + "-" + events;
}

void AnalyseTools::Send(const std::string& prefix, const std::string& events, const Parameters& parameters,
                        bool isOnce) {
    SendFull(FullName(prefix, events), &parameters, isOnce);
}

void AnalyseTools::Send(const std::string& prefix, const Parameters& parameters, bool isOnce) {
    SendFull(prefix, &parameters, isOnce);
}

void AnalyseTools::Send(const std::string& prefix, const std::string& events, bool isOnce) {
    SendFull(FullName(prefix, events), nullptr, isOnce);
}

void AnalyseTools::SendFull(const std::string& fullName, const Parameters* parameters, bool isOnce) {
    if (isOnce) {
        if (GamePlayerPrefs::GetInt(fullName, 0) != 0) return;
        // Durable before it is sent: a run killed right after the send must not send it again.
        GamePlayerPrefs::SetInt(fullName, 1);
        GamePlayerPrefs::Save();
    }
    // Inside a store transaction the event waits for the commit, so a kill before the commit leaves
    // neither the change nor its event.
    if (!GamePlayerPrefs::InTransaction()) {
        AnalyticsCustom(fullName, parameters);
        return;
    }
    std::optional<Parameters> copy;
    if (parameters) copy = *parameters;
    GamePlayerPrefs::AfterCommit([fullName, copy = std::move(copy)] {
        AnalyticsCustom(fullName, copy ? &*copy : nullptr);
    });
}

void AnalyseTools::AnalyticsCustom(const std::string& eventName, const Parameters* parameters) {
    // The facade fans the event out to every receiver (the engine's service first); before the
    // platform layer exists, the engine's service is the only receiver.
    if (AnalyticsReceivers* receivers = AnalyticsReceivers::Current())
        if (receivers->Deliver(eventName, parameters)) return;
    if (engine::World* world = engine::World::CurrentOrNull())
        world->Service<engine::AnalyticsService>().CustomEvent(eventName, parameters);
}

}  // namespace game
