/*
 * Runs the upgrade screen of one weapon: it shows the model, tabs and rows for what the weapon
 * offers, and sells levels for gold or ads and a muffler for an ad. Open leaves the weapon in
 * temp_weapon, SuperOnStart passes it to SelectWeapon, and that picks the first offered type.
 * OnSelectWeaponUpType is the refresh point: it has UpdateLevel work out price and ad count, then
 * sets rows, tabs and buttons from them. Purchases write to the archive and return to it through
 * UpdateModel.
 */
#include "game/screens/WeaponUpPanel.h"

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MoneyManager.h"
#include "game/platform/AdManager.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/Upgrades.h"
#include "game/screens/WeaponShop.h"
#include "game/services/PoolManager.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(WeaponUpPanel);

namespace {
constexpr const char* kFrom = "WeaponUpPanel";
// A label holding the text "null", not a null pointer.
constexpr const char* kLevelFrom = "null";

void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void WeaponLevelData::Fields(engine::FieldArchive& archive) {
    archive.Field("en_Type", en_Type);
    archive.Field("weaponLevelUp", weaponLevelUp);
    archive.Field("Tg_Name", Tg_Name);
}

void WeaponUpPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("lis_WeaponLevelDatas", lis_WeaponLevelDatas);
    archive.Field("lis_tg", lis_tg);
    archive.Field("tran_model", tran_model);
    archive.Field("btn_Home", btn_Home);
    archive.Field("MufflerButton", MufflerButton);
    archive.Field("weaponUpButton", weaponUpButton);
    archive.Field("btn_up_gold", btn_up_gold);
    archive.Field("btn_up_ads", btn_up_ads);
    archive.Field("btn_up_ads_count", btn_up_ads_count);
    archive.Field("btn_up_max", btn_up_max);
    archive.Field("btn_muffler_select", btn_muffler_select);
    archive.Field("btn_muffler_ads", btn_muffler_ads);
    archive.Field("btn_muffler_unselect", btn_muffler_unselect);
    archive.Field("tx_Price", tx_Price);
    archive.Field("tx_level", tx_level);
    archive.Field("tx_ads", tx_ads);
}

void WeaponUpPanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    if (!tran_model)
        if (engine::GameObject* go = ScreenUtils::ChildObject(root, "tran_model")) tran_model = go->transform();
    ScreenUtils::Bind(btn_Home, root, "btn_Home");
    ScreenUtils::BindObject(MufflerButton, root, "MufflerButton");
    ScreenUtils::BindObject(weaponUpButton, root, "weaponUpButton");
    ScreenUtils::Bind(btn_up_gold, root, "btn_up_gold");
    ScreenUtils::Bind(btn_up_ads, root, "btn_up_ads");
    ScreenUtils::Bind(btn_up_ads_count, root, "btn_up_ads_count");
    ScreenUtils::Bind(btn_up_max, root, "btn_up_max");
    ScreenUtils::Bind(btn_muffler_select, root, "btn_muffler_select");
    ScreenUtils::Bind(btn_muffler_ads, root, "btn_muffler_ads");
    ScreenUtils::Bind(btn_muffler_unselect, root, "btn_muffler_unselect");
    ScreenUtils::Bind(tx_Price, root, "tx_Price");
    ScreenUtils::Bind(tx_level, root, "tx_level");
    ScreenUtils::Bind(tx_ads, root, "tx_ads");
}

// Returns null without a UI manager or a weapon. The weapon reaches the panel through `setUp`,
// because SuperOnStart builds the screen from temp_weapon; `closed`, when given, is called from
// OnClosing.
WeaponUpPanel* WeaponUpPanel::Open(const WeaponTemplate::RowPtr& weapon, std::function<void()> closed) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !weapon) return nullptr;
    engine::ED_1Param<WeaponUpPanel*> setUp;
    setUp.Add([weapon, closed = std::move(closed)](WeaponUpPanel* panel) {
        panel->temp_weapon = weapon;
        if (closed) panel->ED_OnClosePanel.Add(closed);
    });
    return ui->Open<WeaponUpPanel>(kTemplate, UIManager::Canvas(), setUp, UIManager::OpenType::None, 0.3f,
                                   engine::Ease::InOutSine);
}

