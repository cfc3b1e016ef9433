#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Joint.h"

namespace engine {

// A ball joint for limbs: the bodies share the `anchor` point (in the own object's local frame) and
// may turn about it, the own body's `axis` (local) swinging at most `swingLimit` degrees away from
// where it was when the joint was made and twisting about it at most `twistLimit` degrees.
class CharacterJoint final : public Joint {
public:
    const glm::vec3& anchor() const { return m_anchor; }
    void SetAnchor(const glm::vec3& a);
    const glm::vec3& axis() const { return m_axis; }
    void SetAxis(const glm::vec3& a);
    float swingLimit() const { return m_swingLimit; }
    void SetSwingLimit(float degrees);
    float twistLimit() const { return m_twistLimit; }
    void SetTwistLimit(float degrees);

    void Fields(FieldArchive& archive) override;

private:
    glm::vec3 m_anchor{0.0f};
    glm::vec3 m_axis{0.0f, 1.0f, 0.0f};
    float m_swingLimit = 45.0f;
    float m_twistLimit = 30.0f;
};

}  // namespace engine
