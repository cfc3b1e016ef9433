#pragma once

#include "engine/fx/TrailRenderer.h"
#include "game/player/FpsBulletController.h"

namespace game {

// The first-person explosive round: it lights up and grows as it leaves, breaks the props it touches,
// and explodes on a body part or a breakable prop, blowing apart props and body parts around it. The
// ground and other objects it flies on past (it is removed by its lifetime).
class BulletGunBomb : public FpsBulletController {
public:
    static constexpr float kFlameDelay = 0.3f;
    static constexpr float kExplosionDelay = 0.01f;

    float f_Radius = 3;
    float f_BombForce = 10;
    engine::Ref<engine::GameObject> Effect;
    engine::Ref<engine::TrailRenderer> tr_Trail;
    bool b_Bomb = false;

    void Fire(const glm::vec3& v_Topoint) override;
    void CollisionEnter(engine::GameObject* other, const glm::vec3& pos) override;
    void DoDestroy() override;
    // Shot or set off: explodes at once, without the area effects.
    void DoBomm();

    void Fields(engine::FieldArchive& archive) override;

private:
    bool m_done = false;
};

}  // namespace game
