#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "game/data/CommonInheritTool.h"

namespace game {

class BulletLaser;

// The animation-event receiver of a flying giant: its clips call Getdown, GetUp, ReadyLaser, DoLaser,
// EndShot and AttackComplete directly; DoAttackAction hands it the callback of the attack under way.
class AnimatorCallBack : public CommonInheritTool {
public:
    engine::Ref<BulletLaser> sBulletLaser;
    engine::Ref<engine::ParticleSystem> hitEffect;
    engine::Ref<engine::Transform> tran_Eye;
    bool b_CanAttack = true;
    engine::Ref<engine::Transform> tran_Laser;
    bool b_falldown = false;

    void DoAttackAction(engine::ED_Void callback);
    void Getdown();
    void GetUp();
    void ReadyLaser();
    void DoLaser();
    void EndShot();
    void AttackComplete();

    bool OnMessage(std::string_view function, std::string_view argument) override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;

private:
    engine::ED_Void OnAttackComplete;
};

}  // namespace game
