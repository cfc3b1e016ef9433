#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

// Sizes its rectangle to what its content asks for, per axis: the preferred size of a layout group on
// the same object, or else of a text. Scroll views use it on their content. Fitting runs in the event
// system's layout pass, children before parents, and before the layout groups place anything.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    void Fields(FieldArchive& archive) override;
};

}  // namespace engine
