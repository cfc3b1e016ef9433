#pragma once

#include "engine/fx/TrailRenderer.h"
#include "game/player/FpsBulletController.h"

namespace game {

// The first-person arrow: it grows as it leaves, falls under gravity after kGravityDelay, always
// points along its flight, and sticks where it lands, leaving a stuck arrow ("bullet_arrow_vestigital")
// in what it hit. An arrow that is done stays where it stopped for kRemoveAfter, then goes back to the
// pool, so spent arrows do not pile up.
class BulletArrow : public FpsBulletController {
public:
    static constexpr float kGrowTime = 0.5f;
    static constexpr float kGrownScale = 5.0f;
    static constexpr float kGravityDelay = 0.2f;
    static constexpr float kRemoveAfter = 10.0f;
    static constexpr const char* kStuckArrow = "bullet_arrow_vestigital";

    engine::Ref<engine::TrailRenderer> tr_Trail;

    void Fire(const glm::vec3& v_Topoint) override;
    void CollisionEnter(engine::GameObject* other, const glm::vec3& pos) override;
    void DoDestroy() override;

    void FixedUpdate() override;
    void Fields(engine::FieldArchive& archive) override;

private:
    void Stop();
    bool m_flying = false;
};

}  // namespace game
