/*
 * Builds the startup content into a temporary folder, opens the game scene on an in-memory store
 * that holds 1234 gold, and checks that the counter's label ends on that number.
 */
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/app/StartupContent.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class GameSceneTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
};

TEST_F(GameSceneTest, TheGoldCounterCountsUpToTheStoredBalance) {
    ASSERT_EQ(startup_test::BuildStartupResources(dir.path()), "");
    world.resources().SetRoot(dir.path());
    world.SetPreferenceStore(PreferenceStore::OpenInMemory());
    // Both values go in before LoadScene, so the scene finds them when it starts.
    world.prefs()->SetInt("Currency_Gold", 1234);
    world.prefs()->SetInt("GA-LoginTimes", 1);  // a returning player: the scene's login grants nothing
    ASSERT_TRUE(world.scenes().LoadScene("GameScene"));
    GameObject* text = world.Find("UICanva/Canvas/GoldPanel/CurrencyGold/Text");
    ASSERT_NE(text, nullptr);
    // Sixty steps give the count time to finish, so only its final text is compared.
    Steps(60);  // the count takes 0.3 s
    EXPECT_EQ(text->GetComponent<Text>()->text, "1234");
}

}  // namespace
