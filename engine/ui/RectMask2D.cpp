/*
 * Tests a screen point against the masks on an object and its ancestors, stopping at the first one
 * it misses.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

COLOSSUS_COMPONENT(RectMask2D);

bool RectMask2D::PassesMasks(const GameObject& go, glm::vec2 screenPoint) {
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        const RectMask2D* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        // A mask without a RectTransform has no rectangle to test, so it lets the point through.
        if (rt && !rt->ContainsScreenPoint(screenPoint)) return false;
    }
    return true;
}

}  // namespace engine
