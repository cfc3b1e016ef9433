#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/fx/RendererComponent.h"

namespace engine {

// A fading strip behind a moving object: while emitting, each LateUpdate adds the object's world
// position once it has moved at least `minVertexDistance` from the last point; points older than
// `time` seconds (game time) are dropped.
class TrailRenderer final : public RendererComponent {
public:
    struct Point {
        glm::vec3 position{0.0f};
        double bornAt = 0;
    };

    float time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    bool emitting() const { return m_emitting; }
    void SetEmitting(bool on) { m_emitting = on; }
    float minVertexDistance() const { return m_minVertexDistance; }
    void SetMinVertexDistance(float d) { m_minVertexDistance = d; }
    float startWidth() const { return m_startWidth; }
    float endWidth() const { return m_endWidth; }
    void SetStartWidth(float w) { m_startWidth = w; }
    void SetEndWidth(float w) { m_endWidth = w; }

    // Drops every point (a reused bullet must not draw a streak from its last flight).
    void Clear() { m_points.clear(); }
    const std::vector<Point>& points() const { return m_points; }
    int positionCount() const { return static_cast<int>(m_points.size()); }

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::vector<Point> m_points;
    float m_time = 5.0f;
    float m_minVertexDistance = 0.1f;
    float m_startWidth = 1.0f;
    float m_endWidth = 0.0f;
    bool m_emitting = true;
};

}  // namespace engine
