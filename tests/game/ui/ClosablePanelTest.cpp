/*
 * Checks that a closable panel closes exactly once in each of three closing styles. Every case
 * builds a fresh panel under the canvas, asks it to close repeatedly, both from outside and from
 * within its own hook, then runs time forward until the object must be gone.
 */
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/ui/ClosablePanel.h"
#include "game/ui/UiFrameworkFixture.h"

namespace {

using game::UIManager;

// A panel that leaves in the given way and counts its closing hook.
class LeavingPanel : public game::ClosablePanel {
public:
    UIManager::CloseType kind = UIManager::CloseType::FadeOutAndDestroy;
    int closings = 0;
    // Sampled inside the hook, since a check after the click could not tell whether the panel was
    // marked closed before or after the hook ran.
    bool closedInHook = false;

protected:
    void SuperOnAwake() override {}
    void SuperOnStart() override {}
    UIManager::CloseType CloseKind() const override { return kind; }
    void OnClosing() override {
        ++closings;
        closedInHook = Closed();
        // A hook that closes again (a callback reaching back) must not close twice.
        OnClickClose();
    }
};

class ClosablePanelTest : public ui_framework_test::UiFrameworkTest {};

TEST_F(ClosablePanelTest, APanelClosesOnceInItsOwnWayAndIsGoneAfterItsTransition) {
    struct Case {
        const char* what;
        UIManager::CloseType kind;
        double leaves;  // seconds until the object is gone
    };
    const Case cases[] = {
        {"at once", UIManager::CloseType::None, 0.02},
        {"fading", UIManager::CloseType::FadeOutAndDestroy, 0.5},
        {"popping out", UIManager::CloseType::PopupOutAndDestroy, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* go = Make("panel", Find("UICanva/Canvas")->transform());
        go->AddComponent<engine::RectTransform>();
        auto* panel = go->AddComponent<LeavingPanel>();
        panel->kind = c.kind;
        Run(0.05);
        EXPECT_FALSE(panel->Closed());
        // Taken while the panel is alive; after the run the raw pointer may dangle, so only this
        // reference is tested.
        engine::Ref<LeavingPanel> ref(panel);
        panel->OnClickClose();
        panel->OnClickClose();
        // Two clicks here plus the hook's nested one make three requests, yet one closing.
        EXPECT_EQ(panel->closings, 1);
        EXPECT_TRUE(panel->closedInHook);
        EXPECT_TRUE(panel->Closed());
        Run(c.leaves);
        EXPECT_FALSE(ref) << "the panel is still there";
    }
}

}  // namespace
