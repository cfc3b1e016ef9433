/*
 * Runs the armoury's ammunition page: a scrolling list of pages, a turning model of the chosen
 * type, and the button that fits its state. Awake cuts the table into pages and builds the cells;
 * Start then settles the first selection. Clicks and page fills arrive from BulletList in
 * OnSelect, which stores Select_Temp and redraws list, model and buttons from it. Redrawing the
 * list reports the selection again, so OnSelect ignores a type that is already selected unless
 * told to update.
 */
#include "game/screens/BulletPanel.h"

#include <string>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameManager.h"
#include "game/platform/AdManager.h"
#include "game/screens/BulletShop.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

COLOSSUS_COMPONENT(BulletPanel);

namespace {
// Seconds to wait before scrolling to a page.
constexpr float kScrollDelay = 0.2f;
// Seconds handed to BulletShop::Turn for the model's rotation.
constexpr float kTurnSeconds = 5.0f;
// Archive label of ammunition the page grants.
constexpr const char* kFrom = "null";

void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}
}  // namespace

void BulletPanel::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("tx_name", tx_name);
    archive.Field("tran_model_point", tran_model_point);
    archive.Field("sItem", sItem);
    archive.Field("btn_ok", btn_ok);
    archive.Field("btn_useing", btn_useing);
    archive.Field("btn_ads", btn_ads);
    archive.Field("tg_Bullet", tg_Bullet);
    archive.Field("go_Toggle_Bullet", go_Toggle_Bullet);
    archive.Field("go_SignInTips", go_SignInTips);
    archive.Field("ScrollRect_Bullet", ScrollRect_Bullet);
}

void BulletPanel::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(tx_name, root, "tx_name");
    // A model point that is already set is kept; the child is searched for only when there is
    // none.
    if (!tran_model_point)
        if (engine::GameObject* point = ScreenUtils::ChildObject(root, "tran_model_point"))
            tran_model_point = point->transform();
    ScreenUtils::Bind(sItem, root, "sItem");
    ScreenUtils::Bind(btn_ok, root, "btn_ok");
    ScreenUtils::Bind(btn_useing, root, "btn_useing");
    ScreenUtils::Bind(btn_ads, root, "btn_ads");
    ScreenUtils::Bind(tg_Bullet, root, "tg_Bullet");
    ScreenUtils::BindObject(go_Toggle_Bullet, root, "go_Toggle_Bullet");
    ScreenUtils::BindObject(go_SignInTips, root, "go_SignInTips");
    ScreenUtils::Bind(ScrollRect_Bullet, root, "ScrollRect_Bullet");
}

// Starts a new page at each multiple of kPageSize and keeps the table's order. With a page size of
// 9, 20 rows give pages of 9, 9 and 2; an empty table gives no pages. The size must not exceed
// BulletList::kSlots, as rows beyond that have no slot.
std::vector<std::vector<BulletTemplate::RowPtr>> BulletPanel::Pages(const std::vector<BulletTemplate::RowPtr>& rows) {
    std::vector<std::vector<BulletTemplate::RowPtr>> pages;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % kPageSize == 0) pages.emplace_back();
        pages.back().push_back(rows[i]);
    }
    return pages;
}

// With a level above 0 and nothing in use, picks the first revealed type that is neither owned nor
// a sign-in type, or else the table's first row without scrolling. In the other case it picks the
// first sign-in type not yet owned. An empty result leaves the selection to the page fill, which
// reports the type in use.
BulletPanel::FirstChoice BulletPanel::ChooseFirst(const std::vector<BulletTemplate::RowPtr>& rows) {
    if (BulletShop::Level() > 0 && !BulletShop::AnyInUse()) {
        for (const BulletTemplate::RowPtr& row : rows)
            if (row && !BulletShop::Owns(row->key) && BulletShop::Revealed(*row) && !BulletShop::IsSignIn(*row))
                return {row, true};
        return {rows.empty() ? nullptr : rows.front(), false};
    }
    for (const BulletTemplate::RowPtr& row : rows)
        if (row && !BulletShop::Owns(row->key) && BulletShop::IsSignIn(*row)) return {row, true};
    return {};
}