// Character i of the weapon's string switches entry i of lis_WeaponLevelDatas, so the order of
// that list matters. With "101" entries 0 and 2 are offered and 1 is not; entry 3 is past the end
// and counts as not offered.
bool WeaponUpPanel::Offers(const WeaponTemplate& weapon, std::size_t index) {
    return index < weapon.WeaponLevelUp.size() && weapon.WeaponLevelUp[index] == '1';
}

void WeaponUpPanel::SuperOnAwake() {
    if (btn_Home) btn_Home->onClick.Add(this, &WeaponUpPanel::OnClosePanel);
    if (btn_up_gold) btn_up_gold->onClick.Add(this, &WeaponUpPanel::OnClickGoldUp);
    if (btn_up_ads) btn_up_ads->onClick.Add(this, &WeaponUpPanel::OnClickAdsUp);
    // Both ad buttons lead to one handler; the callback uses i_ads to decide whether an ad is a
    // whole level or one step of a count.
    if (btn_up_ads_count) btn_up_ads_count->onClick.Add(this, &WeaponUpPanel::OnClickAdsUp);
    if (btn_up_max) btn_up_max->onClick.Add(this, &WeaponUpPanel::OnClickMax);
    if (btn_muffler_ads) btn_muffler_ads->onClick.Add(this, &WeaponUpPanel::OnClickMufflerAds);
    if (btn_muffler_select) btn_muffler_select->onClick.Add(this, &WeaponUpPanel::OnClickMufflerUse);
    if (btn_muffler_unselect) btn_muffler_unselect->onClick.Add(this, &WeaponUpPanel::OnClickMufflerCancel);
}

void WeaponUpPanel::SuperOnStart() {
    SelectWeapon(temp_weapon);
    UpdateLevel();
}

std::string WeaponUpPanel::Caption(WeaponUpType type) const {
    for (const WeaponLevelData& data : lis_WeaponLevelDatas)
        if (data.en_Type == type) return ScreenUtils::FormatTemp(data.Tg_Name, {});
    return ToString(type);
}

// Gives indices into lis_WeaponLevelDatas in rising order. The position k in this result, not the
// index itself, picks the tab in TabFor.
std::vector<std::size_t> WeaponUpPanel::OfferedEntries() const {
    std::vector<std::size_t> offered;
    if (!temp_weapon) return offered;
    for (std::size_t i = 0; i < lis_WeaponLevelDatas.size(); ++i)
        if (Offers(*temp_weapon, i)) offered.push_back(i);
    return offered;
}

// The last offered entry takes the last tab and the others fill from the front. With 5 tabs and 3
// entries, k 0 and 1 get tabs 0 and 1, and k 2 gets tab 4. The result can be null, so callers
// check it.
engine::Toggle* WeaponUpPanel::TabFor(std::size_t k, std::size_t offeredCount) const {
    if (lis_tg.empty()) return nullptr;
    const std::size_t index = k + 1 == offeredCount ? lis_tg.size() - 1 : k;
    return index < lis_tg.size() ? lis_tg[index].Get() : nullptr;
}

