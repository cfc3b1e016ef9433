#pragma once

#include "engine/core/World.h"
#include "game/platform/SecondAnalyticsSdk.h"

namespace game {

// The desktop stand-in of the second analytics SDK: events go to the analytics log as receiver
// "strings", every value as text; a bare event has `"params": null`.
class LocalSecondAnalytics final : public SecondAnalyticsSdk {
public:
    static constexpr const char* kReceiver = "strings";

    explicit LocalSecondAnalytics(engine::World& world) : m_world(world) {}

    void Event(const std::string& eventName) override;
    void Event(const std::string& eventName, const StringParameters& parameters) override;

private:
    engine::World& m_world;
};

}  // namespace game
