#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/fx/RendererComponent.h"

namespace engine {

// A strip through a list of points, in world space or in this object's space, whose width and colour
// run from the start values to the end values along it.
class LineRenderer final : public RendererComponent {
public:
    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // Growing adds points at the origin; negative counts give none.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (logged) / yield the origin.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    const std::vector<glm::vec3>& positions() const { return m_positions; }
    void SetPositions(std::vector<glm::vec3> positions) { m_positions = std::move(positions); }

    bool useWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool on) { m_useWorldSpace = on; }
    bool loop() const { return m_loop; }
    void SetLoop(bool on) { m_loop = on; }

    float startWidth() const { return m_startWidth; }
    float endWidth() const { return m_endWidth; }
    void SetStartWidth(float w) { m_startWidth = w; }
    void SetEndWidth(float w) { m_endWidth = w; }
    void SetWidth(float w) { m_startWidth = m_endWidth = w; }
    float widthMultiplier() const { return m_widthMultiplier; }
    void SetWidthMultiplier(float m) { m_widthMultiplier = m; }
    // The drawn width at a fraction t in [0, 1] of the line.
    float WidthAt(float t) const;

    const glm::vec4& startColor() const { return m_startColor; }
    const glm::vec4& endColor() const { return m_endColor; }
    void SetStartColor(const glm::vec4& c) { m_startColor = c; }
    void SetEndColor(const glm::vec4& c) { m_endColor = c; }

    // The points in world space, whichever space they are kept in.
    std::vector<glm::vec3> WorldPositions() const;

    void Fields(FieldArchive& archive) override;

private:
    std::vector<glm::vec3> m_positions{glm::vec3(0.0f), glm::vec3(0, 0, 1)};
    bool m_useWorldSpace = true;
    bool m_loop = false;
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    float m_widthMultiplier = 1.0f;
    glm::vec4 m_startColor{1.0f};
    glm::vec4 m_endColor{1.0f};
};

}  // namespace engine
