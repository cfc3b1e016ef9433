#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Takes hits for the muscle on its object.
class RagdollHitBroadcaster final : public Component {
public:
    // Pushes the muscle's body with `force` (a continuous force over the next physics step) applied at
    // the point of the muscle nearest to `point` (a hit lands on the body, wherever the caller aims
    // it), then loosens the muscle by `unpin`, which may knock the body down (see RagdollBalance).
    // A dead ragdoll is only pushed.
    void Hit(float unpin, const glm::vec3& force, const glm::vec3& point);
};

}  // namespace engine
