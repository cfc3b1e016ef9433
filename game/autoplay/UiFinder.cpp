/*
 * Looks up UI controls by name or path ending and decides whether a press at a point would get to
 * them. FindControls walks the enabled root canvases and collects matching controls; FindClickable
 * then takes the first whose centre passes Reaches, which asks the event system what lies on top
 * there. Nothing is cached between calls, so each answer holds for the scene as it is at that
 * moment, and callers who wait for a control have to ask again.
 */
#include "game/autoplay/UiFinder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/player/TouchController.h"

namespace game {

namespace {

// A control: something a press does something to.
bool TakesPresses(const engine::GameObject& go) {
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
        // The Selectable test comes before the handler tests and its answer is final: one that is
        // not interactable makes the object no control, even if that component or a later one also
        // handles presses.
        if (auto* s = dynamic_cast<const engine::Selectable*>(c.get())) return s->IsInteractable();
        if (dynamic_cast<const engine::IPointerClickHandler*>(c.get()) ||
            dynamic_cast<const engine::IPointerDownHandler*>(c.get()))
            return true;
    }
    return false;
}

void Collect(engine::GameObject& go, std::string_view name, std::vector<engine::GameObject*>& out) {
    // An inactive object ends the walk for its whole subtree. Parents are added before their
    // children, which gives the hierarchy order of the result.
    if (!go.activeInHierarchy()) return;
    if (UiFinder::Matches(go, name) && TakesPresses(go) && engine::CanvasGroup::IsInteractable(go))
        out.push_back(&go);
    for (engine::Transform* child : go.transform()->children()) Collect(*child->gameObject(), name, out);
}

engine::GameObject* PressTarget(engine::GameObject* hit) {
    // A click handler wins over a down handler; null means that neither was found for the hit
    // object.
    if (engine::GameObject* g = engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(hit)) return g;
    return engine::EventSystem::GetEventHandler<engine::IPointerDownHandler>(hit);
}

}  // namespace

std::string UiFinder::PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (engine::Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

bool UiFinder::Matches(const engine::GameObject& object, std::string_view name) {
    if (name.empty()) return false;
    if (object.name() == name) return true;
    const std::string path = PathOf(object);
    // The character before the match must be a slash, so whole names are compared: for
    // `Canvas/Menu/Play`, `Menu/Play` matches but `enu/Play` does not. The size test comes first
    // to keep the index from wrapping around.
    return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}

std::vector<engine::GameObject*> UiFinder::FindControls(engine::World& world, std::string_view name) {
    // Nested canvases are left out because Collect reaches their objects from the root; listing
    // them too would return those controls twice.
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* canvas : world.FindObjectsOfType<engine::Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    // Top-most first; at equal order, the one later in the hierarchy (drawn last) first.
    std::stable_sort(roots.begin(), roots.end(), [](engine::Canvas* a, engine::Canvas* b) {
        return a->effectiveSortingOrder() > b->effectiveSortingOrder();
    });
    std::vector<engine::GameObject*> out;
    for (engine::Canvas* canvas : roots) Collect(*canvas->gameObject(), name, out);
    return out;
}

engine::GameObject* UiFinder::FindClickable(engine::World& world, std::string_view name) {
    for (engine::GameObject* go : FindControls(world, name)) {
        const auto centre = CentreOf(*go);
        // A covered control does not end the search, so another of the same name further down the
        // list can still be chosen.
        if (centre && Reaches(world, *go, *centre)) return go;
    }
    return nullptr;
}

std::optional<glm::vec2> UiFinder::CentreOf(engine::GameObject& object) {
    engine::RectTransform* rt = object.GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    const engine::Rect r = rt->ScreenRect();
    // An empty rectangle gives no centre, so FindClickable passes over a control that has
    // collapsed to zero size.
    if (r.width() <= 0 || r.height() <= 0) return std::nullopt;
    return r.center();
}

bool UiFinder::Reaches(engine::World& world, engine::GameObject& object, glm::vec2 point) {
    const engine::RaycastResult top = world.Service<engine::EventSystem>().Raycast(point);
    if (!top.isValid()) return false;
    engine::GameObject* hit = top.gameObject.Get();
    // The receiver of the press is compared, not the hit object itself. If a button inside
    // `object` covers the point, that button takes the press and the result is false.
    if (PressTarget(hit) == &object) return true;
    // A press on a plain child of the object (its caption) still goes to the object.
    for (engine::Transform* t = hit->transform(); t; t = t->parent())
        if (t->gameObject() == &object) return PressTarget(hit) == nullptr || PressTarget(hit) == &object;
    return false;
}

bool UiFinder::OverUi(engine::World& world, glm::vec2 point) {
    const engine::RaycastResult hit = world.Service<engine::EventSystem>().Raycast(point);
    if (!hit.isValid()) return false;
    // The aim panel covers the screen and is where a press aims; anything on top of it is a control.
    return hit.gameObject->GetComponentInParent<TouchController>() == nullptr;
}

}  // namespace game
