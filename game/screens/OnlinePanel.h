#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/data/OnlineTemplate.h"
#include "game/screens/OnlineItem.h"
#include "game/ui/ListScrollRect.h"
#include "game/ui/ClosablePanel.h"

namespace game {

// The list of the day's timed gifts ("UI/Prefabs/OnlinePanel", under "UICanva/Canvas"): gifts still to
// claim first in table order, then the claimed ones. ED_OnClose is raised when the list closes.
class OnlinePanel : public ClosablePanel {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/OnlinePanel";

    engine::Ref<ListScrollRect> ScrollRect_Weapon;
    engine::Ref<engine::Button> btn_Close;
    engine::Ref<engine::Button> btn_Close2;
    engine::ED_Void ED_OnClose;
    engine::Ref<engine::GameObject> Item;
    std::vector<OnlineTemplate::RowPtr> lis_OnlineTemplate;
    std::map<int, engine::Ref<OnlineItem>> mDic_Item;

    // Opens the gift list with `closed` raised when it closes; false when it cannot be made.
    static bool Open(std::function<void()> closed);

    void SortTemp();
    engine::GameObject* InstantiateItem(int cellIndex, int dataIndex);
    void UpdateItemInfo(int cellIndex, int dataIndex);
    void UpdateItem();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

    // Raises ED_OnClose; the list fades out.
    void OnClosing() override;
};

}  // namespace game
