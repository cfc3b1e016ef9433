#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"

namespace game {

// One plane of the air strike: it flies its path over its target, optionally carrying the strike
// camera, and fires rockets at the target between the path distances f_Dshot and f_Dend.
class AIPlane : public engine::Component {
public:
    static constexpr float kShotInterval = 0.08f;
    static constexpr const char* kRocket = "bullet_planel";
    static constexpr int kRocketDamage = 99;

    engine::Ref<engine::Transform> tran_BulletMuzzle;
    engine::Ref<engine::Transform> tran_RocketMuzzleR;
    engine::Ref<engine::Transform> tran_RocketMuzzleL;
    engine::Ref<engine::CameraPath> path;
    engine::Ref<engine::PathCart> dolly;
    engine::Ref<engine::GameObject> go_model;
    engine::Ref<engine::GameObject> go_Camera;
    engine::Ref<engine::GameObject> go_MainCamera;
    float f_Dshot = 0;
    float f_Dlook = 0;
    float f_Dend = 0;
    engine::ED_Void ED_End;
    engine::Ref<engine::Transform> tran_ShotTagert;
    bool b_StartShot = false;
    bool b_LookAt = false;
    bool b_Finish = true;
    bool b_NeedLooak = true;
    float f_shotTime = 0;
    bool b_left = true;

    // Shows the model and puts the plane's root at the target.
    void SetTarget(engine::Transform* target);
    void Attack(bool lookat);
    // Takes the strike camera from the main camera's place to its seat behind the plane.
    void CameraMove(engine::ED_Void callback);
    void DoShoting(engine::Transform* muzzle);

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Update() override;

private:
    void Finish();
    bool m_cameraLeft = false;
};

}  // namespace game
