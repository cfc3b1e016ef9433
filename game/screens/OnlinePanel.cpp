/*
 * Shows the timed gifts as a scrolling list and keeps its order current while gifts are claimed.
 * SortTemp builds the row order, the scroll list asks InstantiateItem for cells and has
 * UpdateItemInfo fill them, and mDic_Item links the two by cell index. A claim in a cell comes
 * back through ED_DoUpdateList to UpdateItem, which sorts again and refreshes the list. Closing
 * runs OnClosing, which reaches the callback given to Open.
 */
#include "game/screens/OnlinePanel.h"

#include <deque>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/screens/ScreenUtils.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(OnlinePanel);

void OnlinePanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("ScrollRect_Weapon", ScrollRect_Weapon);
    archive.Field("btn_Close", btn_Close);
    archive.Field("btn_Close2", btn_Close2);
    archive.Field("Item", Item);
}

void OnlinePanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(ScrollRect_Weapon, root, "ScrollRect_Weapon");
    ScreenUtils::Bind(btn_Close, root, "btn_Close");
    ScreenUtils::Bind(btn_Close2, root, "btn_Close2");
    ScreenUtils::BindObject(Item, root, "Item");
}

bool OnlinePanel::Open(std::function<void()> closed) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    engine::ED_1Param<OnlinePanel*> setUp;
    // An empty std::function is left out here, because calling one would throw when ED_OnClose is
    // raised.
    setUp.Add([closed](OnlinePanel* panel) {
        if (closed) panel->ED_OnClose.Add(closed);
    });
    return ui->Open<OnlinePanel>(kTemplate, UIManager::Canvas(), setUp, UIManager::OpenType::FadeIn) != nullptr;
}

void OnlinePanel::SuperOnAwake() {
    if (btn_Close) btn_Close->onClick.Add(this, &OnlinePanel::OnClickClose);
    if (btn_Close2) btn_Close2->onClick.Add(this, &OnlinePanel::OnClickClose);
    if (Item) Item->SetActive(false);
}

void OnlinePanel::SuperOnStart() {
    SortTemp();
    if (!ScrollRect_Weapon) return;
    // Subscribed before the list is built, so a fill raised during the build already reaches
    // UpdateItemInfo.
    ScrollRect_Weapon->ED_UpdateItem.Add(this, &OnlinePanel::UpdateItemInfo);
    engine::Ref<OnlinePanel> self(this);
    ScrollRect_Weapon->ListViewTranCount(static_cast<int>(lis_OnlineTemplate.size()),
                                         [self](int cell, int data) -> engine::GameObject* {
                                             return self ? self->InstantiateItem(cell, data) : nullptr;
                                         });
}

void OnlinePanel::SortTemp() {
    std::deque<OnlineTemplate::RowPtr> order;
    const auto rows = OnlineTemplate::Lis();
    // Walking the table backwards and pushing unclaimed rows to the front restores their table
    // order, while claimed rows go to the back in reverse. With rows A, B, C, D and B, D claimed,
    // the deque grows as D, then C D, then C D B, then A C D B.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (Archives::IsHaveArchive(ArchivesType::Online, (*it)->key))
            order.push_back(*it);
        else
            order.push_front(*it);
    }
    lis_OnlineTemplate.assign(order.begin(), order.end());
}

engine::GameObject* OnlinePanel::InstantiateItem(int cellIndex, int /*dataIndex*/) {
    if (!Item || !ScrollRect_Weapon) return nullptr;
    engine::GameObject* go = gameObject()->world().Instantiate(*Item, ScrollRect_Weapon->transform());
    if (!go) return nullptr;
    go->SetName("Item");
    OnlineItem* row = go->GetComponent<OnlineItem>();
    // A cell without an OnlineItem is still handed to the list, but it gets no mDic_Item entry, so
    // UpdateItemInfo skips it.
    if (!row) return go;
    row->ED_DoUpdateList.Add(this, &OnlinePanel::UpdateItem);
    mDic_Item[cellIndex] = row;
    return go;
}

void OnlinePanel::UpdateItemInfo(int cellIndex, int dataIndex) {
    auto found = mDic_Item.find(cellIndex);
    if (found == mDic_Item.end() || !found->second) return;
    if (dataIndex < 0 || dataIndex >= static_cast<int>(lis_OnlineTemplate.size())) return;
    found->second->LoadTemp(lis_OnlineTemplate[static_cast<std::size_t>(dataIndex)]);
}

void OnlinePanel::UpdateItem() {
    SortTemp();
    if (ScrollRect_Weapon) ScrollRect_Weapon->RefreshAll();
}

void OnlinePanel::OnClosing() {
    ED_OnClose.Invoke();
}

}  // namespace game
