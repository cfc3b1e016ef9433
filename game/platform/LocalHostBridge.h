#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/platform/HostBridge.h"

namespace game {

// The desktop host: answers the bridge methods as a desktop build has them, and records every call.
//  - "GetAndroidSDKVersion" -1, "GetChannel" "unknown", "GetUDID" a device id that stays the same
//    for this machine and data directory, the "IsNeedShow..." / "CanRateInGame" / "IsLeaderboardSupported"
//    queries false; the other methods do nothing but are recorded ("TapticImpact" impacts included).
//  - "AnalyticsCustom" writes the event to the analytics log as receiver "host" with its flat text.
//  - "Start" makes the host report, at the next frame, that notifications are allowed
//    (`callback_registerNotificationResult` "1"), as the desktop has no permission to ask for.
class LocalHostBridge final : public HostBridge {
public:
    static constexpr const char* kReceiver = "host";

    struct Call {
        std::string method;
        std::vector<Value> arguments;
    };

    explicit LocalHostBridge(engine::World& world);
    ~LocalHostBridge() override;

    void SetCallback(Callback callback) override { m_callback = std::move(callback); }
    Value CallStatic(const std::string& method, const std::vector<Value>& arguments) override;

    const std::vector<Call>& calls() const { return m_calls; }
    // The strengths of the "TapticImpact" calls, in order.
    const std::vector<int>& impacts() const { return m_impacts; }
    std::size_t CountOf(const std::string& method) const;
    // Whether "QuitApp" was called.
    bool quitRequested() const { return m_quitRequested; }

    // The device id "GetUDID" answers: 16 hexadecimal digits derived from the machine id and the
    // data directory.
    static std::string DeviceId(const engine::World& world);

private:
    void Tick();

    engine::World& m_world;
    Callback m_callback;
    engine::World::HookId m_hook = 0;
    std::vector<Call> m_calls;
    std::vector<int> m_impacts;
    std::vector<std::pair<std::string, std::string>> m_pending;  // host notifications for the next frame
    bool m_quitRequested = false;
};

}  // namespace game
