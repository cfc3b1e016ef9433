#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/fx/MeshRenderer.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// One node of the route between levels: a base, the node's normal and finished models (or a giant
// standing on it) and perhaps a treasure box that pays gold when the walk finishes the node.
class MapNode : public CommonInheritTool {
public:
    static constexpr const char* kNormalSuffix = "_nomal";
    static constexpr const char* kFinishSuffix = "_finish";
    static constexpr const char* kTreasureBox = "Treasurechest";
    static constexpr const char* kOpenTrigger = "t_open";
    static constexpr const char* kGoldOrigin = "MapNode";
    static constexpr int kFlightCoins = 100;
    static constexpr float kFlightDelay = 0.4f;

    // --- set in the editor
    engine::Ref<engine::Transform> tran_MovePos;
    engine::Ref<engine::Transform> tran_NextNode;
    engine::Ref<engine::Transform> tran_TreasureBox;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    glm::vec4 color_Finish{0.55f, 0.55f, 0.55f, 1.0f};

    // --- set at run time
    engine::Ref<engine::GameObject> go_Nomal;
    engine::Ref<engine::GameObject> go_Finish;
    // A character standing on the node (the node template's fallback model).
    engine::Ref<engine::Component> characterController;
    engine::Ref<engine::Animator> ps_TreasureBox;
    int i_Gold = 0;

    void Fields(engine::FieldArchive& archive) override;

    // Makes nodePrefab + "_nomal" under the node; without that template, nodePrefab itself at
    // tran_MovePos, whose character stands on the node. Nothing for an empty name.
    void SetModel(const std::string& nodePrefab);
    // Makes nodePrefab + "_finish" under the node, hidden. Nothing for an empty name.
    void LoadFinishModel(const std::string& nodePrefab);
    // Puts a treasure box holding `gold` under tran_TreasureBox. The height is not used.
    void LoadTreasureBox(float hight, int gold);
    // Marks the node finished: opens the box (paying its gold through the gold flight), colours the
    // base, kills the standing character or swaps the models. Returns whether there was a box.
    bool DoFinish();
};

}  // namespace game
