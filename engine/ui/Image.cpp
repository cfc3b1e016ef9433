/*
 * Builds the geometry of a sprite image as one quad or a grid of up to nine. PopulateMesh handles
 * the sliced case itself and sends the others through FilledRect, which starts from DrawRect and
 * trims the result to the fill amount. Rectangles are in local space with y upwards while texture
 * v runs downwards, so the vertical coordinates are paired in reverse throughout.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(Image);

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    std::shared_ptr<Sprite> s = sprite.Get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // A size delta equals the size only when the anchors coincide, so both are first collapsed to
    // the point between them given by the pivot. Anchors at 0 and 1 with a pivot of 0.5 both
    // become 0.5.
    rt->SetAnchors(glm::mix(rt->anchorMin(), rt->anchorMax(), rt->pivot()),
                   glm::mix(rt->anchorMin(), rt->anchorMax(), rt->pivot()));
    rt->SetSizeDelta(s->pixelSize);
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    std::shared_ptr<Sprite> s = sprite.Get();
    // An empty rectangle leaves here too, which keeps the ratio below from dividing by zero.
    if (!preserveAspect || !s || (type != Type::Simple && type != Type::Filled) || r.height() <= 0 ||
        r.width() <= 0)
        return r;
    const float spriteRatio = s->aspect();
    const float rectRatio = r.width() / r.height();
    const glm::vec2 pivot = rt->pivot();
    // A sprite wider than the rectangle keeps the full width and loses height. With ratio 2 in a
    // 100 by 100 rectangle the height becomes 50, and a pivot of 0.5 leaves 25 free below and
    // above.
    if (spriteRatio > rectRatio) {
        const float h = r.width() / spriteRatio;
        r.min.y += (r.height() - h) * pivot.y;
        r.max.y = r.min.y + h;
    } else {
        const float w = r.height() * spriteRatio;
        r.min.x += (r.width() - w) * pivot.x;
        r.max.x = r.min.x + w;
    }
    return r;
}

Rect Image::FilledRect(glm::vec2* uvTopLeft, glm::vec2* uvBottomRight) const {
    Rect r = DrawRect();
    std::shared_ptr<Sprite> s = sprite.Get();
    glm::vec2 uv0 = s ? s->uvTopLeft() : glm::vec2(0.0f);
    glm::vec2 uv1 = s ? s->uvBottomRight() : glm::vec2(1.0f);
    // The rectangle and its texture range are cut by the same fraction, so the sprite is cropped
    // and not squashed. Filling a 200 pixel wide rectangle to 0.25 draws 50 pixels showing a
    // quarter of the sprite. An origin other than 1 counts as 0.
    if (type == Type::Filled) {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.width() * f;
            const float du = (uv1.x - uv0.x) * f;
            if (fillOrigin == 1) {
                r.min.x = r.max.x - w;
                uv0.x = uv1.x - du;
            } else {
                r.max.x = r.min.x + w;
                uv1.x = uv0.x + du;
            }
        } else {
            // v runs downwards: the bottom of the rectangle is uv1.y.
            const float h = r.height() * f;
            const float dv = (uv1.y - uv0.y) * f;
            // Filling from the top keeps the top edge and its coordinate uv0.y, so the bottom edge
            // and uv1.y move.
            if (fillOrigin == 1) {
                r.min.y = r.max.y - h;
                uv1.y = uv0.y + dv;
            } else {
                r.max.y = r.min.y + h;
                uv0.y = uv1.y - dv;
            }
        }
    }
    if (uvTopLeft) *uvTopLeft = uv0;
    if (uvBottomRight) *uvBottomRight = uv1;
    return r;
}

void Image::PopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SyncChain();
    std::shared_ptr<Sprite> s = sprite.Get();
    // The mesh holds a plain pointer and does not keep the texture alive.
    mesh.texture = s ? s->texture.get() : nullptr;
    const glm::mat4& toWorld = transform()->localToWorldMatrix();
    const glm::vec4 colour = EffectiveColor();
    // Leaves a mesh without vertices, although its texture is already set.
    if (type == Type::Filled && fillAmount <= 0) return;

    // A sliced image with no sprite or no borders falls through to the single quad below.
    if (type == Type::Sliced && s && s->border != glm::vec4(0.0f)) {
        const Rect r = rt->rect();
        const glm::vec2 uv0 = s->uvTopLeft(), uv1 = s->uvBottomRight();
        // Texture coordinates per sprite pixel, used to convert borders; the lower limit of 1
        // prevents division by zero.
        const glm::vec2 texel = (uv1 - uv0) / glm::max(s->pixelSize, glm::vec2(1.0f));
        // Columns and rows from the left and the bottom; borders shrink when the rectangle is smaller.
        const float l = s->border.x, b = s->border.y, rr = s->border.z, t = s->border.w;
        // Borders of 20 and 20 in a rectangle 30 wide are scaled by 0.75 to 15 each, leaving no
        // middle column. The tiny minimum covers borders that add up to zero.
        const float sx = std::min(1.0f, r.width() / std::max(l + rr, 1e-6f));
        const float sy = std::min(1.0f, r.height() / std::max(b + t, 1e-6f));
        const float xs[4] = {r.min.x, r.min.x + l * sx, r.max.x - rr * sx, r.max.x};
        const float ys[4] = {r.min.y, r.min.y + b * sy, r.max.y - t * sy, r.max.y};
        const float us[4] = {uv0.x, uv0.x + l * texel.x, uv1.x - rr * texel.x, uv1.x};
        // Listed from the bottom up to match `ys`, hence starting at uv1.y. The borders are not
        // scaled here, so a shrunken corner still shows its whole part of the sprite.
        const float vs[4] = {uv1.y, uv1.y - b * texel.y, uv0.y + t * texel.y, uv0.y};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Skips cells with no area, such as the column of a zero border.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                const glm::vec2 corners[4] = {
                    {xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
                const glm::vec2 uvs[4] = {
                    {us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
                mesh.AddQuad(toWorld, corners, uvs, colour);
            }
        return;
    }
    glm::vec2 uv0, uv1;
    const Rect r = FilledRect(&uv0, &uv1);
    const glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    // In the corner order of AddQuad: bottom-left, top-left, top-right, bottom-right.
    const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, uv0, {uv1.x, uv0.y}, uv1};
    mesh.AddQuad(toWorld, corners, uvs, colour);
}

void Image::Fields(FieldArchive& a) {
    Graphic::Fields(a);
    a.Field("sprite", sprite);
    a.Field("type", type);
    a.Field("fillMethod", fillMethod);
    a.Field("fillAmount", fillAmount);
    a.Field("fillOrigin", fillOrigin);
    a.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
