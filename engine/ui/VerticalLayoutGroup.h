#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays its active children out in a column, top to bottom (see LayoutGroup).
class VerticalLayoutGroup : public LayoutGroup {
protected:
    bool vertical() const override { return true; }
};

}  // namespace engine
