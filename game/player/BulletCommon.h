#pragma once

#include <string>

#include "engine/fx/SkinnedMeshRenderer.h"
#include "game/enemies/BulletController.h"

namespace game {

class PropGiantsBody;

// The standard predicted bullet of the scope weapons: it flies straight along its direction with its
// model spinning, and shot resolution ends it at the hit (DestroyBullet shows the hit effect where it
// landed). A fused bullet is stopped at its arrival instead (StopAndCharge): it sticks to what it hit,
// swells, glows and, when its fuse is longer than kChargeLead, explodes on its own kChargeLead before
// the fuse ends, applying itself to the body part it stuck in (or the first one in reach) and
// breaking the props around it. After DestroyBullet the object is hidden and removed kRemoveAfter later.
class BulletCommon : public BulletController {
public:
    static constexpr float kChargeLead = 0.5f;
    static constexpr float kSwellTime = 1.0f;
    static constexpr float kDelayBombEffectTime = 2.0f;
    static constexpr const char* kChargeTimerId = "StopAndCharge";
    static constexpr const char* kGlowEffect = "Effect_Glow";
    static constexpr const char* kDelayBombEffect = "Effect_DelayBomb";

    glm::vec3 v3_Topoint{0.0f};
    // The spinning model.
    engine::Ref<engine::Transform> tran_an;
    // A model with a swelling blend shape (index 0), or none.
    engine::Ref<engine::SkinnedMeshRenderer> srenderer;
    float f_Radius = 3;
    bool b_Angles = true;

    void Shoot(const glm::vec3& v_Topoint) override;
    void DestroyBullet() override;
    void StopAndCharge() override;

    bool Charging() const { return m_charging; }

    void FixedUpdate() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void OnEnable() override;

private:
    void FuseExplosion();
    // The stored hit and the collided body part get this bullet's hit; true when it was a body part.
    bool ApplyTo(PropGiantsBody* part);
    bool m_charging = false;
    engine::Ref<engine::GameObject> m_glow;
};

}  // namespace game
