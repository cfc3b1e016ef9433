#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Draws an outline around the renderers of its object and below while enabled; disabling it is the
// switch (a dead giant loses its outline). Holds no state beyond the look.
class Outline final : public Component {
public:
    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& c) { m_color = c; }
    // In pixels.
    float width() const { return m_width; }
    void SetWidth(float w) { m_width = w; }

    void Fields(FieldArchive& archive) override;

private:
    glm::vec4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_width = 2.0f;
};

}  // namespace engine
