#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/GameLayers.h"

namespace game {

// A giant's eye laser, driven by its animation events: readied at the eye, it follows it; while
// shooting it draws a beam to its attack point, marks where the beam meets something and strikes
// there every 0.5 s, breaking props and killing small humans and aircraft within f_Radius.
class BulletLaser : public CommonInheritTool {
public:
    static constexpr float kStrikeInterval = 0.5f;
    static constexpr int kPropLayer = GameLayers::Breakable;
    static constexpr int kHumanLayer = GameLayers::SmallHumans;

    engine::Ref<engine::Transform> tran_start;
    engine::Ref<engine::Transform> tran_end;
    engine::Ref<engine::Transform> tran_attackPos;
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::ParticleSystem> hitParticles;
    engine::Ref<engine::ParticleSystem> shotParticles;
    engine::LayerMask HitLayer = 0;
    float f_Radius = 5;
    float f_ExplosionForce = 50;

    void ReadyShot(engine::Transform* eye);
    void StartShot();
    void StopShot();
    void StopNow();
    bool IsShooting() const { return b_Shooting; }
    bool IsReady() const { return b_Ready; }

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Update() override;

private:
    void UpdateBeam();
    void DrawLine();
    void Strike();

    engine::Ref<engine::Transform> m_eye;
    bool b_Ready = false;
    bool b_Shooting = false;
    float shotTime = 0;
};

}  // namespace game
