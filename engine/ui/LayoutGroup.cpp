/*
 * Arranges child rectangles in a line, with one algorithm serving rows and columns. The virtual
 * vertical() selects which vector component is the main axis, and the other becomes the cross
 * axis. PreferredSize and SetLayout take their children from LayoutChildren, so they agree on
 * which ones count and in what order. SetLayout gathers all sizes before it moves anything, then
 * writes anchors, size and position to each child.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectOffset::Fields(FieldArchive& a) {
    a.Field("left", left);
    a.Field("right", right);
    a.Field("top", top);
    a.Field("bottom", bottom);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    if (!gameObject()) return out;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        // Tests the child's own active flag, so an inactive parent does not empty the list.
        if (!go->activeSelf() || go->IsDestroying()) continue;
        if (RectTransform* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
    }
    if (reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

glm::vec2 LayoutGroup::PreferredSize() const {
    const int main = vertical() ? 1 : 0;
    const int cross = 1 - main;
    const std::vector<RectTransform*> children = LayoutChildren();
    glm::vec2 total(0.0f);
    for (RectTransform* c : children) {
        const glm::vec2 s = c->size();
        total[main] += s[main];
        total[cross] = std::max(total[cross], s[cross]);
    }
    // There is one gap fewer than children. Three children 50 wide with spacing 10 and padding 5
    // on both sides need 150 + 20 + 10 = 180.
    if (children.size() > 1) total[main] += spacing * static_cast<float>(children.size() - 1);
    total.x += static_cast<float>(padding.left + padding.right);
    total.y += static_cast<float>(padding.top + padding.bottom);
    return total;
}

void LayoutGroup::SetLayout() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    // Besides saving work, this keeps the unsigned `size() - 1` below from wrapping around.
    if (children.empty()) return;
    const int main = vertical() ? 1 : 0;
    const int cross = 1 - main;
    const glm::vec2 inner = own->size() - glm::vec2(static_cast<float>(padding.left + padding.right),
                                                    static_cast<float>(padding.top + padding.bottom));
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;

    std::vector<glm::vec2> sizes;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        glm::vec2 s = c->size();
        if (expandCross) s[cross] = inner[cross];
        sizes.push_back(s);
        used += s[main];
    }
    // Only spare room is shared out, equally and on top of each child's size; children are never
    // shrunk. With 300 available, two children of 100 and spacing 20 use 220, so each gains 40 and
    // becomes 140.
    if (expandMain && used < inner[main]) {
        const float share = (inner[main] - used) / static_cast<float>(children.size());
        for (glm::vec2& s : sizes)
            s[main] += share;
        used = inner[main];
    }
    // Alignment fractions measured from the left and from the top.
    const glm::vec2 align(HorizontalFraction(childAlignment), VerticalFractionFromTop(childAlignment));
    const glm::vec2 origin(static_cast<float>(padding.left), static_cast<float>(padding.top));
    // Children that overflow the main axis start at the padding edge whatever the alignment,
    // because the leftover is held at zero.
    float along = origin[main] + std::max(0.0f, inner[main] - used) * align[main];
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        const glm::vec2 s = sizes[i];
        glm::vec2 fromTopLeft;
        fromTopLeft[main] = along;
        // The leftover is not clamped on this axis: a child that is too large and centred sticks
        // out equally on both sides.
        fromTopLeft[cross] = origin[cross] + (inner[cross] - s[cross]) * align[cross];
        along += s[main] + spacing;
        const glm::vec2 pivot = c->pivot();
        // With both anchors on the parent's top-left corner, the size delta is the child's size
        // and the anchored position is its pivot's offset from that corner.
        c->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
        c->SetSizeDelta(s);
        // Offsets so far run downwards while anchored y runs upwards, hence the minus sign. A 100
        // by 40 child placed 10 from the left and top, with its pivot at 0.5, gets (60, -30).
        c->SetAnchoredPosition(
            glm::vec2(fromTopLeft.x + pivot.x * s.x, -(fromTopLeft.y + (1.0f - pivot.y) * s.y)));
    }
}

void LayoutGroup::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("padding", padding);
    a.Field("spacing", spacing);
    a.Field("childAlignment", childAlignment);
    a.Field("childForceExpandWidth", childForceExpandWidth);
    a.Field("childForceExpandHeight", childForceExpandHeight);
    a.Field("reverseArrangement", reverseArrangement);
}

}  // namespace engine
