/*
 * Maintains the trail's points once a frame: expired ones go first, then the current position may
 * be appended. Enabling starts from an empty list.
 */
#include "engine/fx/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(TrailRenderer);

void TrailRenderer::OnEnable() {
    m_points.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::Get().time();
    const double oldest = now - m_time;
    m_points.erase(
        std::remove_if(m_points.begin(), m_points.end(), [&](const Point& p) { return p.bornAt < oldest; }),
        m_points.end());
    // Expiry has already run, so a trail that stops emitting still shrinks away.
    if (!m_emitting) return;
    const glm::vec3 here = transform()->position();
    // The empty test comes first because back() needs a point. With a minimum of 0.1, standing
    // 0.06 from the last point adds nothing and 0.12 does.
    if (m_points.empty() || glm::length(here - m_points.back().position) >= m_minVertexDistance)
        m_points.push_back({here, now});
}

void TrailRenderer::Fields(FieldArchive& a) {
    RendererComponent::Fields(a);
    a.Field("time", m_time);
    a.Field("emitting", m_emitting);
    a.Field("minVertexDistance", m_minVertexDistance);
    a.Field("startWidth", m_startWidth);
    a.Field("endWidth", m_endWidth);
}

}  // namespace engine
