#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// One waypoint of a giant ape's or siren's route: how the character gets there, what it plays there and
// where it faces. The owner reads the waypoints in `i_Index` order.
class SignPointAction : public CommonInheritTool {
public:
    enum class SignPointType {
        Walk = 0,
        Run = 1,
        JumpTower = 2,
        JumpToPoint = 3,
        SuddenAttack = 4,
        Attack = 5,
        RandomIdle = 6,
    };
    enum class AnimatorAction { None = 0, Roar = 1, Angry = 2 };

    static constexpr const char* kDirectionName = "direction";
    static constexpr float kDirectionDistance = 3;

    int i_Index = 0;
    SignPointType en_SignPointType = SignPointType::Walk;
    AnimatorAction en_AnimatorAction = AnimatorAction::None;
    float f_MoveSpeed = 0.6f;
    float f_IdleTime = 1;
    // The facing point: the child "direction", 3 units along the waypoint's local x axis.
    engine::Ref<engine::Transform> tran_LookAt;
    bool b_Skip = false;
    // Small humans involved at the waypoint (their component is found on the referenced objects).
    std::vector<engine::Ref<engine::Component>> lis_SmallHumanController;

    void Fields(engine::FieldArchive& archive) override;
    // Takes the child "direction" as the facing point, making it (3 units along local x) when missing.
    void LoadState() override;
};

}  // namespace game
