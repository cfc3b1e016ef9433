#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// The scene's sun: a directional light shining along its object's forward (+z) axis. The renderer
// lights with the first enabled one it finds (one directional light per scene); without any, a
// default sun from above and behind the viewer lights the scene. `shadows` false keeps it from
// casting shadows whatever the quality level.
class Light final : public Component {
public:
    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& c) { m_color = c; }
    float intensity() const { return m_intensity; }
    void SetIntensity(float i) { m_intensity = i; }
    bool shadows() const { return m_shadows; }
    void SetShadows(bool on) { m_shadows = on; }
    // The direction the light travels, of unit length (world space).
    glm::vec3 direction() const;

    // The direction of the default sun.
    static glm::vec3 DefaultDirection();

    void Fields(FieldArchive& archive) override;

private:
    glm::vec4 m_color{1.0f, 0.96f, 0.9f, 1.0f};
    float m_intensity = 1.0f;
    bool m_shadows = true;
};

}  // namespace engine