void WeaponUpPanel::SelectWeapon(const WeaponTemplate::RowPtr& weapon) {
    temp_weapon = weapon;
    // Cleared before the rest, so that the former weapon's selection and price do not linger when
    // the method returns early.
    m_hasSelection = false;
    m_priceValid = false;
    if (m_model) {
        engine::World::Current().Destroy(m_model.Get());
        m_model = nullptr;
    }
    // It belongs to the old model, so it must go with it; UpdateModel checks it before use.
    weaponLevelModel = nullptr;
    if (!weapon) {
        for (const WeaponLevelData& data : lis_WeaponLevelDatas)
            if (data.weaponLevelUp) data.weaponLevelUp->gameObject()->SetActive(false);
        for (const engine::Ref<engine::Toggle>& tab : lis_tg)
            if (tab) tab->gameObject()->SetActive(false);
        Show(weaponUpButton, false);
        Show(MufflerButton, false);
        return;
    }

    if (PoolManager* pool = PoolManager::Instance())
        if (engine::GameObject* model = pool->CreatePool(kModelFolder + weapon->WeaponPrefab, tran_model.Get())) {
            m_model = model;
            weaponLevelModel = model->GetComponent<WeaponLevelModel>();
            if (weaponLevelModel) weaponLevelModel->SetWeaponTemp(weapon);
        }

    const std::vector<std::size_t> offered = OfferedEntries();
    for (std::size_t i = 0; i < lis_WeaponLevelDatas.size(); ++i) {
        const WeaponLevelData& data = lis_WeaponLevelDatas[i];
        const bool on = Offers(*weapon, i);
        if (!data.weaponLevelUp) continue;
        data.weaponLevelUp->gameObject()->SetActive(on);
        if (!on) continue;
        if (data.weaponLevelUp->tx_name) data.weaponLevelUp->tx_name->SetText(ScreenUtils::FormatTemp(data.Tg_Name, {}));
        data.weaponLevelUp->UpdateLevel(*weapon);
    }

    // All tabs go off first because TabFor can leave a gap: with 5 tabs and 3 entries, tabs 2 and
    // 3 must stay hidden.
    for (const engine::Ref<engine::Toggle>& tab : lis_tg)
        if (tab) tab->gameObject()->SetActive(false);
    for (std::size_t k = 0; k < offered.size(); ++k) {
        engine::Toggle* tab = TabFor(k, offered.size());
        if (!tab) continue;
        const WeaponLevelData& data = lis_WeaponLevelDatas[offered[k]];
        tab->gameObject()->SetActive(true);
        if (engine::Text* name = ScreenUtils::Child<engine::Text>(*tab->gameObject(), "tx_name"))
            name->SetText(ScreenUtils::FormatTemp(data.Tg_Name, {}));
        const int type = static_cast<int>(data.en_Type);
        // One subscription per tab, however often a weapon is selected.
        const engine::DelegateKey key(this);
        tab->onValueChanged.Remove(key);
        // Only a tab turning on selects its type; a change to off is ignored.
        tab->onValueChanged.Add(key, [this, type](bool on) {
            if (on) OnSelectWeaponUpType(type);
        });
    }

    if (offered.empty()) {
        // Nothing to upgrade on this weapon: no buttons to press.
        Show(weaponUpButton, false);
        Show(MufflerButton, false);
        return;
    }
    m_hasSelection = true;
    OnSelectWeaponUpType(lis_WeaponLevelDatas[offered.front()].en_Type);
}

// Sets i_price, i_ads and the captions for en_select, and notes in m_priceFor and m_priceValid
// which type they belong to. Damage is priced in gold with no ad count; the other types need an
// ACCLevelTemplate row for the weapon and level.
void WeaponUpPanel::UpdateLevel() {
    if (!temp_weapon || !m_hasSelection) return;
    const WeaponTemplate& weapon = *temp_weapon;
    const int level = Upgrades::Level(en_select, weapon.key);
    const std::string caption = ScreenUtils::FormatTemp("@2118", {Caption(en_select), std::to_string(level)});
    if (en_select == WeaponUpType::Damage) {
        i_price = Upgrades::DamagePrice(level);
        i_ads = 0;
        m_priceFor = en_select;
        m_priceValid = true;
        if (tx_level) tx_level->SetText(caption);
    } else {
        if (tx_level) tx_level->SetText(caption);
        temp_ACC = ACCLevelTemplate::Tem(weapon.key, level);
        if (temp_ACC) {
            m_priceFor = en_select;
            m_priceValid = true;
            // The muffler shows no level, so its caption is blank. i_price keeps its earlier
            // value, which CanBuyLevel does not let the muffler spend.
            if (en_select == WeaponUpType::Muffler) {
                i_ads = 0;
                if (tx_level) tx_level->SetText("");
            } else {
                i_price = Upgrades::AccessoryPrice(level, Upgrades::PriceFactor(*temp_ACC, en_select));
                i_ads = Upgrades::AdsPerLevel(*temp_ACC, en_select);
            }
        }
        // Without the row the last price and ad count stay shown, and buying waits for a row.
    }
    const std::string video = ScreenUtils::FormatTemp("@2122", {});
    if (tx_ads)
        tx_ads->SetText(i_ads == 1 ? video
                                   : std::to_string(Upgrades::AdsWatched(en_select, weapon.key)) + "/" +
                                         std::to_string(i_ads) + "\n" + video);
    if (tx_Price) tx_Price->SetText(std::to_string(i_price));
}

