/*
 * Finds the current world's settings, computes linear fog and keeps the quality level in range.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

RenderSettings::RenderSettings(World& /*world*/) {}

RenderSettings& RenderSettings::Get() {
    return World::Current().Service<RenderSettings>();
}

float RenderSettings::FogFactor(float distance) const {
    if (!m_fog) return 0.0f;
    // An empty or reversed range becomes a step, avoiding a division by zero. With 0 to 300,
    // distance 75 gives 0.25.
    if (m_fogEnd <= m_fogStart) return distance >= m_fogEnd ? 1.0f : 0.0f;
    return std::clamp((distance - m_fogStart) / (m_fogEnd - m_fogStart), 0.0f, 1.0f);
}

void RenderSettings::SetQualityLevel(int level) {
    m_qualityLevel = std::clamp(level, 0, kQualityLevels - 1);
}

}  // namespace engine
