#pragma once

#include "game/data/CommonInheritTool.h"

namespace game {

// The blank scene between two scenes: before its first frame, every asset nothing references any
// more is freed (C++ has no collector to force; freeing the cache is the whole of the clean-up).
class LoadingBlankScene : public CommonInheritTool {
public:
    // How many cached assets the clean-up freed.
    std::size_t unloaded = 0;

protected:
    void Start() override;
};

}  // namespace game
