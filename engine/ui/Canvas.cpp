/*
 * Works out which canvas governs a tree, how many pixels one canvas unit covers and where a root's
 * rectangle sits on screen. Nesting is looked up through ParentCanvas on every call, so scale,
 * size and sorting follow a parent being moved or disabled. Awake places the canvas once; OnEnable
 * registers it with the EventSystem, whose layout pass calls PlaceRoot again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

COLOSSUS_COMPONENT(Canvas);

namespace {
// The search starts at the parent, so a canvas never finds itself, and disabled canvases are
// stepped over.
Canvas* ParentCanvas(const Canvas& c) {
    Transform* parent = c.transform()->parent();
    for (Transform* t = parent; t; t = t->parent())
        if (Canvas* p = t->gameObject()->GetComponent<Canvas>(); p && p->enabled()) return p;
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    return gameObject() && !ParentCanvas(*this);
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = gameObject() ? ParentCanvas(*c) : nullptr)
        c = p;
    return c;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    // Climbs while the order is inherited: a canvas of order 5 without the override, under a root
    // of order 2, yields 2; with the override it yields 5.
    while (!c->overrideSorting) {
        const Canvas* p = c->gameObject() ? ParentCanvas(*c) : nullptr;
        if (!p) break;
        c = p;
    }
    return c->sortingOrder;
}

float Canvas::ScaleFactor() const {
    if (gameObject()) {
        if (const Canvas* p = ParentCanvas(*this)) return p->ScaleFactor();
    }
    // A factor of zero or less falls back to 1, since size() divides by the result.
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Screen& screen = gameObject() ? gameObject()->world().Service<Screen>() : Screen::Get();
    // In logarithms opposite ratios cancel: a 1920x1080 screen against 1080x1920 gives logW 0.83
    // and logH -0.83, so a match of 0.5 yields scale 1, a match of 0 yields 1.78 and a match of 1
    // yields 0.56.
    const float logW = std::log2(static_cast<float>(screen.width()) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screen.height()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::size() const {
    const Screen& screen = gameObject() ? gameObject()->world().Service<Screen>() : Screen::Get();
    return glm::vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height())) / ScaleFactor();
}

void Canvas::PlaceRoot() {
    if (!gameObject() || !isRootCanvas()) return;
    const Screen& screen = gameObject()->world().Service<Screen>();
    const float s = ScaleFactor();
    if (RectTransform* rt = GetComponent<RectTransform>()) {
        // Compared before the direct writes below replace the old values; an unchanged size and
        // pivot report no layout change.
        if (rt->m_sizeDelta != size() || rt->m_pivot != glm::vec2(0.5f)) RectTransform::LayoutChanged();
        rt->m_anchorMin = rt->m_anchorMax = glm::vec2(0.0f);
        rt->m_pivot = glm::vec2(0.5f);
        rt->m_sizeDelta = size();
        rt->m_anchoredPosition = glm::vec2(0.0f);
    }
    Transform* t = transform();
    const glm::vec3 centre(static_cast<float>(screen.width()) * 0.5f,
                           static_cast<float>(screen.height()) * 0.5f, 0.0f);
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 parentScale(1.0f);
    if (Transform* p = t->parent()) parentScale = p->lossyScale();
    // Dividing out the parent's scale leaves a world scale of s: with s 1.5 under a parent scaled
    // by 2, the local scale is 0.75.
    const glm::vec3 local = glm::vec3(s) / parentScale;
    if (t->localScale() != local) t->SetLocalScale(local);
}

void Canvas::Awake() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    rt->m_canvasHere = this;
    PlaceRoot();
}

void Canvas::OnEnable() {
    gameObject()->world().Service<EventSystem>().RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (EventSystem* es = gameObject()->world().FindService<EventSystem>()) es->UnregisterCanvas(this);
}

void Canvas::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("renderMode", renderMode);
    a.Field("worldCamera", worldCamera);
    a.Field("planeDistance", planeDistance);
    a.Field("sortingOrder", sortingOrder);
    a.Field("overrideSorting", overrideSorting);
    a.Field("scaleMode", scaleMode);
    a.Field("referenceResolution", referenceResolution);
    a.Field("matchWidthOrHeight", matchWidthOrHeight);
    a.Field("scaleFactor", scaleFactor);
}

}  // namespace engine
