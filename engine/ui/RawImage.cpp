/*
 * Builds one textured quad over the element's rectangle. GetTexture decides what is drawn, and a
 * run-time texture goes before the resource field, so both SetTexture overloads and reading from
 * data have to update the two together.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/RectTransform.h"

namespace engine {

COLOSSUS_COMPONENT(RawImage);

std::shared_ptr<Texture> RawImage::GetTexture() const {
    return m_runtime ? m_runtime : texture.Get();
}

void RawImage::SetTexture(const std::string& path) {
    m_runtime.reset();
    texture = ResourceRef<Texture>(path);
}

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    // The path is taken first because the next line moves t away.
    texture = ResourceRef<Texture>(t ? t->path() : std::string());
    m_runtime = std::move(t);
}

void RawImage::SetNativeSize() {
    std::shared_ptr<Texture> t = GetTexture();
    RectTransform* rt = rectTransform();
    if (!t || !rt) return;
    // Both anchors collapse to the point between them at the pivot's fraction. The anchor
    // reference stays where it was, and the size delta becomes the whole size: anchors 0 and 1
    // with pivot 0.5 both become 0.5.
    rt->SetAnchors(glm::mix(rt->anchorMin(), rt->anchorMax(), rt->pivot()),
                   glm::mix(rt->anchorMin(), rt->anchorMax(), rt->pivot()));
    rt->SetSizeDelta(glm::vec2(static_cast<float>(t->width()), static_cast<float>(t->height())));
}

void RawImage::PopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SyncChain();
    std::shared_ptr<Texture> t = GetTexture();
    mesh.texture = t.get();
    const Rect r = rt->rect();
    const glm::vec2 uv0(uvRect.x, uvRect.y), uv1(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    const glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    // uvRect counts from the top, so the bottom corners take uv1.y: by default bottom-left gets
    // (0, 1).
    const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, uv0, {uv1.x, uv0.y}, uv1};
    mesh.AddQuad(transform()->localToWorldMatrix(), corners, uvs, EffectiveColor());
}

void RawImage::Fields(FieldArchive& a) {
    Graphic::Fields(a);
    a.Field("texture", texture);
    a.Field("uvRect", uvRect);
    // A run-time texture left in place would hide the one just read.
    if (a.IsReading()) m_runtime.reset();
}

}  // namespace engine
