#pragma once

#include "game/level/LevelCast.h"

namespace game {

// The level's view of the four enemy kinds and the small humans (LevelCast) over this subsystem's
// classes; the program's wiring installs it into every world.
class EnemyLevelCast final : public LevelCast {
public:
    Kind EnemyKind(const engine::Component& c) const override;
    bool IsSmallHuman(const engine::Component& c) const override;

    void StartMove(engine::Component& enemy) override;
    void SetStart(engine::Component& enemy, bool on) override;
    bool IsDie(const engine::Component& enemy) const override;
    void SetMove(engine::Component& enemy, bool on) override;
    engine::Animator* EnemyAnimator(engine::Component& enemy) override;
    void DoAttack(engine::Component& enemy, engine::Transform* target) override;
    void DoDie(engine::Component& enemy, const glm::vec3& at) override;
    void AddOnDie(engine::Component& enemy, const void* owner, std::function<void()> callback) override;
    void AddActionComplete(engine::Component& enemy, const void* owner, std::function<void()> callback) override;

    void LookSmallHuman(engine::Component& human) override;
    void LookGiants(engine::Component& human) override;
    void EndMovieView(engine::Component& human) override;
    // The small humans have no step of their own when the intro's action starts.
    void ReadyComplete(engine::Component& human) override;
    void HumanDoDie(engine::Component& human) override;
    bool HumanCanDie(const engine::Component& human) const override;
    bool HumanIsDie(const engine::Component& human) const override;
    engine::Animator* HumanAnimator(engine::Component& human) override;
    engine::PathCart* HumanCart(engine::Component& human) override;
    float HumanMaxSpeed(const engine::Component& human) const override;
};

}  // namespace game
