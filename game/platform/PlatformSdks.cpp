/*
 * Hands out the service implementations of the current world, making a local one the first time an
 * accessor finds its pointer empty. A pointer that is already set is used as it stands, so another
 * implementation must be in place before first use.
 */
#include "game/platform/PlatformSdks.h"

#include "engine/core/World.h"
#include "game/platform/LocalAdMediation.h"
#include "game/platform/LocalAdQuality.h"
#include "game/platform/LocalGameAnalytics.h"
#include "game/platform/LocalHostBridge.h"
#include "game/platform/LocalPublisher.h"
#include "game/platform/LocalSecondAnalytics.h"

namespace game {

PlatformSdks& PlatformSdks::Get() {
    return engine::World::Current().Service<PlatformSdks>();
}

AdMediationSdk& PlatformSdks::Ads() {
    // The options are read at this moment; changing them later does not reach an object already
    // made.
    if (!adMediation) adMediation = std::make_shared<LocalAdMediation>(m_world, options);
    return *adMediation;
}

PublisherSdk& PlatformSdks::Publisher() {
    if (!publisher) publisher = std::make_shared<LocalPublisher>(m_world, options);
    return *publisher;
}

GameAnalyticsSdk& PlatformSdks::GameAnalytics() {
    if (!gameAnalytics) gameAnalytics = std::make_shared<LocalGameAnalytics>(m_world);
    return *gameAnalytics;
}

SecondAnalyticsSdk& PlatformSdks::SecondAnalytics() {
    if (!secondAnalytics) secondAnalytics = std::make_shared<LocalSecondAnalytics>(m_world);
    return *secondAnalytics;
}

AdQualitySdk& PlatformSdks::AdQuality() {
    if (!adQuality) adQuality = std::make_shared<LocalAdQuality>();
    return *adQuality;
}

HostBridge& PlatformSdks::Host() {
    // Creation also registers the frame hook, so the host starts ticking with the first access.
    if (!host) host = std::make_shared<LocalHostBridge>(m_world);
    return *host;
}

}  // namespace game
