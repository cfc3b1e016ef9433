#pragma once

#include <memory>

#include "game/platform/AdMediationSdk.h"
#include "game/platform/AdQualitySdk.h"
#include "game/platform/GameAnalyticsSdk.h"
#include "game/platform/HostBridge.h"
#include "game/platform/PlatformOptions.h"
#include "game/platform/PublisherSdk.h"
#include "game/platform/SecondAnalyticsSdk.h"

namespace engine {
class World;
}

namespace game {

// The services outside the game that the platform layer reaches, one set per world (a World service).
// Each is made on first use: the one assigned beforehand (tests put their doubles here), else the
// desktop implementation configured by `options`, which the program sets before start-up.
class PlatformSdks {
public:
    explicit PlatformSdks(engine::World& world) : m_world(world) {}
    static PlatformSdks& Get();  // of the current world

    PlatformOptions options;

    std::shared_ptr<AdMediationSdk> adMediation;
    std::shared_ptr<PublisherSdk> publisher;
    std::shared_ptr<GameAnalyticsSdk> gameAnalytics;
    std::shared_ptr<SecondAnalyticsSdk> secondAnalytics;
    std::shared_ptr<AdQualitySdk> adQuality;
    std::shared_ptr<HostBridge> host;

    AdMediationSdk& Ads();
    PublisherSdk& Publisher();
    GameAnalyticsSdk& GameAnalytics();
    SecondAnalyticsSdk& SecondAnalytics();
    AdQualitySdk& AdQuality();
    HostBridge& Host();

private:
    engine::World& m_world;
};

}  // namespace game
