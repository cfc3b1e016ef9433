#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;

// The UI's event system, one per world (a World service, made by the first canvas). One pointer.
//
// Every frame, in an Update hook (after components' Update and the routines, before animators and
// LateUpdate), it takes the input's pointer for the frame (engine/input); while the pointer is down or
// hovering it lays the canvases out, ray-casts the pointer into them and delivers, in this order: enter/exit
// as the element under the pointer changes; at a press, down (plus potential-drag); while held, begin-drag
// once the pointer has moved `dragThreshold` pixels from the press, then drag on every move; at the release,
// up, click (when released over the object that took the press and no drag took it over) and end-drag; a
// finger or script then leaves (exit), a mouse keeps hovering. Components polling the pointer in their Update
// see the same frame's pointer; a press handler runs later in that frame.
//
// A LateUpdate hook after the tweens lays the canvases out again, so what is drawn is current.
class EventSystem {
public:
    static constexpr int kHookOrder = 50;
    static constexpr int kLayoutHookOrder = 1000;

    explicit EventSystem(World& world);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    static EventSystem& Get();  // of the current world

    // Every UI element under the screen point, top-most first: canvases by sorting order (higher
    // first; at equal order the later one in the hierarchy), then by draw order within them. Only
    // enabled raycast-target graphics of active objects under an enabled root canvas count, inside
    // every clipping mask above them, and not under a UI group that has touches switched off.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // The top-most element under the point, or an invalid result.
    RaycastResult Raycast(glm::vec2 screenPoint);

    // Switched off, no events are delivered; a press in progress is ended (up, end-drag, exit) first.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    float dragThreshold = 10;

    const PointerEventData& pointerData() const { return m_data; }
    // The object whose click handler the last click reached, and how many clicks have been delivered,
    // so that a scripted tap can tell whether it landed on what it aimed at.
    GameObject* lastClicked() const { return m_lastClicked.Get(); }
    std::uint64_t clickCount() const { return m_clickCount; }
    // Whether the pointer is over a UI element (this frame's ray-cast).
    bool IsPointerOverGameObject() const { return m_data.pointerCurrentRaycast.isValid(); }

    // One frame's work; the hook calls it. Tests and tools may call it between frames too.
    void Process();
    // Sizes every canvas for the screen, fits content sizes and runs the layout groups.
    void UpdateLayout();

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

    // The nearest object from `go` upwards with an enabled component implementing I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g;
             g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
            if (HasHandler<I>(*g)) return g;
        return nullptr;
    }
    template <class I>
    static bool HasHandler(const GameObject& go) {
        for (const auto& c : go.components())
            if (ComponentType::Cast<I>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying()) return true;
        return false;
    }
    // Calls `call` on every enabled handler of I on the object; false when there was none.
    template <class I>
    static bool Execute(GameObject* go, const std::function<void(I&)>& call) {
        if (!go) return false;
        std::vector<Ref<Component>> handlers;
        for (const auto& c : go->components())
            if (ComponentType::Cast<I>(c.get())) handlers.emplace_back(c.get());
        bool any = false;
        for (const Ref<Component>& ref : handlers) {
            Component* c = ref.Get();
            if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
            any = true;
            call(*ComponentType::Cast<I>(c));
        }
        return any;
    }

private:
    void Press(GameObject* over);
    void Drag(bool moved);
    void Release(GameObject* over);
    void EnterExit(GameObject* target);
    void CancelPress();

    World& m_world;
    bool m_enabled = true;
    bool m_pressActive = false;
    PointerEventData m_data;
    std::vector<Ref<GameObject>> m_hovered;
    Ref<GameObject> m_lastPress;
    Ref<GameObject> m_lastClicked;
    std::uint64_t m_clickCount = 0;
    std::vector<Ref<Canvas>> m_canvases;
};

}  // namespace engine
