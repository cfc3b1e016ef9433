#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// A row of pips: `MaxValue` pips made from `go_Model` (each with an image child "sp_icon"), the first
// `Value` of them lit. Writing Value or MaxValue directly is picked up in the next frame.
class SliderItem : public CommonInheritTool {
public:
    engine::Ref<engine::Image> FillRect;  // the last lit pip
    engine::Ref<engine::GameObject> go_Model;
    int Value = 1;
    int MaxValue = 1;
    int now_value = 0;
    std::vector<engine::Ref<engine::Image>> lis_FillRect;

    // Makes pips until there are `max`, then shows the value again.
    void LoadMaxValue(int max);
    // Value = min(value, MaxValue); pip i is lit when i < Value.
    void LoadValue(int value);

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
