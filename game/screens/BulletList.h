#pragma once

#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "game/data/BulletTemplate.h"
#include "game/data/CommonInheritTool.h"
#include "game/screens/BulletItem.h"

namespace game {

// One page of the armoury's ammunition: nine slots ("item_0" … "item_8") showing a run of the table.
// A click on a shown slot, and filling a page while nothing is selected yet, report a type through
// ED_OnSelect.
class BulletList : public CommonInheritTool {
public:
    static constexpr int kSlots = 9;

    std::vector<engine::Ref<BulletItem>> lis_Item;
    engine::ED_1Param<BulletTemplate::RowPtr> ED_OnSelect;

    // Shows `page` (at most nine rows; slots beyond it hold no type and are hidden), the frame on `selected`. Then
    // reports `selected` if the page holds it, and, while nothing is selected, the type in use if the
    // page holds that: the type in use is the selection a page starts with.
    void UpdateShow(const std::vector<BulletTemplate::RowPtr>& page, const BulletTemplate::RowPtr& selected);
    // Shows the page's rows again with the frame on `selected`, and reports `selected` if the page
    // holds it.
    void UpdateShow(const BulletTemplate::RowPtr& selected);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

private:
    void Report(const BulletTemplate::RowPtr& row);
};

}  // namespace game
