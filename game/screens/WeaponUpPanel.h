#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/data/ACCLevelTemplate.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/WeaponLevelModel.h"
#include "game/screens/WeaponLevelUp.h"
#include "game/screens/WeaponUpType.h"
#include "game/ui/ClosablePanel.h"

namespace game {

// One entry of the workshop's type list: the type, its row and the string key of its tab caption.
struct WeaponLevelData {
    WeaponUpType en_Type = WeaponUpType::Damage;
    engine::Ref<WeaponLevelUp> weaponLevelUp;
    std::string Tg_Name;
    void Fields(engine::FieldArchive& archive);
};

// The weapon workshop ("UI/Prefabs/WeaponUpPanel", under "UICanva/Canvas"): the weapon's upgrade
// model, a row and a tab per upgrade type the weapon offers (its `WeaponLevelUp` flags, one per entry
// of `lis_WeaponLevelDatas`; a missing flag means "not offered"), and the buttons that buy the
// selected type's next level with gold or rewarded ads, or get and fit the muffler. The opener sets
// `temp_weapon` (and `ED_OnClosePanel`) before the start hook. Every purchase is stored at once.
class WeaponUpPanel : public ClosablePanel {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/WeaponUpPanel";
    static constexpr const char* kModelFolder = "Entities/Prefabs/weapon_level/level_";
    static constexpr const char* kAdsUpKey = "WeaponUpPanel_getAdsUp";
    static constexpr const char* kMufflerKey = "WeaponUpPanel_getMuffler";
    static constexpr const char* kMufflerTag = "Shop_Unlock_Muffler";

    // --- inputs
    WeaponTemplate::RowPtr temp_weapon;
    engine::ED_Void ED_OnClosePanel;

    std::vector<WeaponLevelData> lis_WeaponLevelDatas;
    std::vector<engine::Ref<engine::Toggle>> lis_tg;
    engine::Ref<engine::Transform> tran_model;
    engine::Ref<WeaponLevelModel> weaponLevelModel;
    WeaponUpType en_select = WeaponUpType::Damage;
    int i_price = 0;
    int i_ads = 0;
    ACCLevelTemplate::RowPtr temp_ACC;

    engine::Ref<engine::Button> btn_Home;
    engine::Ref<engine::GameObject> MufflerButton;
    engine::Ref<engine::GameObject> weaponUpButton;
    engine::Ref<engine::Button> btn_up_gold, btn_up_ads, btn_up_ads_count, btn_up_max;
    engine::Ref<engine::Button> btn_muffler_select, btn_muffler_ads, btn_muffler_unselect;
    engine::Ref<engine::Text> tx_Price, tx_level, tx_ads;

    // Opens the workshop for `weapon` (no opening animation); `closed` runs when it closes. Null when
    // the panel cannot be made.
    static WeaponUpPanel* Open(const WeaponTemplate::RowPtr& weapon, std::function<void()> closed = {});

    // Whether the weapon's flags offer entry `index` of the type list.
    static bool Offers(const WeaponTemplate& weapon, std::size_t index);

    void SelectWeapon(const WeaponTemplate::RowPtr& weapon);
    void OnSelectWeaponUpType(WeaponUpType type);
    void OnSelectWeaponUpType(int type);
    void UpdateLevel();
    void UpdateModel();
    void OnClickGoldUp();
    void OnClickAdsUp();
    void CallbackAdsLevelUp(bool rewarded);
    void OnClickMax();
    void OnClickMufflerAds();
    void CallbackAdsGetMuffler(bool rewarded);
    void OnClickMufflerUse();
    void OnClickMufflerCancel();
    // Raises ED_OnClosePanel and closes the workshop; once.
    void OnClosePanel() { OnClickClose(); }

    // Whether the selected type is at its maximum level.
    bool SelectedAtMax() const;

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;
    UIManager::CloseType CloseKind() const override { return UIManager::CloseType::None; }
    void OnClosing() override;

private:
    // The string-table text of the type's tab caption.
    std::string Caption(WeaponUpType type) const;
    // The indices of the entries the weapon offers, in list order.
    std::vector<std::size_t> OfferedEntries() const;
    // The tab of the k-th of `offeredCount` offered entries: tab k, except that the last offered
    // entry takes the last tab.
    engine::Toggle* TabFor(std::size_t k, std::size_t offeredCount) const;
    // Whether `i_price` and `i_ads` were worked out for the selected type, so a purchase may use them.
    bool PriceIsCurrent() const { return m_hasSelection && m_priceValid && m_priceFor == en_select; }
    bool CanBuyLevel() const;
    void RaiseLevel(WeaponUpType type);

    engine::Ref<engine::GameObject> m_model;
    bool m_hasSelection = false;
    WeaponUpType m_priceFor = WeaponUpType::Damage;
    bool m_priceValid = false;
};

}  // namespace game
