/*
 * Turns the platform version from GameApplication into a quality class by testing thresholds from
 * the highest down: 27 fails the first test and gives Middle.
 */
#include "game/app/DeviceQualityUtils.h"

#include "game/app/GameApplication.h"

namespace game {

DeviceQualityUtils::QualityType DeviceQualityUtils::GetDeviceQuality() {
    return FromSystemVersion(GameApplication::Instance()->GetSystemVersion());
}

DeviceQualityUtils::QualityType DeviceQualityUtils::FromSystemVersion(int version) {
    if (version >= 29) return QualityType::Best;
    if (version >= 25) return QualityType::Middle;
    if (version == -1) return QualityType::Middle;
    return QualityType::Low;
}

}  // namespace game
