#pragma once

#include "game/enemies/BulletController.h"

namespace game {

// The lightest predicted projectile (a beam, a bolt): it flies straight and, when the shot ends it,
// simply goes back to the pool, with no effect of its own.
class BulletXOne : public BulletController {
public:
    engine::Ref<engine::Transform> tran_an;

    void Shoot(const glm::vec3& v_Topoint) override;
    void DestroyBullet() override;

    void FixedUpdate() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void OnEnable() override;

private:
    glm::vec3 m_direction{0.0f};
};

}  // namespace game