bool WeaponUpPanel::SelectedAtMax() const {
    if (!temp_weapon || !IsLevelAccessory(en_select)) return false;
    return Upgrades::AccessoryLevel(en_select, temp_weapon->key) >= Upgrades::kMaxAccessoryLevel;
}

// The cast picks the enum overload; without it this method would call itself.
void WeaponUpPanel::OnSelectWeaponUpType(int type) {
    if (temp_weapon) OnSelectWeaponUpType(static_cast<WeaponUpType>(type));
}

// The type is stored before UpdateLevel, which reads it, and UpdateLevel runs before the buttons,
// which depend on its price and ad count.
void WeaponUpPanel::OnSelectWeaponUpType(WeaponUpType type) {
    en_select = type;
    if (!temp_weapon) return;
    m_hasSelection = true;
    UpdateLevel();
    const WeaponTemplate& weapon = *temp_weapon;
    bool atMax = SelectedAtMax();
    for (const WeaponLevelData& data : lis_WeaponLevelDatas) {
        WeaponLevelUp* row = data.weaponLevelUp.Get();
        if (!row) continue;
        const bool selected = data.en_Type == type;
        if (row->Slider_Add) row->Slider_Add->gameObject()->SetActive(selected);
        if (!selected) {
            row->UnSelect();
            continue;
        }
        row->Select();
        // The row has its own say: true from its UpdateLevel also counts as the maximum and hides
        // Slider_Add again.
        if (row->UpdateLevel(weapon)) {
            atMax = true;
            if (row->Slider_Add) row->Slider_Add->gameObject()->SetActive(false);
        }
    }
    // The tab of the selected type shows as on.
    const std::vector<std::size_t> offered = OfferedEntries();
    for (std::size_t k = 0; k < offered.size(); ++k) {
        engine::Toggle* tab = TabFor(k, offered.size());
        // A notifying change would run the tab's subscription and enter this method again.
        if (tab) tab->SetIsOnWithoutNotify(lis_WeaponLevelDatas[offered[k]].en_Type == type);
    }

    if (type != WeaponUpType::Muffler) {
        Show(weaponUpButton, true);
        Show(MufflerButton, false);
        Show(btn_up_max, atMax);
        // Exactly one of the four buttons is switched on. At the maximum it is btn_up_max.
        // Otherwise i_ads 3 gives btn_up_ads_count, while i_ads 0 with price 200 gives btn_up_gold
        // at 200 gold and btn_up_ads at 199.
        const bool byAds = !atMax && i_ads > 0;
        const bool single = !atMax && i_ads <= 0;
        const bool affordable = WeaponShop::Gold() >= i_price;
        Show(btn_up_gold, single && affordable);
        Show(btn_up_ads, single && !affordable);
        Show(btn_up_ads_count, byAds);
    } else {
        Show(MufflerButton, true);
        Show(weaponUpButton, false);
        const bool owned = Upgrades::MufflerOwned(weapon.key);
        const bool fitted = Upgrades::MufflerFitted(weapon.key);
        Show(btn_muffler_select, owned && !fitted);
        Show(btn_muffler_unselect, owned && fitted);
        Show(btn_muffler_ads, !owned);
    }
}

// The gate for buying a level with gold or ads, asked again when an ad has ended. The muffler is
// refused because it has handlers of its own.
bool WeaponUpPanel::CanBuyLevel() const {
    return temp_weapon && PriceIsCurrent() && en_select != WeaponUpType::Muffler && !SelectedAtMax();
}

// The damage level is counted without a weapon key, so it is not tied to the selected weapon; an
// accessory level is stored under a key made from type and weapon. That second path dereferences
// temp_weapon, so callers must pass CanBuyLevel first.
void WeaponUpPanel::RaiseLevel(WeaponUpType type) {
    if (type == WeaponUpType::Damage)
        Archives::AddArchiveCount(ArchivesType::RangeLevel, 1, kLevelFrom);
    else
        Archives::AddArchiveCount(ArchivesType::WeaponACC, Upgrades::AccessoryKey(type, temp_weapon->key), 1, kLevelFrom);
}

void WeaponUpPanel::OnClickGoldUp() {
    if (Closed() || !CanBuyLevel()) return;
    const WeaponUpType type = en_select;
    // RaiseLevel runs inside Buy, so payment and level are one commit. When Buy fails, nothing is
    // changed or refreshed.
    if (!WeaponShop::Buy(i_price, kFrom, [this, type] { RaiseLevel(type); })) return;
    UpdateLevel();
    UpdateModel();
}

