/*
 * Offers one weapon and lets the player take it by a single video, by collecting watched videos,
 * or for gold. Open passes the weapon in, and the start hook shows the one button that fits its
 * UnlockType and the player's gold. Both video buttons go through PlayAd, which differs only in
 * the callback it is given. Once a callback or purchase succeeds, the panel closes through
 * OnClickNo, the same exit as declining.
 */
#include "game/screens/NewWeaponPanel.h"

#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/platform/AdManager.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/WeaponShop.h"
#include "game/ui/UIManager.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

COLOSSUS_COMPONENT(NewWeaponPanel);

NewWeaponPanel* NewWeaponPanel::Open(const WeaponTemplate::RowPtr& weapon) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !weapon) return nullptr;
    engine::ED_1Param<NewWeaponPanel*> setUp;
    // The weapon is handed over in the open callback because SuperOnStart reads `temp_Weapon` to
    // choose the button.
    setUp.Add([weapon](NewWeaponPanel* panel) {
        panel->temp_Weapon = weapon;
    });
    return ui->Open<NewWeaponPanel>(kTemplate, UIManager::Canvas(), setUp, UIManager::OpenType::Popup, 0.3f, engine::Ease::InOutSine);
}

namespace {
constexpr const char* kAdKey = "NewWeaponPanel_getWeapon";
constexpr const char* kAdTag = "Unlock_Weapon";
constexpr const char* kFrom = "NewWeaponPanel";

void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}
}  // namespace

void NewWeaponPanel::Fields(engine::FieldArchive& archive) {
    WeaponOfferPanel::Fields(archive);
    archive.Field("tx_gold", tx_gold);
    archive.Field("tx_ads", tx_ads);
    archive.Field("btn_GetWeaponAds", btn_GetWeaponAds);
    archive.Field("btn_GetWeaponGold", btn_GetWeaponGold);
}

void NewWeaponPanel::LoadState() {
    WeaponOfferPanel::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(tx_gold, root, "tx_gold");
    ScreenUtils::Bind(tx_ads, root, "tx_ads");
    ScreenUtils::Bind(btn_GetWeaponAds, root, "btn_GetWeaponAds");
    ScreenUtils::Bind(btn_GetWeaponGold, root, "btn_GetWeaponGold");
}

void NewWeaponPanel::SuperOnAwake() {
    if (btn_GetWeapon) btn_GetWeapon->onClick.Add(this, &NewWeaponPanel::OnClickGetWeapon);
    if (btn_GetWeaponAds) btn_GetWeaponAds->onClick.Add(this, &NewWeaponPanel::OnClickGetWeaponAds);
    if (btn_GetWeaponGold) btn_GetWeaponGold->onClick.Add(this, &NewWeaponPanel::OnClickGetWeaponGold);
    if (btn_No) btn_No->onClick.Add(this, &NewWeaponPanel::OnClickNo);
}

void NewWeaponPanel::SuperOnStart() {
    // All three buttons go off first, so the branches below need only turn on the one that
    // applies.
    Show(btn_GetWeapon, false);
    Show(btn_GetWeaponAds, false);
    Show(btn_GetWeaponGold, false);
    // Nothing to offer: the player can only decline.
    if (!ShowOffer()) return;
    const WeaponTemplate& w = *temp_Weapon;
    // The text's second line is progress over target: one video watched out of a GetCondition of 3
    // reads "1/3".
    if (w.UnlockType == "ads") {
        Show(btn_GetWeaponAds, true);
        if (tx_ads)
            tx_ads->text = ScreenUtils::FormatTemp("@2015", {}) + "\n" +
                           std::to_string(Archives::GetArchiveCount(ArchivesType::WeaponAds, w.key)) + "/" +
                           std::to_string(w.GetCondition);
    } else if (w.UnlockType == "gold" && WeaponShop::Gold() >= w.GetCondition) {
        Show(btn_GetWeaponGold, true);
        if (tx_gold) tx_gold->text = std::to_string(w.GetCondition);
    } else {
        // Also reached by a gold weapon the player cannot afford: with 400 gold and a price of 500
        // the single-video button appears instead of the gold one.
        Show(btn_GetWeapon, true);
    }
}

// Takes the result handler as a member pointer so that both video buttons share the same checks.
// The handler is called through a Ref, since the panel can be destroyed while the video plays.
void NewWeaponPanel::PlayAd(void (NewWeaponPanel::*callback)(bool)) {
    AdManager* ads = AdManager::Instance();
    if (!ads || Closed() || !temp_Weapon) return;
    engine::Ref<NewWeaponPanel> self(this);
    ads->PlayIncentivizedAndTag(
        kAdKey, kAdTag,
        [self, callback](bool rewarded) {
            if (self) (self.Get()->*callback)(rewarded);
        },
        nullptr, false, this);
}

void NewWeaponPanel::OnClickGetWeapon() { PlayAd(&NewWeaponPanel::CallbackAdsGetWeapon); }

void NewWeaponPanel::CallbackAdsGetWeapon(bool rewarded) {
    // Checked again because the panel may have closed between the click and the result; a late or
    // repeated result then changes nothing.
    if (Closed() || !temp_Weapon) return;
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    WeaponShop::Give(temp_Weapon->key, kFrom);
    // One video gives the whole weapon here, so the parts counted towards it are set back to zero.
    Archives::SetArchiveCount(ArchivesType::WeaponDebris, temp_Weapon->key, 0, kFrom);
    OnClickNo();
}

void NewWeaponPanel::OnClickGetWeaponAds() { PlayAd(&NewWeaponPanel::CallbackAdsGetWeaponAds); }

void NewWeaponPanel::CallbackAdsGetWeaponAds(bool rewarded) {
    if (Closed() || !temp_Weapon) return;
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    // AddArchiveCount returns the new total, so with a GetCondition of 3 the third video gives the
    // weapon. The total is kept in the archive, which lets progress carry over to later offers.
    const int watched = Archives::AddArchiveCount(ArchivesType::WeaponAds, temp_Weapon->key, 1, kFrom);
    if (watched >= temp_Weapon->GetCondition) WeaponShop::Give(temp_Weapon->key, kFrom);
    // Each watched ad closes the offer; it comes back with the next completed parts.
    OnClickNo();
}

void NewWeaponPanel::OnClickGetWeaponGold() {
    if (Closed() || !temp_Weapon) return;
    const std::string key = temp_Weapon->key;
    // The weapon is given inside Buy's callback, tying it to the payment. The callback holds the
    // local `key` by reference, so it may run only while Buy is still executing. A refused
    // purchase leaves the offer open.
    if (!WeaponShop::Buy(temp_Weapon->GetCondition, kFrom, [&key] { WeaponShop::Give(key, kFrom); })) return;
    OnClickNo();
}

}  // namespace game
