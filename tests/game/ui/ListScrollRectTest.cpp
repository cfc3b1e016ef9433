/*
 * Drives a horizontal carousel whose few cells are reused for twenty data items, and checks which
 * item ends up in the middle. The fixture builds view, content, scroll rect, list and centring
 * component by hand, then records two event streams: which data each cell was given, and which
 * cell and data were centred. Tests set a target or drag, let simulated time run until movement
 * settles, and only then compare the recorded events with the list's own state.
 */
#include <cmath>
#include <map>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ListScrollRect.h"
#include "game/ui/ListToCenter.h"
#include "game/ui/UiFrameworkFixture.h"

using namespace engine;
using content::UiRoot;

namespace {

// A carousel: a 900-wide view showing 300-wide cells over twenty data items.
class ListScrollRectTest : public ui_framework_test::UiFrameworkTest {
protected:
    game::ListScrollRect* list = nullptr;
    game::ListToCenter* centre = nullptr;
    ScrollRect* scroll = nullptr;
    std::map<int, int> shown;  // cell -> data
    // Pairs of cell and data in the order they were reported, so back() is the latest item to be
    // centred.
    std::vector<std::pair<int, int>> centred;
    // Counts calls of the cell factory; a count that stays the same after scrolling shows that
    // cells were reused rather than built.
    int made = 0;

    void SetUp() override {
        UiFrameworkTest::SetUp();
        GameObject* view = UiRoot::Element(world, "carousel", Find("UICanva/Canvas"), {0.5f, 0.5f},
                                           {0.5f, 0.5f}, {0, 0}, {900, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        GameObject* content =
            UiRoot::Element(world, "content", view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content->GetComponent<RectTransform>();
        scroll->vertical = false;
        list = view->AddComponent<game::ListScrollRect>();
        list->CellSize = {300, 300};
        centre = view->AddComponent<game::ListToCenter>();
        // Both listeners go in before ListViewTranCount, because the first fill happens inside
        // that call and its updates would otherwise be missed.
        list->ED_UpdateItem.Add([this](int cell, int data) { shown[cell] = data; });
        list->ED_CenterItem.Add([this](int cell, int data) { centred.emplace_back(cell, data); });
        // The factory makes 280-wide cells for a 300 pitch, which leaves a gap of 20 between
        // neighbours. They are made without a parent.
        list->ListViewTranCount(20, [this](int, int) {
            ++made;
            GameObject* cell = UiRoot::Element(world, "cell", nullptr, {0, 0}, {0, 0}, {0, 0}, {280, 280});
            cell->AddComponent<Image>();
            return cell;
        });
    }
    // Every data index in view has exactly one cell showing it.
    void ExpectViewCovered() {
        const int mid = list->CenterDataIndex();
        // Clamped to the data range: a middle of 0 checks items 0 to 2, and a middle of 19 checks
        // 17 to 19.
        for (int d = std::max(0, mid - 2); d <= std::min(19, mid + 2); ++d) {
            int cells = 0;
            for (int c = 0; c < list->CellCount(); ++c)
                cells += list->DataOfCell(c) == d;
            // Zero would be a hole in the view, and two would be a stale cell still claiming an
            // item that moved elsewhere.
            EXPECT_EQ(cells, 1) << "data " << d;
        }
    }
};

TEST_F(ListScrollRectTest, AFewCellsServeTheWholeListAndAreReusedWhileScrolling) {
    EXPECT_EQ(made, 6) << "the view's three cells and some to spare, not twenty";
    EXPECT_EQ(shown.size(), 6u) << "every new cell is told its data";
    EXPECT_EQ(shown[0], 0);
    ExpectViewCovered();

    // Targets are negative data indices, because the content moves left to show later items: -12
    // centres item 12 at x = -12 * 300 = -3600.
    list->SetTargetPos(-12);
    Run(2.0);
    EXPECT_EQ(list->CenterDataIndex(), 12);
    EXPECT_NEAR(list->Content()->anchoredPosition().x, -3600, 1e-3f);
    EXPECT_EQ(made, 6);
    ExpectViewCovered();
    ASSERT_FALSE(centred.empty());
    EXPECT_EQ(centred.back().second, 12);
    EXPECT_EQ(list->DataOfCell(centred.back().first), 12) << "the centred cell is the one showing it";
    EXPECT_EQ(list->i_TargetIndex, -12);
}

TEST_F(ListScrollRectTest, EachArrowStepMovesOneCellAndTheEndsHold) {
    list->SetTargetPos(-3);
    Run(2.0);
    // Steps share the sign of targets, so -1 goes from item 3 on to item 4.
    list->AddTargetIndex(-1);
    Run(2.0);
    EXPECT_EQ(centred.back().second, 4);
    // Two steps without a frame between them must add up: -4 + 1 + 1 = -2, which is item 2.
    list->AddTargetIndex(1);
    list->AddTargetIndex(1);
    Run(2.0);
    EXPECT_EQ(centred.back().second, 2);
    // A positive target lies before the first item and is held at item 0; -40 below is held at 19
    // in the same way.
    list->SetTargetPos(5);
    Run(2.0);
    EXPECT_EQ(centred.back().second, 0) << "no data before the first";
    list->SetTargetPos(-40);
    Run(3.0);
    EXPECT_EQ(centred.back().second, 19);
}

TEST_F(ListScrollRectTest, AfterADragTheListSnapsToACell) {
    auto& input = world.Service<Input>().Scripted();
    // The pointer travels 400 to the left, more than one 300-wide cell, so the list must leave
    // item 0.
    input.Drag({700, 960}, {300, 960}, 10);
    Run(2.0);
    const float x = list->Content()->anchoredPosition().x;
    // A settled list rests on a whole multiple of the cell pitch, whichever item that is.
    EXPECT_NEAR(std::fmod(-x, 300.0f), 0.0f, 1e-3f) << x;
    EXPECT_GE(list->CenterDataIndex(), 1);
    ASSERT_FALSE(centred.empty());
    EXPECT_EQ(centred.back().second, list->CenterDataIndex());
    ExpectViewCovered();
}

}  // namespace
