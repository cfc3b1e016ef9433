#pragma once

#include <functional>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// A row of generated, exclusive toggles (page dots). Each toggle object is named with its decimal
// index; turning one on raises ED_OnChangeToggle with the index of every toggle of the group that is on.
class UGUIToggleGroup : public CommonInheritTool {
public:
    using InstantiateItem = std::function<engine::GameObject*(int index)>;

    std::vector<engine::Ref<engine::Toggle>> lis_Item;
    InstantiateItem mFun_InstantiateItem;
    int i_ToggleCount = 0;
    engine::Ref<engine::ToggleGroup> sToggleGroup;
    engine::ED_Void_I ED_OnChangeToggle;

    // Replaces the toggles by `count` new ones made with `fun`, then turns toggle `num` on.
    void SetToggleCount(int count, int num, InstantiateItem fun);
    // All off, then toggle `num` on (when it exists).
    void ActiveToggle(int num);

    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

protected:
    void Awake() override;

private:
    void OnToggleChanged(bool isOn);
};

}  // namespace game
