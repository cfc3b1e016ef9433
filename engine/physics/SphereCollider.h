#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`. Under a non-uniform scale the largest axis scales the radius.
class SphereCollider final : public Collider {
public:
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return m_radius; }
    void SetRadius(float r);

    void Fields(FieldArchive& archive) override;

protected:
    void Describe(const glm::vec3& scale, Shape& out) const override;
    glm::vec3 LocalCenter() const override { return m_center; }

private:
    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
};

}  // namespace engine
