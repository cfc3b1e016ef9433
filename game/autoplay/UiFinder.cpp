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
        if (auto* s = engine::ComponentType::Cast<engine::Selectable>(c.get())) return s->IsInteractable();
        if (engine::ComponentType::Cast<engine::IPointerClickHandler>(c.get()) ||
            engine::ComponentType::Cast<engine::IPointerDownHandler>(c.get()))
            return true;
    }
    return false;
}

// The root canvas whose tree holds the object: the top-most enabled canvas on it or above it.
engine::Canvas* RootCanvasOf(engine::GameObject& go) {
    engine::Canvas* root = nullptr;
    for (engine::Transform* t = go.transform(); t; t = t->parent())
        if (engine::Canvas* c = t->gameObject()->GetComponent<engine::Canvas>(); c && c->enabled()) root = c;
    return root;
}

// Whether the object's path ends with "/" + `name`, for paths whose names hold no '/': the name's
// steps, last first, are the object's name and its ancestors', and an ancestor is left above them.
bool PathEndsWith(const engine::GameObject& object, std::string_view name) {
    for (const engine::Transform* t = object.transform(); t; t = t->parent()) {
        const std::string& own = t->gameObject()->name();
        if (!name.ends_with(own)) return false;
        name.remove_suffix(own.size());
        if (name.empty()) return t->parent() != nullptr;
        if (name.back() != '/') return false;
        name.remove_suffix(1);
    }
    return false;
}

bool AnyNameHasSlash(const engine::GameObject& object) {
    for (const engine::Transform* t = object.transform(); t; t = t->parent())
        if (t->gameObject()->name().find('/') != std::string::npos) return true;
    return false;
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
    if (!AnyNameHasSlash(object)) return PathEndsWith(object, name);
    const std::string path = PathOf(object);
    return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}

std::vector<engine::GameObject*> UiFinder::FindControls(engine::World& world, std::string_view name) {
    if (name.empty()) return {};
    // Only objects that bear the name (or its last step) can match: the world keeps them by name.
    std::vector<engine::GameObject*> candidates = world.ObjectsNamed(name);
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos && slash + 1 < name.size())
        for (engine::GameObject* go : world.ObjectsNamed(name.substr(slash + 1)))
            if (go->name() != name) candidates.push_back(go);
    struct Found {
        engine::GameObject* object;
        int sorting;
        std::vector<std::size_t> key;
    };
    std::vector<Found> found;
    std::vector<std::size_t> key;
    for (engine::GameObject* go : candidates) {
        if (!go->activeInHierarchy() || !Matches(*go, name)) continue;
        engine::Canvas* root = RootCanvasOf(*go);
        if (!root || !root->isActiveAndEnabled() || !world.HierarchyKey(*go, key)) continue;
        if (!TakesPresses(*go) || !engine::CanvasGroup::IsInteractable(*go)) continue;
        found.push_back({go, root->effectiveSortingOrder(), key});
    }
    // Top-most canvas first (by sorting order), then in hierarchy order, as a scan of the canvases meets
    // them.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.sorting != b.sorting ? a.sorting > b.sorting : a.key < b.key;
    });
    std::vector<engine::GameObject*> out;
    out.reserve(found.size());
    for (const Found& f : found) out.push_back(f.object);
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
