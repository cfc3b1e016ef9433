/*
 * Gives UI tests a ready canvas, helpers that build elements on it, and components that log the
 * pointer events they receive. A test builds its elements under the canvas, queues gestures on the
 * scripted input and advances the world; the event system then calls the recorders, whose logs the
 * test compares. A derived fixture that overrides SetUp has to call this one first, because the
 * canvas and its root are null until then.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/Harness.h"

namespace ui_test {

// Records every press, click, enter and exit it receives, in order ("down", "click", ...).
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
public:
    // DragRecorder appends to this same list, so pointer and drag events keep their order relative
    // to each other.
    std::vector<std::string> events;
    void OnPointerDown(engine::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(engine::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(engine::PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(engine::PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { events.push_back("exit"); }
};

// Also takes drags.
class DragRecorder : public Recorder,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(engine::PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { events.push_back("end"); }
};

// A world with a portrait reference canvas "UICanva/Canvas" on a 1080 × 1920 screen.
class UiTest : public testing_support::WorldTest {
protected:
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;

    void SetUp() override {
        // The same size as the canvases' reference resolution, which makes the canvas scale 1:
        // tests can use screen pixels and canvas units interchangeably.
        world.Service<engine::Screen>().SetSize(1080, 1920);
        uiRoot = Make("UICanva");
        canvasObject = MakeCanvas("Canvas", 0);
        canvas = canvasObject->GetComponent<engine::Canvas>();
    }

    // Needs uiRoot, so it can be called only once SetUp has made it. Tests can add further
    // canvases beside the first, with sortingOrder deciding which lies in front.
    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
        engine::GameObject* go = Make(name, uiRoot->transform());
        auto* c = go->AddComponent<engine::Canvas>();
        c->referenceResolution = {1080, 1920};
        // At 0 the scale follows the width alone: 1080 / 1080 = 1, whatever the height.
        c->matchWidthOrHeight = 0;
        c->sortingOrder = sortingOrder;
        return go;
    }

    // An element under `parent` with the given anchors, anchored position and size delta (pivot centred).
    engine::RectTransform* Element(const std::string& name, engine::GameObject* parent, glm::vec2 anchorMin,
                                   glm::vec2 anchorMax, glm::vec2 position, glm::vec2 sizeDelta) {
        engine::GameObject* go = Make(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        // The size delta is added to the span between the anchors. Where both anchors are equal,
        // as in BoxImage, the delta is the size itself; with anchors from 0 to 1 and a delta of 0,
        // as in FullImage, the element takes its parent's size.
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // An image filling its parent.
    engine::GameObject* FullImage(const std::string& name, engine::GameObject* parent) {
        engine::RectTransform* rt = Element(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject();
    }
    // A centred image of the given size and offset.
    engine::GameObject* BoxImage(const std::string& name, engine::GameObject* parent, glm::vec2 position,
                                 glm::vec2 size) {
        engine::RectTransform* rt = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject();
    }

    // Gestures asked for here are played as the world steps, so nothing is seen by a handler until
    // the test calls Steps.
    engine::ScriptedInput& input() { return world.Service<engine::Input>().Scripted(); }
    // Keeps the order in which RaycastAll reports its hits, and is empty when nothing lies under
    // the point. Comparing names gives readable failures, but elements need distinct names to be
    // told apart.
    std::vector<std::string> HitNames(glm::vec2 p) {
        std::vector<std::string> names;
        for (const auto& r : world.Service<engine::EventSystem>().RaycastAll(p))
            names.push_back(r.gameObject->name());
        return names;
    }
};

}  // namespace ui_test
