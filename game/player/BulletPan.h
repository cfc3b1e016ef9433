#pragma once

#include <string>

#include "game/enemies/BulletController.h"

namespace game {

// A thrown, tumbling predicted projectile (a pan, a tomahawk): it pops up from nothing to twice its
// size as it leaves, flies straight, and either rolls endlessly (b_Angles) or flips over once
// (b_OneAngle). It has no fuse; it ends like the standard bullet, with its effect where it landed.
class BulletPan : public BulletController {
public:
    static constexpr float kGrowTime = 0.1f;
    static constexpr float kGrownScale = 2.0f;

    engine::Ref<engine::Transform> tran_an;
    bool b_Angles = true;
    bool b_OneAngle = false;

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
