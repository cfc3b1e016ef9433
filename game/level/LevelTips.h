#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// The five-slot level indicator of the home screen: the group of five chapters that holds the current
// one, the chapters before it marked done and the current one marked.
class LevelTips : public CommonInheritTool {
public:
    static constexpr int kSlots = 5;

    std::array<engine::Ref<engine::Text>, kSlots> Tx_Levels;
    std::array<engine::Ref<engine::GameObject>, kSlots> EndLevels;
    std::array<engine::Ref<engine::GameObject>, kSlots> NowLevels;

    void Fields(engine::FieldArchive& archive) override;
    // Fills the slots from the children "level_0" .. "level_4": the text under "Text", the marks "end"
    // and "now".
    void LoadState() override;

    // Shows the slots for `chapter` (the current chapter before the first frame).
    void Show(int chapter);

protected:
    void Start() override;
};

}  // namespace game
