/*
 * Keeps the anchor, axis and angle limits of a ball joint; each setter stores its value and calls
 * Changed, which marks the joint to be remade.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

void CharacterJoint::SetAnchor(const glm::vec3& a) {
    m_anchor = a;
    Changed();
}

void CharacterJoint::SetAxis(const glm::vec3& a) {
    m_axis = a;
    Changed();
}

void CharacterJoint::SetSwingLimit(float degrees) {
    // Out-of-range angles are pulled in silently: -10 becomes 0 and 200 becomes 180.
    m_swingLimit = std::clamp(degrees, 0.0f, 180.0f);
    Changed();
}

void CharacterJoint::SetTwistLimit(float degrees) {
    m_twistLimit = std::clamp(degrees, 0.0f, 180.0f);
    Changed();
}

void CharacterJoint::Fields(FieldArchive& archive) {
    // On reading, the base calls Changed before the values below have arrived, so the remake has
    // to happen after Fields returns.
    Joint::Fields(archive);
    archive.Field("anchor", m_anchor);
    archive.Field("axis", m_axis);
    archive.Field("swingLimit", m_swingLimit);
    archive.Field("twistLimit", m_twistLimit);
}

COLOSSUS_COMPONENT(CharacterJoint);

}  // namespace engine
