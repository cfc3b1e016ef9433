/*
 * Sorts a device into one of three quality classes, from the render level in the platform options
 * when one is set, otherwise from the system version the application reports.
 */
#include "game/app/DeviceQualityUtils.h"

#include "game/app/GameApplication.h"
#include "game/platform/PlatformSdks.h"

#include <optional>

namespace game {

DeviceQualityUtils::QualityType DeviceQualityUtils::GetDeviceQuality() {
    if (const std::optional<int> level = PlatformSdks::Get().options.quality) return FromQualityLevel(*level);
    return FromSystemVersion(GameApplication::Instance()->GetSystemVersion());
}

DeviceQualityUtils::QualityType DeviceQualityUtils::FromSystemVersion(int version) {
    if (version >= 29) return QualityType::Best;
    if (version >= 25) return QualityType::Middle;
    // Has to stand before the last return, since -1 is also below 25 and would come out as Low.
    if (version == -1) return QualityType::Middle;
    return QualityType::Low;
}

DeviceQualityUtils::QualityType DeviceQualityUtils::FromQualityLevel(int level) {
    if (level <= 0) return QualityType::Low;
    if (level == 1) return QualityType::Middle;
    return QualityType::Best;
}

}  // namespace game
