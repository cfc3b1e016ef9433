#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

struct CornerCase {
    const char* what;
    int width, height;
    float match;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 bottomLeft, topRight;  // on screen, pixels
};

// Prints a case by its description, in failures and in test listings.
void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << c.what;
}

// A test name of a description: its letters and digits, words joined in upper camel case.
std::string CaseName(std::string_view what) {
    std::string name;
    bool upper = true;
    for (const char ch : what) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

class RectTransformTest : public UiTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(RectTransformTest, AnchorsAndPivotGiveTheScreenCorners) {
    const CornerCase& c = GetParam();
    world.Service<Screen>().SetSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    RectTransform* rt = Element("box", canvasObject, c.anchorMin, c.anchorMax, c.position, c.sizeDelta);
    rt->SetPivot(c.pivot);
    Steps(1);

    const auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 1e-3f) << c.what;
    EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 1e-3f) << c.what;
    EXPECT_NEAR(corners[2].x, c.topRight.x, 1e-3f) << c.what;
    EXPECT_NEAR(corners[2].y, c.topRight.y, 1e-3f) << c.what;
    // The Transform carries the pivot's place on screen.
    const glm::vec2 pivotOnScreen = c.bottomLeft + (c.topRight - c.bottomLeft) * c.pivot;
    EXPECT_NEAR(rt->transform()->position().x, pivotOnScreen.x, 1e-3f) << c.what;
    EXPECT_NEAR(rt->transform()->position().y, pivotOnScreen.y, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    TwoWindowSizes, RectTransformTest,
    ::testing::Values(
        // Reference size: one canvas unit is one pixel.
        CornerCase{"top-right corner, portrait reference",
                   1080,
                   1920,
                   0,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-20, -30},
                   {200, 100},
                   {860, 1790},
                   {1060, 1890}},
        // Half the size, matching the width: everything halves.
        CornerCase{"top-right corner, half size",
                   540,
                   960,
                   0,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-20, -30},
                   {200, 100},
                   {430, 895},
                   {530, 945}},
        CornerCase{"stretched with insets, portrait reference",
                   1080,
                   1920,
                   0,
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-100, -100},
                   {50, 50},
                   {1030, 1870}},
        CornerCase{"stretched with insets, half size",
                   540,
                   960,
                   0,
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-100, -100},
                   {25, 25},
                   {515, 935}},
        // 16:9 landscape blending width and height evenly: the scale is 1, the canvas is 1920 × 1080.
        CornerCase{"top-right corner, landscape",
                   1920,
                   1080,
                   0.5f,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-20, -30},
                   {200, 100},
                   {1700, 950},
                   {1900, 1050}},
        CornerCase{"bottom-centre with low pivot, landscape",
                   1920,
                   1080,
                   0.5f,
                   {0.5f, 0},
                   {0.5f, 0},
                   {0.5f, 0},
                   {0, 40},
                   {300, 80},
                   {810, 40},
                   {1110, 120}}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return CaseName(info.param.what); });

TEST_F(UiTest, DirectMovesOfTheTransformBecomeTheAnchoredPosition) {
    RectTransform* rt = Element("panel", canvasObject, {0, 1}, {0, 1}, {100, -100}, {200, 200});
    // A slide tween writes the local position; the element follows and the anchored position agrees.
    rt->transform()->SetLocalPosition({0, 0, 5});
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(540, -960));
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().z, 5);

    // A resize keeps the anchored position and moves the local position with the anchor.
    world.Service<Screen>().SetSize(540, 1920);  // width halves: scale 0.5, the canvas grows to 1080 × 3840
    Steps(1);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(540, -960));
    EXPECT_NEAR(rt->transform()->localPosition().y, 1920 - 960, 1e-3f);
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().z, 5);

    // Re-parenting keeping the world position: the new anchored position is measured in the new parent.
    RectTransform* other = Element("other", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    const glm::vec3 before = rt->transform()->position();
    rt->transform()->SetParent(other->transform(), true);
    EXPECT_NEAR(rt->transform()->position().x, before.x, 1e-3f);
    const glm::vec2 local(rt->transform()->localPosition());
    EXPECT_NEAR(rt->anchoredPosition().x, local.x - (-200), 1e-3f);  // anchor (0, 1) of a 400-wide parent
    EXPECT_NEAR(rt->anchoredPosition().y, local.y - 200, 1e-3f);
}

TEST_F(UiTest, ScreenPointsConvertThroughScaleAndRotation) {
    RectTransform* rt = Element("dial", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    rt->transform()->SetLocalScale({2, 2, 1});
    glm::vec2 local;
    // 100 px above the screen centre, turned a quarter and halved: 50 units along the element's -x.
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({540, 1060}, local));
    EXPECT_NEAR(local.x, 50 * (rt->transform()->right().y > 0 ? 1.0f : -1.0f), 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 1150}));  // 190 px up = 95 units along the 200-wide side
    EXPECT_FALSE(rt->ContainsScreenPoint({650, 960}));  // 110 px right = 55 units across the 100-high side
}

TEST_F(UiTest, NestedGroupOpacityMultipliesAndIgnoringParentsStartsAfresh) {
    GameObject* outer = FullImage("outer", canvasObject);
    GameObject* inner = FullImage("inner", outer);
    GameObject* leaf = FullImage("leaf", inner);
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.4f);
    leaf->GetComponent<Image>()->color = {1, 1, 1, 0.5f};

    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.2f);
    EXPECT_FLOAT_EQ(leaf->GetComponent<Image>()->EffectiveColor().w, 0.1f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.4f);
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f);
    innerGroup->SetAlpha(7);
    EXPECT_FLOAT_EQ(innerGroup->alpha, 1);
}

}  // namespace
