/*
 * Pins how platform versions and quality levels map to the three device classes.
 */
#include "game/app/DeviceQualityUtils.h"

#include <gtest/gtest.h>

namespace {

using game::DeviceQualityUtils;
using Q = DeviceQualityUtils::QualityType;

TEST(DeviceQualityUtilsTest, PlatformVersionsMapToDeviceClasses) {
    // Rows sit at the edges: 29 is Best, 28 and 25 are Middle, 24 is Low. Of the negative versions
    // here, -1 alone gives Middle.
    const std::pair<int, Q> cases[] = {{35, Q::Best},   {29, Q::Best}, {28, Q::Middle},
                                       {25, Q::Middle}, {24, Q::Low},  {0, Q::Low},
                                       {-1, Q::Middle}, {-2, Q::Low},  {-100, Q::Low}};
    for (const auto& [version, quality] : cases)
        EXPECT_EQ(DeviceQualityUtils::FromSystemVersion(version), quality) << version;
}

TEST(DeviceQualityUtilsTest, QualityLevelsMapToTheClassesThatApplyThem) {
    // Levels outside 0 to 2 take the nearest class: -1 gives Low, 3 gives Best.
    const std::pair<int, Q> cases[] = {{0, Q::Low}, {1, Q::Middle}, {2, Q::Best}, {-1, Q::Low}, {3, Q::Best}};
    for (const auto& [level, quality] : cases)
        EXPECT_EQ(DeviceQualityUtils::FromQualityLevel(level), quality) << level;
}

}  // namespace
