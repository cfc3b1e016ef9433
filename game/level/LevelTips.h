#pragma once

#include <vector>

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

    // One entry a slot; a stored list shorter than kSlots leaves the missing slots blank. They are
    // member lists because a template's references are bound into these very elements after its
    // fields are read.
    std::vector<engine::Ref<engine::Text>> Tx_Levels = std::vector<engine::Ref<engine::Text>>(kSlots);
    std::vector<engine::Ref<engine::GameObject>> EndLevels = std::vector<engine::Ref<engine::GameObject>>(kSlots);
    std::vector<engine::Ref<engine::GameObject>> NowLevels = std::vector<engine::Ref<engine::GameObject>>(kSlots);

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
