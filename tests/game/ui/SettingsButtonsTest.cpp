/*
 * Exercises the settings column on the home screen: folding it out and in, flipping its sound,
 * music and vibration switches, and choosing which page buttons appear. Tests act through clicks
 * on named buttons and then read back labels, sprites, stored preferences and reported events. The
 * switches share their state with the sound and platform services, so opening a second home screen
 * shows whether that state was stored rather than held by the old buttons.
 */
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/platform/VornApplication.h"
#include "game/screens/HomePanel.h"
#include "game/screens/ScreensTest.h"
#include "game/services/SampleSound2D.h"
#include "game/services/SoundManager.h"
#include "game/ui/BtnMusic.h"
#include "game/ui/BtnSetting.h"

using namespace game;

namespace {

// The settings column as it sits on the home screen.
class SettingsButtonsTest : public screens_test::ScreensTest {
protected:
    // The screen now open, kept so that OpenHome can close it before opening another.
    HomePanel* home = nullptr;
    void SetUp() override {
        ScreensTest::SetUp();
        // The chapter that the opening event is later expected to carry.
        SetChapter(3);
    }
    // May be called repeatedly. An earlier screen is closed and given two frames to go, so that
    // its buttons do not linger beside the new ones of the same names; the final run lets the
    // opening finish before a test clicks.
    void OpenHome() {
        if (home) {
            UIManager::Instance()->Close(home);
            Steps(2, kStep);
        }
        home = UIManager::Instance()->Open<HomePanel>(HomePanel::kTemplate, UIManager::Canvas());
        Run(0.4);
    }
    // Needs an existing button with a tx_Text somewhere below it.
    std::string Label(const std::string& button) {
        return Named(button)
            ->transform()
            ->FindDeep("tx_Text")
            ->gameObject()
            ->GetComponent<engine::Text>()
            ->text;
    }
    // An image without a sprite gives an empty name, so a comparison fails with a readable message
    // instead of a crash.
    std::string Picture(const std::string& button) {
        auto sprite = Named(button)->GetComponent<engine::Image>()->GetSprite();
        return sprite ? sprite->name : "";
    }
    // Clicks the gear, which toggles: a second call folds the column in again. The assertion
    // leaves only this helper, not the calling test.
    void OpenColumn() {
        ASSERT_TRUE(Click("btn_setting"));
        Run(0.4);
    }
};

TEST_F(SettingsButtonsTest, TheGearFoldsTheColumnOutAndInAndReportsTheOpening) {
    OpenHome();
    ASSERT_NE(Named("Setting"), nullptr);
    BtnSetting* menu = Named("Setting")->GetComponent<BtnSetting>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->s_CanvasGroup->blocksRaycasts) << "the folded column takes no taps";
    OpenColumn();
    EXPECT_TRUE(menu->b_IsOpen);
    EXPECT_FLOAT_EQ(menu->s_BtnGroup->spacing, BtnSetting::kOpenSpacing);
    EXPECT_FLOAT_EQ(menu->s_CanvasGroup->alpha, 1);
    // The number of events after opening is kept, so that closing can be shown to add none.
    const auto opened = Events("", "click-setting");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back()["params"]["chapter"], "3");
    OpenColumn();
    EXPECT_FALSE(menu->b_IsOpen);
    EXPECT_FLOAT_EQ(menu->s_BtnGroup->spacing, BtnSetting::kClosedSpacing);
    EXPECT_FLOAT_EQ(menu->s_CanvasGroup->alpha, 0);
    EXPECT_EQ(Events("", "click-setting").size(), opened.size()) << "closing is not reported";
}

TEST_F(SettingsButtonsTest, TheSwitchesShowTheirStateFlipAndPersist) {
    // Muted before the screen opens, so the music button must pick up the state when it is built
    // and not from a click.
    SampleSound2D::SetIsBackgroundMute(true);
    OpenHome();
    EXPECT_EQ(Label("BtnSound"), "Sound: On");
    EXPECT_EQ(Picture("BtnSound"), "icon_sound_on");
    EXPECT_EQ(Label("BtnMusic"), "Music: Off");
    EXPECT_EQ(Picture("BtnMusic"), "icon_music_off") << "muted music shows the open pair";
    EXPECT_TRUE(BtnMusic::IsOpenMusicEffect());
    // Whether vibration is on depends on the host, so the expected texts are derived from this
    // value instead of being fixed.
    const bool vibrating = VornApplication::Current()->CanTapticImpact();
    EXPECT_EQ(Label("BtnVibrate"), vibrating ? "Vibration: On" : "Vibration: Off");

    // The labels can be read while the column is folded, but taps are blocked until it is open.
    OpenColumn();
    ASSERT_TRUE(Click("BtnSound"));
    ASSERT_TRUE(Click("BtnMusic"));
    ASSERT_TRUE(Click("BtnVibrate"));
    EXPECT_EQ(Label("BtnSound"), "Sound: Off");
    EXPECT_EQ(Picture("BtnSound"), "icon_sound_off");
    EXPECT_EQ(Label("BtnMusic"), "Music: On");
    EXPECT_EQ(Label("BtnVibrate"), vibrating ? "Vibration: Off" : "Vibration: On");
    // The sound keys store mute, the opposite of the label: "Sound: Off" is 1 and "Music: On" is
    // 0.
    EXPECT_EQ(GamePlayerPrefs::GetInt(SoundManager::kSoundEffectMuteKey), 1);
    EXPECT_EQ(GamePlayerPrefs::GetInt(SoundManager::kBackgroundMuteKey), 0);
    // The vibration key stores the switch itself, with 1 for on, so a host that started on now
    // holds 0.
    EXPECT_EQ(GamePlayerPrefs::GetInt(VornApplication::kVibrateKey, 1), vibrating ? 0 : 1);

    OpenHome();  // a later screen shows the stored switches
    EXPECT_EQ(Label("BtnSound"), "Sound: Off");
    EXPECT_EQ(Label("BtnMusic"), "Music: On");
    // Sound effects are off at this point, yet writing false turns them on, because the setter
    // ignores its argument.
    BtnMusic::SetIsOpenMusicEffect(false);
    EXPECT_TRUE(BtnMusic::IsOpenMusicEffect()) << "a write flips, whatever is written";
}

TEST_F(SettingsButtonsTest, PageButtonsShowOnlyThePagesThePlatformHas) {
    OpenHome();
    OpenColumn();
    // Buttons for pages the host lacks are absent from the lookup, while the privacy and service
    // buttons are there.
    EXPECT_NE(Named("BtnPrivacy"), nullptr);
    EXPECT_EQ(Picture("BtnPrivacy"), "btn_PrivacySetting");
    EXPECT_NE(Named("BtnService"), nullptr);
    EXPECT_EQ(Named("BtnFeedback"), nullptr) << "the desktop host has no feedback page";
    EXPECT_EQ(Named("BtnMoreGame"), nullptr);
}

}  // namespace
