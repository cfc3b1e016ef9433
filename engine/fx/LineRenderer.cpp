/*
 * Keeps a line's points in one list and answers questions about them: a point by index, the width
 * along the line, and the points in world space. The world-space flag is read when WorldPositions
 * is asked, so flipping it gives the stored points a new meaning and converts nothing.
 */
#include "engine/fx/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(LineRenderer);

void LineRenderer::SetPositionCount(int count) {
    m_positions.resize(static_cast<std::size_t>(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: position index " + std::to_string(index) + " is outside the " +
                   std::to_string(positionCount()) + " points");
        return;
    }
    m_positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return m_positions[static_cast<std::size_t>(index)];
}

// With widths 1 and 3 and a multiplier of 2, t = 0.5 gives (1 + 2 * 0.5) * 2 = 4; a t past either
// end gives that end's width.
float LineRenderer::WidthAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return (m_startWidth + (m_endWidth - m_startWidth) * t) * m_widthMultiplier;
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // Without a transform, local points come back unconverted.
    if (m_useWorldSpace || !transform()) return m_positions;
    std::vector<glm::vec3> out;
    out.reserve(m_positions.size());
    for (const auto& p : m_positions)
        out.push_back(transform()->TransformPoint(p));
    return out;
}

void LineRenderer::Fields(FieldArchive& a) {
    RendererComponent::Fields(a);
    a.Field("positions", m_positions);
    a.Field("useWorldSpace", m_useWorldSpace);
    a.Field("loop", m_loop);
    a.Field("startWidth", m_startWidth);
    a.Field("endWidth", m_endWidth);
    a.Field("widthMultiplier", m_widthMultiplier);
    a.Field("startColor", m_startColor);
    a.Field("endColor", m_endColor);
}

}  // namespace engine
