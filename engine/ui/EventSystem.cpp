/*
 * Turns the state of one pointer into UI events and keeps the canvases laid out. Process drives a
 * frame: layout, then a ray-cast at the pointer, then enter and exit, then press, drag and
 * release, so later steps work from the element found by the earlier ones. The steps share m_data,
 * which is the event passed to handlers and also the memory of the press from one frame to the
 * next. Objects are held there as Ref and looked up again after handler calls, because a handler
 * may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
GameObject* ParentOf(GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

bool Usable(const GameObject* go) {
    return go && go->activeInHierarchy() && !go->IsDestroying();
}

// Works bottom-up: a fitter may measure children at their current sizes, so those have to be final
// first. Testing activeSelf is enough because the walk starts at an active canvas and does not
// descend into inactive objects.
void FitSizes(GameObject& go) {
    for (Transform* child : go.transform()->children())
        if (child->gameObject()->activeSelf()) FitSizes(*child->gameObject());
    if (ContentSizeFitter* f = go.GetComponent<ContentSizeFitter>(); f && f->enabled()) f->SetLayout();
}

// Works top-down, the reverse of FitSizes: a group positions its children before the walk reaches
// them, so nested groups lay out inside a rectangle that is already settled.
void PlaceTree(GameObject& go) {
    if (RectTransform* rt = RectTransform::Of(go)) rt->Sync();
    if (LayoutGroup* g = go.GetComponent<LayoutGroup>(); g && g->enabled()) g->SetLayout();
    for (Transform* child : go.transform()->children())
        if (child->gameObject()->activeSelf()) PlaceTree(*child->gameObject());
}

// Depth-first walk below one root canvas at a time, collecting the graphics hit at `point`. The
// caller resets `depth` and raises `rootRank` between canvases, while `hits` gathers the results
// of them all.
struct RaycastWalk {
    glm::vec2 point;
    int rootRank = 0;
    int depth = 0;
    std::vector<std::pair<int, RaycastResult>> hits;  // (root rank, result)

    // The state inherited from above is passed by value, so a group, canvas or mask found here
    // affects this object and its subtree but not its siblings.
    void Visit(GameObject& go, int sorting, Canvas* canvas, bool blocks, bool insideMasks) {
        if (!go.activeSelf() || go.IsDestroying()) return;
        RectTransform* rt = RectTransform::Of(go);
        // One look at each component (casts are the cost of a walk): groups and masks first, since
        // they apply to the graphics on the same object.
        graphics.clear();
        const Transform* t = go.transform();
        for (const auto& c : go.components()) {
            Component* comp = c.get();
            if (comp == t || comp == rt) continue;
            if (auto* g = ComponentType::Cast<Graphic>(comp)) {
                graphics.push_back(g);
            } else if (auto* group = ComponentType::Cast<CanvasGroup>(comp)) {
                if (!group->enabled()) continue;
                // Forgets a block from above before this group's own flag is applied. With a
                // blocking-off parent group, a child group that has both ignoreParentGroups and
                // blocksRaycasts set takes touches again; without ignoreParentGroups it stays off.
                if (group->ignoreParentGroups) blocks = true;
                blocks = blocks && group->blocksRaycasts;
            } else if (auto* cv = ComponentType::Cast<Canvas>(comp)) {
                if (!cv->enabled()) continue;
                canvas = cv;
                sorting = cv->effectiveSortingOrder();
            } else if (auto* mask = ComponentType::Cast<RectMask2D>(comp)) {
                if (mask->enabled() && insideMasks && rt) insideMasks = rt->ContainsScreenPointInStep(point);
            }
        }
        if (rt) rt->Sync();
        if (blocks && insideMasks && rt) {
            bool tested = false, inside = false;
            for (Graphic* g : graphics) {
                if (!g->enabled() || !g->raycastTarget) continue;
                // Counted before the point is tested, so depth follows the walk order whether or
                // not earlier graphics were hit. Parents come before children and earlier siblings
                // before later ones.
                ++depth;
                // Graphics on one object share its rectangle, so the point is tested at most once
                // per object.
                if (!tested) {
                    inside = rt->ContainsScreenPointInStep(point);
                    tested = true;
                }
                if (!inside) continue;
                RaycastResult r;
                r.gameObject = &go;
                r.graphic = g;
                r.canvas = canvas;
                r.sortingOrder = sorting;
                r.depth = depth;
                r.screenPosition = point;
                hits.emplace_back(rootRank, r);
            }
        }
        for (Transform* child : go.transform()->children())
            Visit(*child->gameObject(), sorting, canvas, blocks, insideMasks);
    }
    // Scratch list reused by the whole walk. Visit finishes with it before recursing, which
    // matters because the children's calls clear it.
    std::vector<Graphic*> graphics;
};
}  // namespace

EventSystem::EventSystem(World& world) : m_world(world) {
    m_world.AddHook(FramePhase::Update, kHookOrder, [this] { Process(); });
    m_world.AddHook(FramePhase::LateUpdate, kLayoutHookOrder, [this] { UpdateLayout(); });
}

EventSystem& EventSystem::Get() {
    return World::Current().Service<EventSystem>();
}

void EventSystem::RegisterCanvas(Canvas* canvas) {
    for (const Ref<Canvas>& c : m_canvases)
        if (c.Get() == canvas) return;
    m_canvases.emplace_back(canvas);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    // Also sweeps out references to canvases that no longer exist.
    std::erase_if(m_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

void EventSystem::UpdateLayout() {
    RectTransform::CacheScope cache;
    // Iterates over a copy, so a canvas registered or removed during layout cannot invalidate the
    // loop.
    std::vector<Ref<Canvas>> canvases = m_canvases;
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->PlaceRoot();
        FitSizes(*c->gameObject());
        PlaceTree(*c->gameObject());
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    RectTransform::CacheScope cache;
    // Root canvases in hierarchy order: scene roots in order, then sibling indices down the tree.
    std::map<const GameObject*, int> rootIndex;
    int n = 0;
    m_world.ForEachRoot([&](GameObject& root) { rootIndex[&root] = n++; });
    struct Root {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Root> roots;
    for (const Ref<Canvas>& ref : m_canvases) {
        Canvas* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || c->IsDestroying() || !c->isRootCanvas()) continue;
        std::vector<int> key;
        Transform* t = c->transform();
        // The path is gathered from the canvas upwards and then reversed. A canvas that is child 2
        // of child 1 of scene root 0 collects 2, 1, 0 and gets the key {0, 1, 2}; comparing keys
        // element by element gives hierarchy order.
        for (; t->parent(); t = t->parent())
            key.push_back(t->GetSiblingIndex());
        auto it = rootIndex.find(t->gameObject());
        // A root that ForEachRoot did not report gets n, which sorts it after the reported ones.
        key.push_back(it == rootIndex.end() ? n : it->second);
        std::reverse(key.begin(), key.end());
        roots.push_back({c, std::move(key)});
    }
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.key < b.key; });

    RaycastWalk walk;
    walk.point = screenPoint;
    for (const Root& root : roots) {
        GameObject& go = *root.canvas->gameObject();
        // UI groups above the canvas count too.
        GameObject* above = ParentOf(&go);
        // The walk starts at the canvas itself, so the state its ancestors would have passed down
        // is worked out here.
        const bool blocks = above ? CanvasGroup::BlocksRaycasts(*above) : true;
        const bool inside = above ? RectMask2D::PassesMasks(*above, screenPoint) : true;
        walk.depth = 0;
        walk.Visit(go, root.canvas->effectiveSortingOrder(), root.canvas, blocks, inside);
        ++walk.rootRank;
    }
    // Top-most first. Hits written as (order, rank, depth) of (0, 0, 9), (0, 1, 3) and (5, 0, 1)
    // come out as (5, 0, 1), (0, 1, 3), (0, 0, 9): depth decides only within the same root canvas,
    // since it restarts for each one.
    std::stable_sort(walk.hits.begin(), walk.hits.end(), [](const auto& a, const auto& b) {
        if (a.second.sortingOrder != b.second.sortingOrder)
            return a.second.sortingOrder > b.second.sortingOrder;
        if (a.first != b.first) return a.first > b.first;
        return a.second.depth > b.second.depth;
    });
    std::vector<RaycastResult> out;
    out.reserve(walk.hits.size());
    for (auto& h : walk.hits)
        out.push_back(std::move(h.second));
    return out;
}

RaycastResult EventSystem::Raycast(glm::vec2 screenPoint) {
    std::vector<RaycastResult> all = RaycastAll(screenPoint);
    return all.empty() ? RaycastResult{} : all.front();
}

void EventSystem::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    if (!enabled) {
        // The press ends before the exit events, so handlers get up and end-drag while their
        // objects still count as hovered.
        CancelPress();
        EnterExit(nullptr);
    }
    m_enabled = enabled;
}

void EventSystem::Process() {
    const Pointer p = m_world.Service<Input>().pointer();
    if (!m_enabled) return;
    // Must come before position is overwritten, as it needs last frame's value.
    m_data.delta = p.position - m_data.position;
    m_data.position = p.position;
    m_data.used = false;

    // The release frame counts as looking even if the pointer no longer hovers, because Release
    // needs the element under it to decide on a click.
    const bool looking = p.held || p.pressedThisFrame || p.releasedThisFrame || p.hovering;
    GameObject* over = nullptr;
    if (looking) {
        UpdateLayout();  // hit-test what this frame's Update made of the layout
        m_data.pointerCurrentRaycast = Raycast(p.position);
        over = m_data.pointerCurrentRaycast.gameObject.Get();
    } else {
        m_data.pointerCurrentRaycast = RaycastResult{};
    }

    if (p.pressedThisFrame) {
        EnterExit(over);
        Press(over);
    } else {
        EnterExit(looking ? over : nullptr);
    }
    // Runs before Release, so movement in the release frame still reaches the drag handlers ahead
    // of end-drag. A press and release within one frame passes through both steps and can click.
    if (m_pressActive) Drag(m_data.delta != glm::vec2(0.0f) && !p.pressedThisFrame);
    if (p.releasedThisFrame && m_pressActive) {
        Release(over);
        if (!p.hovering) EnterExit(nullptr);
    }
}

void EventSystem::Press(GameObject* over) {
    if (m_pressActive) CancelPress();
    PointerEventData& e = m_data;
    e.eligibleForClick = true;
    // A finger may land far from the last known position; that jump is not movement of this press.
    e.delta = glm::vec2(0.0f);
    e.dragging = false;
    // Restored at each press, so a handler that clears it during down or potential-drag affects
    // this press alone.
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    m_pressActive = true;

    GameObject* pressed = nullptr;
    for (GameObject* g = over; g && !pressed; g = ParentOf(g))
        if (Execute<IPointerDownHandler>(g, [&](IPointerDownHandler& h) { h.OnPointerDown(e); })) pressed = g;
    // With no down handler on the way up, the nearest click handler counts as pressed, so a plain
    // clickable object can still be matched at release.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);

    const double now = m_world.time().unscaledTime();
    // The gap is measured from the previous press, in unscaled time. Presses on one object at 1.0,
    // 1.2 and 1.6 seconds give counts of 1, 2 and 1, since the last gap of 0.4 is too long.
    if (pressed && m_lastPress.Get() == pressed && now - e.clickTime < 0.3)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    m_lastPress = pressed;

    e.pointerPress = pressed;
    e.rawPointerPress = over;
    e.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (GameObject* d = e.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Drag(bool moved) {
    PointerEventData& e = m_data;
    GameObject* drag = e.pointerDrag.Get();
    if (!drag || !Usable(drag)) return;
    // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
    // pixels away. The same call then goes on to send the first OnDrag.
    if (!e.dragging && moved &&
        (!e.useDragThreshold || glm::length(e.position - e.pressPosition) >= dragThreshold)) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    if (!e.dragging || !moved) return;
    // When the pressed object is also the drag target, the press is kept and may still click at
    // release. On later moves pointerPress is already null, so up is not sent twice.
    if (GameObject* press = e.pointerPress.Get(); press != drag) {
        // A drag elsewhere takes the press over: the pressed object lets go and will not be clicked.
        if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Looked up again because the begin-drag and up handlers above may have destroyed the object.
    if ((drag = e.pointerDrag.Get())) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(GameObject* over) {
    PointerEventData& e = m_data;
    if (GameObject* press = e.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
        // Compares handlers rather than hit elements: pressing a button's label and releasing on
        // its icon both resolve to the button and click it. If a child took the press with a down
        // handler of its own, a click handler on its parent does not match.
        if (e.eligibleForClick && e.pointerPress.Get() == clickHandler && clickHandler) {
            m_lastClicked = clickHandler;
            ++m_clickCount;
            Execute<IPointerClickHandler>(clickHandler,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
    }
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared after the handlers have run, so up, click and end-drag still see the press they
    // belong to.
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    e.eligibleForClick = false;
    m_pressActive = false;
}

// Ends a press as Release does but without a click; eligibility is dropped first so that the up
// handler can already see this.
void EventSystem::CancelPress() {
    if (!m_pressActive) return;
    PointerEventData& e = m_data;
    e.eligibleForClick = false;
    if (GameObject* press = e.pointerPress.Get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    m_pressActive = false;
}

void EventSystem::EnterExit(GameObject* target) {
    PointerEventData& e = m_data;
    std::erase_if(m_hovered, [](const Ref<GameObject>& r) { return !r; });
    GameObject* old = e.pointerEnter.Get();
    // A null target with objects still in m_hovered goes on: the entered element was destroyed,
    // but its surviving parents are still owed an exit.
    if (old == target && (target || m_hovered.empty())) return;

    // The nearest object that both the old and the new element lie under stays entered.
    GameObject* common = nullptr;
    // Moving from panel/A/label to panel/B finds panel: label and A are exited, B is entered, and
    // panel hears nothing.
    if (old && target)
        for (GameObject* a = target; a && !common; a = ParentOf(a))
            for (GameObject* b = old; b; b = ParentOf(b))
                if (a == b) {
                    common = a;
                    break;
                }

    if (!target) {
        std::vector<Ref<GameObject>> leaving;
        // Emptied before handlers run, so a nested call from one of them does not send the same
        // exits again.
        leaving.swap(m_hovered);
        for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
            if (GameObject* g = it->Get())
                Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        e.pointerEnter = nullptr;
        return;
    }
    if (old) {
        for (GameObject* g = old; g && g != common; g = ParentOf(g)) {
            std::erase_if(m_hovered, [g](const Ref<GameObject>& r) { return r.Get() == g; });
            Ref<GameObject> keep(g);
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
            // If the handler destroyed this object, its parent can no longer be read, so the walk
            // up stops.
            if (!keep) break;
        }
    }
    e.pointerEnter = target;
    std::vector<GameObject*> entering;
    for (GameObject* g = target; g && g != common; g = ParentOf(g))
        entering.push_back(g);
    for (GameObject* g : entering)
        m_hovered.emplace_back(g);
    // The whole chain is recorded before the first enter handler runs, so handlers that destroy or
    // reparent objects cannot disturb the walk; entries that have gone are skipped.
    std::vector<Ref<GameObject>> refs(entering.begin(), entering.end());
    for (const Ref<GameObject>& r : refs)
        if (GameObject* g = r.Get())
            Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

}  // namespace engine