void BulletPanel::Awake() {
    LoadState();
    lis_BulletList = Pages(GameManager::Inst().BulletTemp());
    // The templates for dots and pages are hidden here; their copies are switched on one by one as
    // they are made.
    if (go_Toggle_Bullet) go_Toggle_Bullet->SetActive(false);
    if (sItem) sItem->gameObject()->SetActive(false);
    if (go_SignInTips) go_SignInTips->SetActive(false);
    for (auto* b : {&btn_ok, &btn_useing, &btn_ads}) Show(*b, false);

    const int pages = static_cast<int>(lis_BulletList.size());
    if (tg_Bullet) tg_Bullet->SetToggleCount(pages, 0, [this](int i) { return InstantiateBulletToggle(i); });
    if (ScrollRect_Bullet) {
        // Hooked up before the list view is built below, since new cells get their rows through
        // UpdateBulletItemInfo.
        ScrollRect_Bullet->ED_UpdateItem.Remove(this, &BulletPanel::UpdateBulletItemInfo);
        ScrollRect_Bullet->ED_UpdateItem.Add(this, &BulletPanel::UpdateBulletItemInfo);
        ScrollRect_Bullet->ED_CenterItem.Remove(this, &BulletPanel::CenterItem);
        ScrollRect_Bullet->ED_CenterItem.Add(this, &BulletPanel::CenterItem);
        if (pages > 0)
            ScrollRect_Bullet->ListViewTranCount(pages, [this](int cell, int data) {
                return InstantiateBulletItem(cell, data);
            });
    }
    if (btn_ok) btn_ok->onClick.Add(this, &BulletPanel::OnClickOk);
    if (btn_useing) btn_useing->onClick.Add(this, &BulletPanel::OnClickUseing);
    if (btn_ads) btn_ads->onClick.Add(this, &BulletPanel::OnClickAds);
    // Filling the pages may already have selected the type in use. Remembering that lets Start
    // tell it from a choice the opener made.
    m_ownChoice = Select_Temp;
}

void BulletPanel::Start() {
    const std::vector<BulletTemplate::RowPtr>& rows = GameManager::Inst().BulletTemp();
    // A choice made after set-up is the opener's.
    if (Select_Temp && !BulletShop::Same(Select_Temp, m_ownChoice)) {
        const BulletTemplate::RowPtr preset = Select_Temp;
        // The type is already in Select_Temp, so without the update flag OnSelect would return
        // before drawing model and buttons.
        OnSelect(preset, true);
        ScrollToPageOf(preset);
        return;
    }
    const FirstChoice first = ChooseFirst(rows);
    if (!first.row) return;
    // Does nothing if the page fill has already selected this type; the scroll below still
    // happens.
    OnSelect(first.row);
    if (first.scroll) ScrollToPageOf(first.row);
}

// Ends the tweens tagged with the model point and takes the panel's handlers off the scroll view
// and the pages, as these call into the panel.
void BulletPanel::OnDestroy() {
    if (tran_model_point) engine::Tweens::Kill(engine::TweenId(tran_model_point.Get()));
    if (ScrollRect_Bullet) {
        ScrollRect_Bullet->ED_UpdateItem.RemoveAll(this);
        ScrollRect_Bullet->ED_CenterItem.RemoveAll(this);
    }
    for (auto& [cell, page] : mDic_BulletList)
        if (page) page->ED_OnSelect.RemoveAll(this);
}

void BulletPanel::ScrollToPageOf(const BulletTemplate::RowPtr& row) {
    const std::vector<BulletTemplate::RowPtr>& rows = GameManager::Inst().BulletTemp();
    int index = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (BulletShop::Same(rows[i], row)) {
            index = static_cast<int>(i);
            break;
        }
    // A type the table does not hold has no page to go to.
    if (index < 0) return;
    // Whole division gives the page: with a page size of 9, row 13 is on page 1. The scroll view
    // takes the page number negated, here -1.
    const int page = index / kPageSize;
    // The panel may be destroyed during the delay, so the call checks both it and the scroll view.
    engine::Ref<BulletPanel> self(this);
    engine::Tweens::DelayedCall(kScrollDelay, [self, page] {
        if (self && self->ScrollRect_Bullet) self->ScrollRect_Bullet->SetTargetPos(-page);
    }).SetTarget(this);
}

engine::GameObject* BulletPanel::InstantiateBulletItem(int modelIndex, int dataIndex) {
    (void)dataIndex;  // the scroll view fills the new cell through UpdateBulletItemInfo
    if (!sItem || !ScrollRect_Bullet) return nullptr;
    engine::GameObject* cell = engine::World::Current().Instantiate(*sItem->gameObject(), ScrollRect_Bullet->transform());
    cell->SetName("BulletList_" + std::to_string(modelIndex));
    // The copy is made from a hidden template and has to be switched on.
    cell->SetActive(true);
    BulletList* page = cell->GetComponent<BulletList>();
    if (page) {
        page->ED_OnSelect.RemoveAll(this);
        page->ED_OnSelect.Add(engine::DelegateKey(this), [this](BulletTemplate::RowPtr row) { OnSelect(std::move(row)); });
    }
    // UpdateBulletItemInfo finds the page through this entry, so it must exist before the cell is
    // filled. A cell without a BulletList is stored as null and skipped there.
    mDic_BulletList[modelIndex] = page;
    return cell;
}

engine::GameObject* BulletPanel::InstantiateBulletToggle(int index) {
    if (!go_Toggle_Bullet || !tg_Bullet) return nullptr;
    engine::GameObject* dot = engine::World::Current().Instantiate(*go_Toggle_Bullet, tg_Bullet->transform());
    dot->SetName(std::to_string(index));
    dot->SetActive(true);
    return dot;
}

