#pragma once

#include <map>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/BulletTemplate.h"
#include "game/data/CommonInheritTool.h"
#include "game/screens/BulletList.h"
#include "game/ui/ListScrollRect.h"
#include "game/ui/UGUIToggleGroup.h"

namespace game {

// The ammunition page of the armoury: the table in pages of nine slots with their dots, the turning
// model of the selected type and the buttons to put it in use or to unlock it for a rewarded video.
// Ownership and the type in use live in the archive; the page keeps nothing across openings.
//
// Set-up happens when the page is created; the first selection before its first frame (an opener
// may set `Select_Temp` in between).
class BulletPanel : public CommonInheritTool {
public:
    static constexpr int kPageSize = BulletList::kSlots;
    static constexpr const char* kAdKey = "BulletPanel_getBullet";
    static constexpr const char* kAdTag = "Shop_Unlock_Bullet";

    std::vector<std::vector<BulletTemplate::RowPtr>> lis_BulletList;
    std::map<int, engine::Ref<BulletList>> mDic_BulletList;
    BulletTemplate::RowPtr Select_Temp;
    engine::Ref<engine::GameObject> go_BulletModel;
    // Not raised: "use" closes the armoury through ED_OnClickClose.
    engine::ED_Void ED_OnClickOK;
    engine::ED_Void ED_OnClickClose;

    engine::Ref<engine::Text> tx_name;
    engine::Ref<engine::Transform> tran_model_point;
    engine::Ref<BulletList> sItem;
    engine::Ref<engine::Button> btn_ok, btn_useing, btn_ads;
    engine::Ref<UGUIToggleGroup> tg_Bullet;
    engine::Ref<engine::GameObject> go_Toggle_Bullet;
    engine::Ref<engine::GameObject> go_SignInTips;
    engine::Ref<ListScrollRect> ScrollRect_Bullet;

    // Consecutive runs of nine rows in table order (the last one possibly shorter).
    static std::vector<std::vector<BulletTemplate::RowPtr>> Pages(const std::vector<BulletTemplate::RowPtr>& rows);
    // The type the page starts on when the opener chose none (the first of `rows` the player can get
    // next), and whether the page scrolls to it; null when the page keeps the type in use.
    struct FirstChoice {
        BulletTemplate::RowPtr row;
        bool scroll = false;
    };
    static FirstChoice ChooseFirst(const std::vector<BulletTemplate::RowPtr>& rows);

    void OnSelect(BulletTemplate::RowPtr temp) { OnSelect(std::move(temp), false); }
    void OnSelect(BulletTemplate::RowPtr temp, bool update);
    void UpdateList();
    engine::GameObject* InstantiateBulletItem(int modelIndex, int dataIndex);
    void UpdateBulletItemInfo(int modelIndex, int dataIndex);
    void CenterItem(int modelIndex, int dataIndex);
    engine::GameObject* InstantiateBulletToggle(int index);
    void OnClickOk();
    void OnClickUseing();
    void OnClickAds();
    void CallbackAdsGetBullet(bool rewarded);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateButtons();
    void ShowModel(const BulletTemplate& row);
    void ScrollToPageOf(const BulletTemplate::RowPtr& row);

    // What the page chose itself while it was set up, to tell an opener's choice from it.
    BulletTemplate::RowPtr m_ownChoice;
    // The type an ad was asked for: the reward goes to it whatever is selected when it ends.
    BulletTemplate::RowPtr m_adFor;
};

}  // namespace game
