#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/MapTemplate.h"
#include "game/level/MapNode.h"

namespace game {

// The route between levels: a row of map nodes for the levels around the current one, and a walker
// that goes from the node of the level just won to the next one after a win (new-level group C).
// Built anew with every game scene (LoadMap), hidden until StartMove, which runs once and always ends
// by calling its continuation.
class MapNodeController : public CommonInheritTool {
public:
    static constexpr int kMaxNodes = 7;
    static constexpr int kMinWalkNodes = 6;
    static constexpr const char* kRunBool = "b_run";
    static constexpr float kCutFade = 0.3f;
    static constexpr float kFinishDelay = 0.5f;
    static constexpr float kWaitAfterBox = 2.0f;
    static constexpr float kWaitPlain = 1.5f;
    static constexpr float kWalkTime = 4.0f;
    static constexpr float kArrivalPause = 0.3f;

    // --- set in the editor
    engine::Ref<engine::Animator> an_ch;
    engine::Ref<MapNode> mapNode;
    engine::Ref<engine::Transform> tran_LookAt;
    engine::Ref<engine::CanvasGroup> mCutScreen;

    // --- set at run time
    std::vector<MapTemplate::RowPtr> lis_Path;
    std::vector<engine::Ref<MapNode>> lis_MapNodes;

    void Fields(engine::FieldArchive& archive) override;

    // Builds the route for the current chapter and scene style.
    void LoadMap();
    // Plays the route step after a win (the chapter already advanced) and calls `restGame` when done.
    void StartMove(std::function<void()> restGame);

    // The level rows of the route for chapter `c` under the current scene-style signs, in route order;
    // keys without a row are skipped.
    std::vector<MapTemplate::RowPtr> BuildPath(int c) const;

protected:
    void LateUpdate() override;

private:
    MapNode* NodeAt(std::size_t index) const;
    void CutScreen(std::function<void()> done);
    bool m_moving = false;
};

}  // namespace game
