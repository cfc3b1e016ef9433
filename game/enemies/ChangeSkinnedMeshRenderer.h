#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/SkinnedMeshRenderer.h"

namespace game {

// A skin swap (another look on the same skeleton): before the first frame `dest` takes the mesh,
// materials and bounds of `src`, and its bones are found by name under `dest`'s parent.
class ChangeSkinnedMeshRenderer : public engine::Component {
public:
    engine::Ref<engine::SkinnedMeshRenderer> src;
    engine::Ref<engine::SkinnedMeshRenderer> dest;

    static void ReplaceSkinnedMeshNonOptimized(engine::SkinnedMeshRenderer& src, engine::SkinnedMeshRenderer& dst);

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
};

}  // namespace game
