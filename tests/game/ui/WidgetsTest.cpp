/*
 * Tests the progress bar, pip row, page view and toggle group widgets against a real UI root. Each
 * test builds its widget in code under the scene canvas, sets the public fields, steps frames so
 * that start and update hooks run, and then checks the visible state. The page tests share a
 * scroll view made in their own SetUp, which must call the base SetUp first because the canvas
 * comes from there. Expected times rest on the 10 ms frame of the fixture.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/PageView.h"
#include "game/ui/SliderItem.h"
#include "game/ui/SliderProgressBars.h"
#include "game/ui/UGUIToggleGroup.h"
#include "game/ui/UiFrameworkFixture.h"

using namespace engine;
using content::UiRoot;

namespace {

class WidgetsTest : public ui_framework_test::UiFrameworkTest {
protected:
    GameObject* canvas() { return Find("UICanva/Canvas"); }

    // Sets each field before returning, so the start hook on the caller's first step finds them in
    // place. The start size equals the 400 x 40 element, and with b_SizeProgress on, the fill's
    // width follows the value: 10 of 40 gives 400 * 0.25 = 100.
    game::SliderProgressBars* Bar(float max, float speed = 3) {
        GameObject* go =
            UiRoot::Element(world, "bar", canvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
        GameObject* fill = UiRoot::Stretch(world, "fill", go);
        GameObject* label = UiRoot::Stretch(world, "label", go);
        auto* bar = go->AddComponent<game::SliderProgressBars>();
        bar->FillRect = fill->AddComponent<Image>();
        bar->tx_Progress = label->AddComponent<Text>();
        bar->MaxValue = max;
        bar->TweenSpeed = speed;
        bar->size = fill->GetComponent<RectTransform>();
        bar->v_StartSize = {400, 40};
        bar->b_SizeProgress = true;
        return bar;
    }
};

TEST_F(WidgetsTest, BarsShowCountsOrPercentagesAndHoldAtTheirMaximum) {
    struct Case {
        float max, value;
        const char* text;
        float fill;
        float shown;
    };
    // With a maximum of 40 the text is the count itself plus a percent sign, and 45 is held at 40.
    // With a maximum of 1 it is a true percentage, cut and not rounded: 0.375 is 37.5, shown as
    // 37%.
    for (const Case c : {Case{40, 45, "40%", 1, 40}, Case{40, 10, "10%", 0.25f, 10},
                         Case{1, 0.375f, "37%", 0.375f, 0.375f}, Case{1, 0, "0%", 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.max << " / " << c.value);
        game::SliderProgressBars* bar = Bar(c.max);
        Steps(1, kStep);  // start: the fill becomes a filled image
        bar->SetValue(c.value);
        EXPECT_FLOAT_EQ(bar->Value(), c.shown);
        EXPECT_EQ(bar->tx_Progress->text, c.text);
        EXPECT_FLOAT_EQ(bar->FillRect->fillAmount, c.fill);
        EXPECT_EQ(bar->FillRect->type, Image::Type::Filled);
        EXPECT_FLOAT_EQ(bar->size->sizeDelta().x, 400 * c.fill);
    }
}

TEST_F(WidgetsTest, LerpAddTakesTweenSpeedSecondsPerUnitAndARestartGoesOnFromTheValueReached) {
    game::SliderProgressBars* bar = Bar(40);
    bar->progress = 10;
    Steps(1, kStep);
    int done = 0;
    // From 10 to 14 is 4 units at 3 s each, so 12 s in all. The two runs below add up to 12.01 s,
    // one frame past the end.
    bar->LerpAdd(14, [&] { ++done; });
    Run(6.01);
    EXPECT_NEAR(bar->Value(), 12, 0.05f) << "half of the 12 s";
    Run(6.0);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(bar->Value(), 14);

    bar->LerpAdd(20, [&] { ++done; });
    Run(3.01);
    // About 3 s of the tween from 14 to 20 have moved the value by one unit, to 15. The value is
    // read after this call, so the check also shows that a restart does not make it jump.
    bar->LerpAdd(16, [&] { done += 10; });  // from the value reached (15), 3 s
    const float reached = bar->Value();
    EXPECT_NEAR(reached, 15, 0.05f);
    Run(1.5);
    EXPECT_NEAR(bar->Value(), 15.5f, 0.05f) << "a third of a unit per second from where the last one stopped";
    Run(2.0);
    EXPECT_FLOAT_EQ(bar->Value(), 16);
    // The callbacks add different amounts to tell them apart: 1 from the first tween and 10 from
    // the last make 11.
    EXPECT_EQ(done, 11) << "the replaced tween never completes";
}

TEST_F(WidgetsTest, PipsLightUpToTheValueAndFollowDirectWrites) {
    GameObject* row = UiRoot::Element(world, "pips", canvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 50});
    GameObject* model = UiRoot::Element(world, "pip", row, {0, 0}, {0, 0}, {0, 0}, {40, 40});
    UiRoot::Stretch(world, "sp_icon", model)->AddComponent<Image>();
    model->SetActive(false);
    auto* pips = row->AddComponent<game::SliderItem>();
    pips->go_Model = model;
    pips->MaxValue = 3;
    // Deliberately above the maximum: the first step must pull it back to 3 and light that many
    // pips.
    pips->Value = 5;
    Steps(1, kStep);
    ASSERT_EQ(pips->lis_FillRect.size(), 3u);
    EXPECT_EQ(pips->Value, 3);
    for (const auto& pip : pips->lis_FillRect)
        EXPECT_TRUE(pip->gameObject()->activeSelf());
    EXPECT_EQ(pips->FillRect.Get(), pips->lis_FillRect[2].Get());

    // Plain field writes with no setter, so the change shows only after the next step, which must
    // also grow the row from 3 pips to 4.
    pips->Value = 1;
    pips->MaxValue = 4;
    Steps(1, kStep);
    ASSERT_EQ(pips->lis_FillRect.size(), 4u);
    std::vector<bool> lit;
    for (const auto& pip : pips->lis_FillRect)
        lit.push_back(pip->gameObject()->activeSelf());
    EXPECT_EQ(lit, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(pips->FillRect.Get(), pips->lis_FillRect[0].Get());
}

// A 600-wide horizontal scroll view over a content of pages.
class PageViewTest : public WidgetsTest {
protected:
    ScrollRect* scroll = nullptr;
    game::PageView* pages = nullptr;
    std::vector<int> changes;

    void SetUp() override {
        WidgetsTest::SetUp();
        GameObject* view =
            UiRoot::Element(world, "view", canvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        // Five pages of 600 in a 600-wide view leave 2400 to scroll, so one page is 600 / 2400 =
        // 0.25 of the normalized range.
        GameObject* content = UiRoot::Element(world, "content", view, {0, 0}, {0, 1}, {0, 0}, {3000, 0});
        content->GetComponent<RectTransform>()->SetPivot({0, 0.5f});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content->GetComponent<RectTransform>();
        scroll->vertical = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        pages = view->AddComponent<game::PageView>();
        // Added before a test calls InitManager, so page changes raised during setup are recorded
        // too.
        pages->OnPageChange.Add([this](int p) { changes.push_back(p); });
    }
    ScriptedInput& input() { return world.Service<Input>().Scripted(); }
};

TEST_F(PageViewTest, OnePageDisablesScrollingAndEveryTargetIsPageZero) {
    // Four items at 3 x 3 = 9 to a page fill a single page. The step between pages is 1 / (pages -
    // 1), which has no value here and must be held at 0.
    pages->InitManager(4, glm::vec2(3, 3), false, 2, true);
    EXPECT_EQ(pages->GetPageNum(), 1);
    EXPECT_FLOAT_EQ(pages->m_pageAreaSize, 0) << "no division by zero pages";
    EXPECT_EQ(pages->m_nowPage, 0);
    EXPECT_FALSE(scroll->enabled());
    pages->ChangePage(-2, false);
    EXPECT_EQ(pages->m_nowPage, 0);
    EXPECT_TRUE(std::isfinite(scroll->horizontalNormalizedPosition()));

    pages->InitManager(7, glm::vec2(0, 3), false, 5, true);
    EXPECT_EQ(pages->GetPageNum(), 7) << "an items-per-page of 0 counts as one per page";
}

TEST_F(PageViewTest, PagesGlideToTheirPositionAndClamp) {
    pages->InitManager(5, 0, false);
    EXPECT_TRUE(scroll->enabled());
    // Five pages have four gaps, so the step is 1 / 4, and page 2 below rests at 2 * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(pages->m_pageAreaSize, 0.25f);
    pages->ChangePage(2, true);
    Run(1.0);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 0.002f);
    EXPECT_FALSE(pages->scrollNeedMove);
    pages->AddTargetIndex(5);
    EXPECT_EQ(pages->m_nowPage, 4);
    // Drops the changes recorded by the earlier moves, so the check below sees only what Paging(1)
    // raises.
    changes.clear();
    pages->Paging(1);
    EXPECT_TRUE(changes.empty()) << "already on the last page";
    // Only the direction counts: -7 goes from page 4 to 3, where a full offset would have clamped
    // to 0.
    pages->Paging(-7);
    EXPECT_EQ(pages->m_nowPage, 3);
}

TEST_F(PageViewTest, AQuickShortFlickTurnsOnePageAndASlowShortDragReturns) {
    pages->InitManager(5, 0, false);
    Steps(2, kStep);
    // 40 px is far less than half of a 600 px page, so the nearest page is still the old one and
    // only the speed of the flick can turn it.
    input().Drag({700, 960}, {660, 960}, 4);  // 40 px in 50 ms
    Run(0.1);
    EXPECT_EQ(pages->m_nowPage, 1);

    // Lets the glide to page 1 finish, so the second drag starts from rest.
    Run(1.0);
    input().Drag({700, 960}, {660, 960}, 80);  // the same distance over 0.8 s
    // Ninety frames, enough to play the whole 80-frame drag and its release.
    Run(0.9);
    EXPECT_EQ(pages->m_nowPage, 1) << "short and slow: back to the page it was on";
}

TEST_F(WidgetsTest, GeneratedTogglesAreNamedByIndexAndReportTheChosenOne) {
    GameObject* dots =
        UiRoot::Element(world, "dots", canvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40});
    auto* group = dots->AddComponent<game::UGUIToggleGroup>();
    std::vector<int> chosen;
    group->ED_OnChangeToggle.Add([&](int i) { chosen.push_back(i); });
    // Makes each dot without a parent and switched off: the group has to attach it, name it and
    // choose which one is on.
    auto make = [&](int) {
        GameObject* dot = UiRoot::Element(world, "dot", nullptr, {0, 0}, {0, 0}, {0, 0}, {20, 20});
        dot->AddComponent<Image>();
        dot->AddComponent<Toggle>()->isOn = false;
        return dot;
    };
    group->SetToggleCount(4, 2, make);
    ASSERT_EQ(group->lis_Item.size(), 4u);
    EXPECT_EQ(group->lis_Item[3]->gameObject()->name(), "3");
    EXPECT_EQ(group->lis_Item[3]->transform()->parent(), dots->transform());
    EXPECT_EQ(chosen, std::vector<int>{2});
    // Turning toggle 0 on turns 2 off, yet only the newly chosen index is reported.
    group->ActiveToggle(0);
    EXPECT_FALSE(group->lis_Item[2]->isOn);
    EXPECT_TRUE(group->lis_Item[0]->isOn);
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));

    group->SetToggleCount(2, 9, make);
    // A frame passes before the children are counted, so removal of the old four may wait until
    // the end of the frame.
    Steps(1, kStep);
    EXPECT_EQ(dots->transform()->childCount(), 2) << "the old toggles are gone";
    EXPECT_FALSE(group->sToggleGroup->AnyTogglesOn()) << "no toggle 9 to turn on";
}

}  // namespace
