#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center` (both in the object's local frame).
class BoxCollider final : public Collider {
public:
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& c);
    const glm::vec3& size() const { return m_size; }
    // Negative sizes are taken as their absolute value.
    void SetSize(const glm::vec3& s);

    void Fields(FieldArchive& archive) override;

protected:
    void Describe(const glm::vec3& scale, Shape& out) const override;
    glm::vec3 LocalCenter() const override { return m_center; }

private:
    glm::vec3 m_center{0.0f};
    glm::vec3 m_size{1.0f};
};

}  // namespace engine
