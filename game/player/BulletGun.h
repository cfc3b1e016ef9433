#pragma once

#include "engine/fx/TrailRenderer.h"
#include "game/player/FpsBulletController.h"

namespace game {

// The first-person round: flies straight at f_Speed with its tracer, hits what it touches and goes
// back to the pool.
class BulletGun : public FpsBulletController {
public:
    engine::Ref<engine::TrailRenderer> tr_Trail;

    void Fire(const glm::vec3& v_Topoint) override;
    void DoDestroy() override;
    void Fields(engine::FieldArchive& archive) override;
};

}  // namespace game