// modelIndex names the cell and dataIndex the page of the table it is to show; the two can differ.
// Unknown cells and page numbers outside the table are ignored.
void BulletPanel::UpdateBulletItemInfo(int modelIndex, int dataIndex) {
    auto it = mDic_BulletList.find(modelIndex);
    if (it == mDic_BulletList.end() || !it->second) return;
    if (dataIndex < 0 || dataIndex >= static_cast<int>(lis_BulletList.size())) return;
    it->second->UpdateShow(lis_BulletList[static_cast<std::size_t>(dataIndex)], Select_Temp);
}

void BulletPanel::CenterItem(int modelIndex, int dataIndex) {
    (void)modelIndex;
    // The dots stand for pages of the table, so the data index is used and not the cell's.
    if (tg_Bullet) tg_Bullet->ActiveToggle(dataIndex);
}

void BulletPanel::UpdateList() {
    if (!ScrollRect_Bullet) return;
    // A copy: refreshing a page may select, and selecting refreshes the pages again.
    const auto pages = mDic_BulletList;
    for (const auto& [cell, page] : pages) UpdateBulletItemInfo(cell, ScrollRect_Bullet->DataOfCell(cell));
}

void BulletPanel::OnSelect(BulletTemplate::RowPtr temp, bool update) {
    if (!temp) return;
    // Ends the loop between panel and list: UpdateList makes the page holding the selection report
    // it, which calls OnSelect again with the same type. Select_Temp must therefore be set before
    // UpdateList runs, or the two would go on calling each other.
    if (!update && BulletShop::Same(temp, Select_Temp)) return;
    Select_Temp = temp;
    UpdateList();
    if (tx_name) SKUtils::SetTextFromTemp(tx_name.Get(), temp->BulletName);
    ShowModel(*temp);
    UpdateList();
    UpdateButtons();
}

// Replaces the displayed model. The old one is hidden and destroyed and the reference emptied, so
// without a pool manager no model is shown and nothing points to the old one.
void BulletPanel::ShowModel(const BulletTemplate& row) {
    if (go_BulletModel) {
        go_BulletModel->SetActive(false);
        engine::World::Current().Destroy(go_BulletModel.Get());
    }
    go_BulletModel = nullptr;
    if (PoolManager* pool = PoolManager::Instance())
        go_BulletModel = pool->CreatePool(BulletShop::kModelFolder + row.BulletPrefab, PoolType::Bullet,
                                          tran_model_point.Get());
    BulletShop::Turn(tran_model_point.Get(), glm::vec3(0, 1, 0), kTurnSeconds);
}

// Hides everything first, so at most one button or the sign-in tip shows. An owned type gets the
// in-use or the OK button, a sign-in type not owned the tip, another revealed type the video
// button, and one not yet revealed nothing.
void BulletPanel::UpdateButtons() {
    for (auto* b : {&btn_ok, &btn_useing, &btn_ads}) Show(*b, false);
    if (go_SignInTips) go_SignInTips->SetActive(false);
    if (!Select_Temp) return;
    const BulletTemplate& row = *Select_Temp;
    // An owned type can always be put in use, even one the win screen has not presented yet (the
    // calendars give theirs early).
    if (BulletShop::Owns(row.key)) {
        Show(BulletShop::IsInUse(row) ? btn_useing : btn_ok, true);
        return;
    }
    if (BulletShop::IsSignIn(row)) {
        if (go_SignInTips) go_SignInTips->SetActive(true);
        return;
    }
    if (BulletShop::Revealed(row)) Show(btn_ads, true);
}

void BulletPanel::OnClickOk() {
    if (!Select_Temp) return;
    // Ownership is checked again on the click, so a type the player does not own is never put in
    // use from here.
    if (!BulletShop::Owns(Select_Temp->key)) {
        UGUITipsPanel::PopupForTemp("@1023");
        return;
    }
    BulletShop::Use(Select_Temp->key);
    // The panel does not close itself; it tells its listeners, after the choice has been made.
    ED_OnClickClose.Invoke();
}

void BulletPanel::OnClickUseing() { UGUITipsPanel::PopupForTemp("@1125"); }

void BulletPanel::OnClickAds() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !Select_Temp) return;
    // The player may select another type before the video ends; the reward belongs to the one
    // selected when it was started.
    m_adFor = Select_Temp;
    engine::Ref<BulletPanel> self(this);
    ads->PlayIncentivizedAndTag(
        kAdKey, kAdTag,
        [self](bool rewarded) {
            if (self) self->CallbackAdsGetBullet(rewarded);
        },
        nullptr, false, this);
}

void BulletPanel::CallbackAdsGetBullet(bool rewarded) {
    const BulletTemplate::RowPtr temp = m_adFor ? m_adFor : Select_Temp;
    // Cleared on failure as well as success, so a later reward cannot go to this type by mistake.
    m_adFor = nullptr;
    if (!temp) return;
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    BulletShop::Give(temp->key, kFrom);
    UpdateList();
    // The rewarded type is usually still selected, so the update flag is needed to redraw it. If
    // the player had moved to another type, this brings the selection back to the rewarded one.
    OnSelect(temp, true);
}

}  // namespace game
