#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    void Fields(FieldArchive& archive);
};

// Places the active children of its object in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup), in sibling order (reversed with `reverseArrangement`), `spacing` apart,
// inside the rectangle less `padding`. Children keep their own sizes, except that
// `childForceExpandWidth`/`Height` stretch them: across the row or column to the full inner size, and
// along it by sharing the spare room equally. The row or column is placed in the inner rectangle by
// `childAlignment`. The group anchors each child at the top-left corner; it runs in every layout pass
// of the event system (and at once with SetLayout).
class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void SetLayout();
    // The size that holds every child with spacing and padding (children at their current sizes).
    glm::vec2 PreferredSize() const;

    void Fields(FieldArchive& archive) override;

protected:
    virtual bool vertical() const = 0;

private:
    std::vector<RectTransform*> LayoutChildren() const;
};

}  // namespace engine
