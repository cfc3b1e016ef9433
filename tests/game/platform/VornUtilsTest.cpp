/*
 * Tests the small helpers shared by the user interface: a click limiter per key, the settings
 * switches and the searches by name in an object tree. The limiter reads the world's real clock,
 * the switches read stored preferences, and the finders walk the transforms, so each test sets up
 * only its own part of the world.
 */
#include "game/platform/VornUtils.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/services/SoundManager.h"
#include "support/Harness.h"

using namespace engine;
using game::VornUtils;

namespace {

class VornUtilsWorldTest : public testing_support::WorldTest {
protected:
    // A fresh store for each test, so the switches start with nothing stored.
    void SetUp() override { world.SetPreferenceStore(PreferenceStore::OpenInMemory()); }
};

TEST_F(VornUtilsWorldTest, CanClickAnswersOncePerIntervalOfRealTimePerKey) {
    constexpr double kFrame = 0.125;  // exact in binary, so the boundary is exact too
    world.time().SetTimeScale(0);     // real time, not game time
    EXPECT_TRUE(VornUtils::CanClick("click", 0.5f)) << "the first call for a key";
    EXPECT_FALSE(VornUtils::CanClick("click", 0.5f));
    EXPECT_TRUE(VornUtils::CanClick("playSound", 0.5f)) << "keys are independent";
    // Four frames of 0.125 s land exactly on the interval; the fifth makes 0.625 s and is the
    // first to pass.
    Steps(4, kFrame);
    EXPECT_FALSE(VornUtils::CanClick("click", 0.5f)) << "exactly 0.5 s is not more than 0.5 s";
    Steps(1, kFrame);
    EXPECT_TRUE(VornUtils::CanClick("click", 0.5f));
    Steps(1, kFrame);
    EXPECT_FALSE(VornUtils::CanClick("click", 0.5f)) << "counted from the last true answer";
    // The interval belongs to the call and not to the key: 0.125 s since the last true answer is
    // too short for 0.5 but enough for 0.1.
    EXPECT_TRUE(VornUtils::CanClick("click", 0.1f));
}

TEST_F(VornUtilsWorldTest, SettingsSwitchesFollowTheStoredSwitches) {
    EXPECT_TRUE(VornUtils::IsOpenMusicEffect());
    EXPECT_TRUE(VornUtils::IsOpenSoundEffect());
    EXPECT_TRUE(VornUtils::IsOpenVibrateEffect()) << "vibration is on when nothing is stored";
    game::SoundManager::SetIsSoundEffectMute(true);
    game::SoundManager::SetIsBackgroundMute(true);
    game::GamePlayerPrefs::SetInt("is_vibrate_on", 0);
    EXPECT_FALSE(VornUtils::IsOpenMusicEffect());
    EXPECT_FALSE(VornUtils::IsOpenSoundEffect());
    EXPECT_FALSE(VornUtils::IsOpenVibrateEffect());
}

TEST_F(VornUtilsWorldTest, FindersSearchEveryDescendantButNotTheObjectItself) {
    GameObject* root = Make("tips");
    GameObject* panel = Make("panel", root->transform());
    GameObject* text = Make("Text", panel->transform());
    text->AddComponent<Text>();
    // Hides the whole branch that holds the wanted text, so the search must not skip inactive
    // objects.
    panel->SetActive(false);
    Make("Text", root->transform());  // a later sibling branch: depth first finds the deeper one first

    EXPECT_EQ(VornUtils::FindChild(root->transform(), "Text"), text->transform()) << "inactive ones included";
    EXPECT_EQ(VornUtils::FindChildObject(root->transform(), "panel"), panel);
    EXPECT_NE(VornUtils::FindChild<Text>(root->transform(), "Text"), nullptr);
    // The name matches but the object has no text component, so the typed search gives null.
    EXPECT_EQ(VornUtils::FindChild<Text>(root->transform(), "panel"), nullptr) << "no such component there";
    // The root bears this name itself, and the search starts below it.
    EXPECT_EQ(VornUtils::FindChild(root->transform(), "tips"), nullptr);
    EXPECT_EQ(VornUtils::FindChild(nullptr, "Text"), nullptr);
}

}  // namespace
