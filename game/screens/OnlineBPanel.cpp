/*
 * Asks the player what to do with a large gold pot and pays it once, plain or doubled. The opener
 * sets i_GoldCount and hooks ED_OnGet before the panel starts. Both ways of collecting go through
 * Pay, which then closes the panel, and closing raises ED_OnGet so the opener can restart its pot.
 */
#include "game/data/GamePlayerPrefs.h"
#include "game/data/CurrencyGold.h"
#include "game/screens/OnlineBPanel.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/MoneyManager.h"
#include "game/platform/AdManager.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SoundManager.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(OnlineBPanel);

void OnlineBPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("tx_Gold", tx_Gold);
    archive.Field("btn_Ads", btn_Ads);
    archive.Field("btn_Get", btn_Get);
    archive.Field("btn_Close", btn_Close);
    archive.Field("btn_Close2", btn_Close2);
}

void OnlineBPanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(tx_Gold, root, "tx_Gold");
    ScreenUtils::Bind(btn_Ads, root, "btn_Ads");
    ScreenUtils::Bind(btn_Get, root, "btn_Get");
    ScreenUtils::Bind(btn_Close, root, "btn_Close");
    ScreenUtils::Bind(btn_Close2, root, "btn_Close2");
}

void OnlineBPanel::SuperOnAwake() {
    if (btn_Get) btn_Get->onClick.Add(this, &OnlineBPanel::OnClickGetGold);
    if (btn_Ads) btn_Ads->onClick.Add(this, &OnlineBPanel::OnClickAdsGetGold);
    // Both close buttons give up the pot in the same way, through the base class's OnClickClose.
    if (btn_Close) btn_Close->onClick.Add(this, &OnlineBPanel::OnClickClose);
    if (btn_Close2) btn_Close2->onClick.Add(this, &OnlineBPanel::OnClickClose);
}

void OnlineBPanel::SuperOnStart() {
    if (tx_Gold) tx_Gold->SetText(std::to_string(i_GoldCount));
}

// The Closed test matters for a video that ends after the panel was closed: the pot has already
// restarted by then, so a late payment would be extra gold.
void OnlineBPanel::Pay(int gold, const char* label) {
    if (m_paid || Closed()) return;
    m_paid = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("gold_get");
    // The pot is emptied (by the close's answer) and its gold paid in one commit; the coins only show it.
    CurrencyGold::HoldBack(gold);
    ParticleFly::Fly(transform()->position(), gold, [gold] { CurrencyGold::Release(gold); });
    // The transaction stays open to the end of the method on purpose. OnClickClose leads through
    // OnClosing to the pot's reset, which must be saved together with the gold.
    GamePlayerPrefs::Transaction transaction;
    if (MoneyManager* money = MoneyManager::Instance()) money->Add(MoneyType::Gold, gold, label);
    OnClickClose();
}

void OnlineBPanel::OnClickGetGold() {
    Pay(i_GoldCount, "OnlineBPanel_getGold");
}

void OnlineBPanel::OnClickAdsGetGold() {
    // A panel that is fading out must not start a video, since Pay would refuse its reward.
    if (Closed()) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    engine::Ref<OnlineBPanel> self(this);
    ads->PlayIncentivizedAndTag(
        "OnlineBPanel_getGold", "Gift_Online",
        [self](bool rewarded) {
            if (self) self->CallbackAdsGetGold(rewarded);
        },
        nullptr, false, this);
}

void OnlineBPanel::CallbackAdsGetGold(bool rewarded) {
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    // The amount is the one handed over at opening, so a pot of 6000 pays 12000.
    Pay(i_GoldCount * 2, "OnlineBPanel_AdgetGold");
}

// The handlers run from a local copy after the member is emptied, so a handler that closes the
// panel again finds nothing left to raise.
void OnlineBPanel::OnClosing() {
    const engine::ED_Void get = ED_OnGet;
    ED_OnGet.Clear();
    get.Invoke();
}

}  // namespace game
