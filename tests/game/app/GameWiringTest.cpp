#include "game/app/GameWiring.h"

#include <optional>

#include <gtest/gtest.h>

#include "game/data/AnalyticsReceivers.h"
#include "game/data/SystemLanguage.h"
#include "game/enemies/EnemyHooks.h"
#include "game/platform/TipPopup.h"
#include "game/platform/VornUtils.h"
#include "support/Harness.h"

namespace {

using GameWiringTest = testing_support::WorldTest;

// A world wired as the program wires its own has an implementation behind every interface a lower
// floor declares; a world nobody wired has none, so its lower floors do without.
TEST_F(GameWiringTest, EveryLowerFloorInterfaceIsInstalledInAWiredWorldOnly) {
    engine::World bare;
    world.MakeCurrent();
    struct Case {
        const char* name;
        bool wired;
        bool unwired;
    };
    for (const Case& c : {
             Case{"AnalyticsReceivers", game::AnalyticsReceivers::Of(world) != nullptr,
                  game::AnalyticsReceivers::Of(bare) != nullptr},
             Case{"SystemLanguage", game::SystemLanguage::Of(world) != nullptr,
                  game::SystemLanguage::Of(bare) != nullptr},
             Case{"TipPopup", game::TipPopup::Of(world) != nullptr, game::TipPopup::Of(bare) != nullptr},
             Case{"EnemyHooks", game::EnemyHooks::Of(world) != nullptr, game::EnemyHooks::Of(bare) != nullptr},
         }) {
        EXPECT_TRUE(c.wired) << c.name;
        EXPECT_FALSE(c.unwired) << c.name;
    }
}

TEST_F(GameWiringTest, TheDataAsksThePlatformForTheLanguage) {
    world.MakeCurrent();
    game::VornUtils::SetLanguage("zh");
    EXPECT_EQ(game::SystemLanguage::Get(), "chinese");
    engine::World bare;
    EXPECT_EQ(game::SystemLanguage::Get(), "english") << "an unwired world reads the default table";
    world.MakeCurrent();
}

}  // namespace
