#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along a local axis (`direction`: 0 x, 1 y, 2 z); `height` is end to end,
// caps included, and never less than twice the radius.
class CapsuleCollider final : public Collider {
public:
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return m_radius; }
    void SetRadius(float r);
    float height() const { return m_height; }
    void SetHeight(float h);
    int direction() const { return m_direction; }
    // Values outside 0-2 are refused.
    void SetDirection(int axis);

    void Fields(FieldArchive& archive) override;

protected:
    void Describe(const glm::vec3& scale, Shape& out) const override;
    glm::vec3 LocalCenter() const override { return m_center; }

private:
    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace engine
