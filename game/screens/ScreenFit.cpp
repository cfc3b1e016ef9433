/*
 * Scales the object uniformly so that designSize fits inside the parent's rectangle, without ever
 * enlarging it.
 */
#include "game/screens/ScreenFit.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/ui/RectTransform.h"

namespace game {

COLOSSUS_COMPONENT(ScreenFit);

void ScreenFit::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("designSize", designSize);
}

void ScreenFit::Fit() {
    engine::Transform* parent = transform()->parent();
    if (!parent || designSize.x <= 0 || designSize.y <= 0) return;
    auto* rect = parent->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float w = rect->rect().width();
    const float h = rect->rect().height();
    // A parent with no area yet leaves the current scale alone, since a scale of 0 would hide the
    // content.
    if (w <= 0 || h <= 0) return;
    // A 1080x1920 design in a 1920x1080 parent gives min(1, 1.78, 0.5625), so the scale is 0.5625.
    const float scale = std::min({1.0f, w / designSize.x, h / designSize.y});
    if (transform()->localScale().x != scale) transform()->SetLocalScale(glm::vec3(scale, scale, 1));
}

}  // namespace game
