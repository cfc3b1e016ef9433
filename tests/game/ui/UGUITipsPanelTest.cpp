/*
 * Follows the short-lived tips from popup to removal: plain text tips, the shot banner and the
 * queue of icon tips. Each kind has a static accessor to its current panel, and later popups of
 * that kind go to the same object while it lives. The tests step through the display times and
 * watch the animator move from NoState to outtips, after which the object is destroyed.
 */
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UiFrameworkFixture.h"

using namespace engine;
using game::UGUITipsPanel;

namespace {

class UGUITipsPanelTest : public ui_framework_test::UiFrameworkTest {
protected:
    // The child may sit at any depth, but it must exist and carry a Text.
    std::string TextOf(UGUITipsPanel* panel, const char* child) {
        return panel->transform()->FindDeep(child)->gameObject()->GetComponent<Text>()->text;
    }
    // Counts the tips panels directly under the top canvas, to show that a second tip made no
    // second object.
    int TipsObjects() {
        int n = 0;
        for (Transform* child : Find("UICanva/Canvas_Top")->transform()->children())
            n += child->gameObject()->GetComponent<UGUITipsPanel>() != nullptr;
        return n;
    }
};

TEST_F(UGUITipsPanelTest, TipsWithinASecondReuseOneObjectAndLeaveASecondAfterTheLast) {
    UGUITipsPanel::PopupUI("first");
    UGUITipsPanel* panel = UGUITipsPanel::mPopupTipsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), Find("UICanva/Canvas_Top")->transform());
    Run(0.4);
    // Shown 0.4 s after the first tip, it takes over the panel and restarts its time; the key is
    // looked up and its text displayed.
    UGUITipsPanel::PopupForTemp("@adsfail");
    EXPECT_EQ(UGUITipsPanel::mPopupTipsPanel(), panel);
    EXPECT_EQ(TipsObjects(), 1);
    EXPECT_EQ(TextOf(panel, "Text"), "No video");

    // Now 1.3 s after the first tip but only 0.9 s after the second, so the panel has to be still
    // showing.
    Run(0.9);
    EXPECT_TRUE(panel->mAnimator->IsInState("NoState")) << "the first tip's time no longer counts";
    // That makes 1.05 s since the second tip, just past its one second, and the way out begins.
    Run(0.15);
    EXPECT_TRUE(panel->mAnimator->IsInState("outtips"));
    // Taken while the panel still exists, because the raw pointer cannot tell that its object has
    // gone.
    Ref<GameObject> go(panel->gameObject());
    Run(0.6);
    EXPECT_FALSE(go) << "the out animation ends with DestroyTips";
    EXPECT_EQ(UGUITipsPanel::mPopupTipsPanel(), nullptr);

    UGUITipsPanel::PopupForTemp("@nokey");
    EXPECT_EQ(TextOf(UGUITipsPanel::mPopupTipsPanel(), "Text"), "@nokey")
        << "a key without a row shows itself";
}

TEST_F(UGUITipsPanelTest, TheShotBannerShowsTheKeysPictureTextAndBadges) {
    // The three flags switch head, cirt and man_2, in that order. The picture is found by the key
    // with its "@", while the text is the looked-up one.
    UGUITipsPanel::PopupShotTips("@Penetrate", true, false, true);
    UGUITipsPanel* banner = UGUITipsPanel::mPopupHeadShotPanel();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(TextOf(banner, "tx_tips"), "Penetrate");
    auto sprite = banner->transform()->FindDeep("icon")->gameObject()->GetComponent<Image>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "@Penetrate");
    EXPECT_TRUE(banner->transform()->FindDeep("head")->gameObject()->activeSelf());
    EXPECT_FALSE(banner->transform()->FindDeep("cirt")->gameObject()->activeSelf());
    EXPECT_TRUE(banner->transform()->FindDeep("man_2")->gameObject()->activeSelf());
    // The same banner object is updated in place: head follows its flag and goes off, whereas
    // man_2 is only ever switched on and keeps the earlier state.
    UGUITipsPanel::PopupShotTips("@HeadShot", false, false, false);
    EXPECT_FALSE(banner->transform()->FindDeep("head")->gameObject()->activeSelf());
    EXPECT_TRUE(banner->transform()->FindDeep("man_2")->gameObject()->activeSelf()) << "never switched off";

    // The banner stays longer than a plain tip: still up at 1.5 s, leaving by 1.7 s.
    Run(1.5);
    EXPECT_TRUE(banner->mAnimator->IsInState("NoState"));
    Run(0.2);
    EXPECT_TRUE(banner->mAnimator->IsInState("outtips"));
}

TEST_F(UGUITipsPanelTest, IconTipsPlayOneAfterTheOther) {
    UGUITipsPanel::PopupIconTips("jinbi", "gold");
    UGUITipsPanel::PopupIconTips("bg_icon1", "more");
    UGUITipsPanel* panel = UGUITipsPanel::mPopupIconTipsPanel();
    ASSERT_NE(panel, nullptr);
    // The entry on display stays in the list while it is shown, so both are counted.
    EXPECT_EQ(panel->lis_IconTipsData.size(), 2u);
    EXPECT_EQ(TextOf(panel, "tx_tips"), "gold");
    Ref<GameObject> go(panel->gameObject());
    // Each entry gets less than 1.3 s: the second is showing by then, and after 2.6 s the queue is
    // empty.
    Run(1.3);
    EXPECT_EQ(TextOf(panel, "tx_tips"), "more");
    Run(1.3);
    EXPECT_FALSE(go) << "destroyed when the queue is empty";
}

}  // namespace
