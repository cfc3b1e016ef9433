#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays its active children out in a row, left to right (see LayoutGroup).
class HorizontalLayoutGroup : public LayoutGroup {
protected:
    bool vertical() const override { return false; }
};

}  // namespace engine
