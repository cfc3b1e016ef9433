#pragma once

#include <string>

#include "engine/fx/TrailRenderer.h"
#include "game/enemies/BulletController.h"

namespace game {

// The predicted arrow of the throw weapons (arrows, spears): it flies by velocity without gravity,
// drawing its trail. At each body-part hit it leaves a stuck arrow ("bullet_arrow_vestigital") in the
// part it hit; it ends like the standard bullet, with its effect where it landed.
class BulletArrowF : public BulletController {
public:
    engine::Ref<engine::TrailRenderer> tr_Trail;

    void Shoot(const glm::vec3& v_Topoint) override;
    void DestroyBullet() override;
    void OnBullHit() override;

    void FixedUpdate() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void OnEnable() override;

private:
    glm::vec3 m_velocity{0.0f};
};

}  // namespace game
