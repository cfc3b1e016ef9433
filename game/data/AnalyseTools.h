#pragma once

#include <string>

#include "engine/analytics/AnalyticsParameters.h"

namespace game {

// The one entry every analytics event of the game goes through. The full name is `prefix`, or
// `prefix` + "-" + `events` when `events` is not empty. A once-only event (`isOnce`) is sent only while
// the store holds no non-zero int under its full name, and 1 is stored and flushed there before it is
// sent, so a failed send is not retried and a killed run never sends it twice. Inside a store
// transaction (GamePlayerPrefs::Transaction) delivery waits for the commit. Sending never fails towards the game.
class AnalyseTools {
public:
    using Parameters = engine::AnalyticsParameters;

    static void Send(const std::string& prefix, const std::string& events, const Parameters& parameters,
                     bool isOnce = false);
    static void Send(const std::string& prefix, const Parameters& parameters, bool isOnce = false);
    // Without parameters.
    static void Send(const std::string& prefix, const std::string& events, bool isOnce = false);

    // Delivers one event under its full name to the receivers; `parameters` may be null (no map).
    static void AnalyticsCustom(const std::string& eventName, const Parameters* parameters);

    static std::string FullName(const std::string& prefix, const std::string& events);

private:
    static void SendFull(const std::string& fullName, const Parameters* parameters, bool isOnce);
};

}  // namespace game
