/*
 * Asks a layout group, or failing that a text, for its preferred size and writes it to the
 * rectangle on the axes set to PreferredSize. Without either source, or without a RectTransform,
 * the rectangle keeps its size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

COLOSSUS_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) return;
    glm::vec2 preferred;
    // A disabled group is passed over and the text is tried instead.
    if (const LayoutGroup* group = GetComponent<LayoutGroup>(); group && group->enabled()) {
        preferred = group->PreferredSize();
    } else if (Text* text = GetComponent<Text>()) {
        preferred.x = text->preferredWidth();
        // The width goes in before the height is asked for, because wrapped text needs more lines
        // in a narrower rectangle.
        if (horizontalFit == FitMode::PreferredSize)
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
        preferred.y = text->preferredHeight();
    } else {
        return;
    }
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

void ContentSizeFitter::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("horizontalFit", horizontalFit);
    a.Field("verticalFit", verticalFit);
}

}  // namespace engine
