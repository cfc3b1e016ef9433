/*
 * Compares UiFinder's lookup of pressable controls with a slow, plain search written here.
 * ScanCanvases sorts the root canvases and walks each one through CollectRef, which asks
 * TakesPressesRef about each object whose name or path fits. The fixture builds canvases full of
 * controls that share names, and the test changes the scene between comparisons. Results are
 * compared as ordered lists, so a control found in the wrong place fails as surely as a missing
 * one.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"
#include "game/autoplay/UiFinder.h"

namespace {

// Every control a scan of the canvases finds: the enabled root canvases, top-most sorting order first
// (scene order among equals), each searched depth first. The finder's index must answer the same.
bool TakesPressesRef(const engine::GameObject& go) {
    for (const auto& c : go.components()) {
        // A disabled component or one being destroyed has no say, so the object may still take
        // presses through a later component.
        if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
        // The first live Selectable settles the answer, even when it is not interactable; handlers
        // after it are not looked at.
        if (auto* s = dynamic_cast<const engine::Selectable*>(c.get())) return s->IsInteractable();
        if (dynamic_cast<const engine::IPointerClickHandler*>(c.get()) ||
            dynamic_cast<const engine::IPointerDownHandler*>(c.get()))
            return true;
    }
    return false;
}
void CollectRef(engine::GameObject& go, const std::string& name, std::vector<engine::GameObject*>& out) {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!go.activeInHierarchy()) return;
    const std::string path = game::UiFinder::PathOf(go);
    // A path end fits only at a slash. "HomePanel/btn_Start" fits a path ending in
    // "/HomePanel/btn_Start", but "Panel/btn_Start" does not, because the character before it is
    // the "e" of "Home".
    const bool matches = go.name() == name || (path.size() > name.size() && path.ends_with(name) &&
                                               path[path.size() - name.size() - 1] == '/');
    // The object's own Selectable is not enough: a CanvasGroup above it can switch off the whole
    // group.
    if (matches && TakesPressesRef(go) && engine::CanvasGroup::IsInteractable(go)) out.push_back(&go);
    // The walk does not stop at nested canvases, so their controls are listed in the place they
    // have under the root canvas.
    for (engine::Transform* child : go.transform()->children()) CollectRef(*child->gameObject(), name, out);
}
std::vector<engine::GameObject*> ScanCanvases(engine::World& world, const std::string& name) {
    std::vector<engine::Canvas*> roots;
    world.ForEachRoot([&](engine::GameObject& root) {
        for (engine::Canvas* c : root.GetComponentsInChildren<engine::Canvas>())
            if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    });
    // The sort has to be stable: canvases with equal order must stay in scene order, which is the
    // order ForEachRoot and the component search collected them in.
    std::stable_sort(roots.begin(), roots.end(), [](engine::Canvas* a, engine::Canvas* b) {
        return a->effectiveSortingOrder() > b->effectiveSortingOrder();
    });
    std::vector<engine::GameObject*> out;
    for (engine::Canvas* c : roots) CollectRef(*c->gameObject(), name, out);
    return out;
}

// Two canvases at the same order and one above them, with controls of one name on each, under
// panels of shared names, some hidden, disabled, not interactable or inside a nested canvas.
class UiFinderTest : public ui_test::UiTest {
protected:
    engine::GameObject* Button(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = BoxImage(name, parent, {0, 0}, {100, 100});
        go->AddComponent<engine::Button>();
        return go;
    }
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject* second = MakeCanvas("Canvas_Second", 0);
        engine::GameObject* top = MakeCanvas("Canvas_Top", 10);
        // Gives each canvas the same two panels, so "btn_Start" has many matches and a path such
        // as "ShopPanel/btn_Start" still has one on each canvas.
        for (engine::GameObject* c : {canvasObject, second, top}) {
            engine::GameObject* home = Make("HomePanel", c->transform());
            home->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
            Button("btn_Start", home);
            Button("btn_Other", home);
            engine::GameObject* shop = Make("ShopPanel", c->transform());
            shop->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
            Button("btn_Start", shop);
        }
        hidden = Button("btn_Start", top);
        hidden->SetActive(false);
        // This button is active and visible but not interactable, so it must be left out until the
        // test switches it on.
        disabled = Button("btn_Start", canvasObject);
        disabled->GetComponent<engine::Button>()->interactable = false;
        engine::GameObject* grouped = Make("Grouped", second->transform());
        grouped->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        grouped->AddComponent<engine::CanvasGroup>()->interactable = false;
        Button("btn_Start", grouped);
        nested = Make("Nested", canvasObject->transform());
        nested->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        // The order of 99 is a trap: this canvas is not a root one, so its controls must not come
        // before those of Canvas_Top.
        nested->AddComponent<engine::Canvas>()->sortingOrder = 99;
        Button("btn_Start", nested);
        // Has the right name and a Button but no canvas above it, so it must not be found.
        Button("btn_Start", Make("NotOnACanvas"));
        Steps(1);
    }
    engine::GameObject* hidden = nullptr;
    engine::GameObject* disabled = nullptr;
    engine::GameObject* nested = nullptr;
};

TEST_F(UiFinderTest, FindsWhatAScanOfTheCanvasesFindsInTheSameOrder) {
    // Besides names that fit, the list has ones that must find nothing: part of a name, a path cut
    // inside a word, an unknown name, an empty string and a path that starts with a slash.
    const std::vector<std::string> names = {"btn_Start", "HomePanel/btn_Start", "Canvas_Top/HomePanel/btn_Start",
                                            "UICanva/Canvas/HomePanel/btn_Start", "ShopPanel/btn_Start",
                                            "btn_Other", "Panel/btn_Start", "Start", "btn_Missing", "",
                                            "Nested/btn_Start", "/btn_Start"};
    // Runs the slow search anew at each call, so both sides look at the scene as it is at that
    // moment.
    const auto check = [&](const char* when) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(when) + ": '" + name + "'");
            const auto expected = ScanCanvases(world, name);
            EXPECT_EQ(game::UiFinder::FindControls(world, name), expected);
        }
    };
    check("as made");
    // Two empty lists would also compare equal, so this makes sure that the search finds
    // something. The next check takes front() and needs it too.
    ASSERT_FALSE(ScanCanvases(world, "btn_Start").empty());
    EXPECT_EQ(game::UiFinder::FindControls(world, "btn_Start").front()->transform()->parent()->parent()->gameObject()->name(),
              "Canvas_Top");
    // From here on the scene changes after the finder has already answered once, with no frame in
    // between. An answer kept from before would now be wrong in order or content.
    world.Find("UICanva/Canvas_Top")->GetComponent<engine::Canvas>()->sortingOrder = -5;
    world.Find("UICanva/Canvas_Second")->transform()->SetAsFirstSibling();
    hidden->SetActive(true);
    disabled->GetComponent<engine::Button>()->interactable = true;
    nested->GetComponent<engine::Canvas>()->SetEnabled(false);
    check("reordered and switched");
    world.Find("UICanva/Canvas")->GetComponent<engine::Canvas>()->SetEnabled(false);
    world.Find("UICanva/Canvas_Second/HomePanel/btn_Start")->SetName("btn_Renamed");
    // Destroy takes effect at the end of the frame, so the next check sees the panel while it is
    // going away, and the check after Steps(1) sees the scene without it.
    world.Destroy(world.Find("UICanva/Canvas_Top/ShopPanel"));
    check("a canvas off, a button renamed, a panel being destroyed");
    Steps(1);
    check("after the frame");
}

}  // namespace
