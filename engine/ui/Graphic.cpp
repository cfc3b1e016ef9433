/*
 * Supplies the defaults that drawable UI components share: a tinted quad over the whole rectangle,
 * a hit test against that rectangle, and the saved fields. Both drawing and hit testing start from
 * the object's RectTransform, which Awake adds if it is absent, and give up quietly without one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiMesh::AddQuad(const glm::mat4& toWorld, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                     const glm::vec4& colour) {
    // Indices count from the vertices already present, so quads can be appended to one mesh. A
    // second quad starts at 4 and gets the indices 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back(UiVertex{glm::vec3(toWorld * glm::vec4(corners[i], 0.0f, 1.0f)), uvs[i], colour});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? RectTransform::Of(*gameObject()) : nullptr;
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color;
    // Only the alpha is scaled, and `color` itself stays unchanged, so group opacity never
    // accumulates between calls.
    if (gameObject()) c.w *= CanvasGroup::EffectiveAlpha(*gameObject());
    return c;
}

bool Graphic::Raycast(glm::vec2 screenPoint) {
    RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    // The object exists here, because rectTransform returns null without one.
    return RectMask2D::PassesMasks(*gameObject(), screenPoint);
}

void Graphic::PopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SyncChain();
    const Rect r = rt->rect();
    const glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    // Texture v runs downwards, so the bottom corners take v = 1.
    const glm::vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    mesh.AddQuad(transform()->localToWorldMatrix(), corners, uvs, EffectiveColor());
}

void Graphic::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("color", color);
    a.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
