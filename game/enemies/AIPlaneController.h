#pragma once

#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AIPlane;
class CharacterController;

// The air strike of the detonator: one plane per living target, the first one carrying the camera;
// the strike ends when the first plane has flown its path.
class AIPlaneController : public engine::Component {
public:
    std::vector<engine::Ref<AIPlane>> aIPlanes;

    // Targets that are gone or dead are skipped; with no target or no plane the strike ends at once.
    void DoAttack(const std::vector<engine::Ref<CharacterController>>& targets, engine::ED_Void endCallback);

    void Fields(engine::FieldArchive& archive) override;
};

}  // namespace game
