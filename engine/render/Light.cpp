/*
 * Derives the sun's direction from its object's rotation and passes its settings to a field
 * archive.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(Light);

glm::vec3 Light::direction() const {
    const glm::vec3 d = transform()->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float len = glm::length(d);
    // Dividing removes any scale a non-unit rotation brings in; a zero length would give NaN, so
    // the default direction replaces it.
    return len > 0.0f ? d / len : DefaultDirection();
}

glm::vec3 Light::DefaultDirection() {
    return glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
}

void Light::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("color", m_color);
    a.Field("intensity", m_intensity);
    a.Field("shadows", m_shadows);
}

}  // namespace engine
