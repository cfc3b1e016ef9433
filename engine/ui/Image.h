#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Draws a sprite (or a plain colour without one) over its rectangle.
//  - Simple: the sprite stretched over the rectangle (or fitted inside it with `preserveAspect`,
//    aligned by the pivot).
//  - Sliced: nine-slice with the sprite's borders; the corners keep their pixel size.
//  - Filled: only the `fillAmount` part, cut horizontally (from the left, or the right with
//    `fillOrigin` 1) or vertically (from the bottom, or the top with `fillOrigin` 1). Progress bars.
// Touches hit the whole rectangle whatever is drawn.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool preserveAspect = false;

    std::shared_ptr<Sprite> GetSprite() const { return sprite.Get(); }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite.Set(std::move(s)); }
    // Clamped into [0, 1].
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixels (nothing without a sprite).
    void SetNativeSize();

    // The part of the rectangle the sprite covers (local space), before filling.
    Rect DrawRect() const;
    // The drawn part after filling, and the texture coordinates of its corners (top-left, bottom-right).
    Rect FilledRect(glm::vec2* uvTopLeft = nullptr, glm::vec2* uvBottomRight = nullptr) const;

    void PopulateMesh(UiMesh& mesh) override;
    void Fields(FieldArchive& archive) override;
};

}  // namespace engine