void WeaponUpPanel::OnClickAdsUp() {
    AdManager* ads = AdManager::Instance();
    // Checked before the ad starts, so that none is played for a level that could not be granted
    // at that moment.
    if (Closed() || !ads || !CanBuyLevel()) return;
    engine::Ref<WeaponUpPanel> self(this);
    ads->PlayIncentivizedAndTag(
        kAdsUpKey, ToString(en_select),
        [self](bool rewarded) {
            if (self) self->CallbackAdsLevelUp(rewarded);
        },
        nullptr, false, this);
}

// The state may have changed while the ad ran, so CanBuyLevel is asked again before a level or a
// step is granted. The refresh at the end runs whether or not the ad was rewarded.
void WeaponUpPanel::CallbackAdsLevelUp(bool rewarded) {
    if (!temp_weapon) return;
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
    } else if (CanBuyLevel()) {
        const WeaponUpType type = en_select;
        if (type == WeaponUpType::Damage || i_ads <= 0) {
            RaiseLevel(type);
        } else {
            // The level and the restarted counter are stored together.
            GamePlayerPrefs::Transaction transaction;
            const std::string key = Upgrades::AdsKey(type, temp_weapon->key);
            // With i_ads 3 and 1 ad stored, the count becomes 2 and the level stays. With 2 stored
            // it becomes 3, the level rises and the count returns to 0.
            if (Archives::AddArchiveCount(ArchivesType::WeaponACC, key, 1, kLevelFrom) >= i_ads) {
                RaiseLevel(type);
                Archives::SetArchiveCount(ArchivesType::WeaponACC, key, 0, kLevelFrom);
            }
        }
    }
    UpdateLevel();
    UpdateModel();
}

void WeaponUpPanel::OnClickMax() {
    UGUITipsPanel::PopupForTemp("@2123");
}

// CanBuyLevel is not used here, because it refuses the muffler.
void WeaponUpPanel::OnClickMufflerAds() {
    AdManager* ads = AdManager::Instance();
    if (Closed() || !ads || !temp_weapon) return;
    engine::Ref<WeaponUpPanel> self(this);
    ads->PlayIncentivizedAndTag(
        kMufflerKey, kMufflerTag,
        [self](bool rewarded) {
            if (self) self->CallbackAdsGetMuffler(rewarded);
        },
        nullptr, false, this);
}

void WeaponUpPanel::CallbackAdsGetMuffler(bool rewarded) {
    if (!temp_weapon) return;
    if (rewarded) {
        // Owning and fitting are stored together. The transaction ends with this block, before
        // UpdateModel reads the result.
        GamePlayerPrefs::Transaction transaction;
        Archives::AddArchive(ArchivesType::WeaponACC, Upgrades::MufflerKey(temp_weapon->key), kFrom);
        Upgrades::SetMufflerFitted(temp_weapon->key, true);
    } else {
        UGUITipsPanel::PopupForTemp("@adsfail");
    }
    UpdateModel();
}

void WeaponUpPanel::OnClickMufflerUse() {
    if (!temp_weapon || !Upgrades::MufflerOwned(temp_weapon->key)) return;
    Upgrades::SetMufflerFitted(temp_weapon->key, true);
    UpdateModel();
}

void WeaponUpPanel::OnClickMufflerCancel() {
    if (!temp_weapon) return;
    Upgrades::SetMufflerFitted(temp_weapon->key, false);
    UpdateModel();
}

// A missing model only skips the first step. The second reruns the selection, so that price, rows,
// tabs and buttons follow what was just stored.
void WeaponUpPanel::UpdateModel() {
    if (weaponLevelModel) weaponLevelModel->SwitchoverACC(en_select);
    if (m_hasSelection) OnSelectWeaponUpType(en_select);
}

// The subscribers are copied and the event is cleared before they are called, so a second
// OnClosing, even one caused by a subscriber, does not notify them twice.
void WeaponUpPanel::OnClosing() {
    const engine::ED_Void closed = ED_OnClosePanel;
    ED_OnClosePanel.Clear();
    closed.Invoke();
}

}  // namespace game
