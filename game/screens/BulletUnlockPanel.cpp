/*
 * Offers one ammunition type for a rewarded video. Open refuses unsuitable rows and hands the
 * chosen one to the panel through the setup callback; SuperOnAwake wires the buttons and starts
 * the turning picture, and SuperOnStart fills in icon and name from the row. A rewarded video
 * gives the type and closes the panel, while a failed one leaves it open for another try.
 */
#include "game/screens/BulletUnlockPanel.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/AnalyseTools.h"
#include "game/platform/AdManager.h"
#include "game/screens/BulletShop.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SKUtils.h"
#include "game/ui/UGUIAtlas.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(BulletUnlockPanel);

namespace {
constexpr float kTurnSeconds = 5.0f;
// This is the literal text "null", passed as the archive label when the type is given, not a null
// pointer.
constexpr const char* kFrom = "null";
}  // namespace

void BulletUnlockPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("btn_ads", btn_ads);
    archive.Field("btn_close", btn_close);
    archive.Field("sp_icon", sp_icon);
    archive.Field("tx_name", tx_name);
    archive.Field("tran_rot", tran_rot);
}

void BulletUnlockPanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(btn_ads, root, "btn_ads");
    ScreenUtils::Bind(btn_close, root, "btn_close");
    ScreenUtils::Bind(sp_icon, root, "sp_icon");
    ScreenUtils::Bind(tx_name, root, "tx_name");
    // The child is looked up only when the field is still empty, so a reference that is already
    // set wins.
    if (!tran_rot)
        if (engine::GameObject* rot = ScreenUtils::ChildObject(root, "tran_rot")) tran_rot = rot->transform();
}

BulletUnlockPanel* BulletUnlockPanel::Open(const BulletTemplate::RowPtr& bullet) {
    UIManager* ui = UIManager::Instance();
    // A type already owned (the round every profile starts with is presented first) is not offered.
    if (!ui || !bullet || BulletShop::Owns(bullet->key)) return nullptr;
    engine::ED_1Param<BulletUnlockPanel*> setUp;
    setUp.Add([bullet](BulletUnlockPanel* panel) { panel->temp_Bullet = bullet; });
    return ui->Open<BulletUnlockPanel>(kTemplate, UIManager::Canvas(), setUp, UIManager::OpenType::Popup, 0.3f,
                                       engine::Ease::InOutSine);
}

void BulletUnlockPanel::SuperOnAwake() {
    if (btn_ads) btn_ads->onClick.Add(this, &BulletUnlockPanel::OnClickAds);
    if (btn_close) btn_close->onClick.Add(this, &BulletUnlockPanel::OnClickClose);
    // One full turn about the z axis takes five seconds, or 72 degrees per second.
    BulletShop::Turn(tran_rot.Get(), glm::vec3(0, 0, 1), kTurnSeconds);
}

void BulletUnlockPanel::SuperOnStart() {
    AnalyseTools::Send("BulletUnlockPanel", "open", true);
    // Nothing to offer: the player can only close.
    if (!temp_Bullet) {
        // With the button hidden no video can be requested from it, and the early return leaves
        // icon and name as they were.
        if (btn_ads) btn_ads->gameObject()->SetActive(false);
        return;
    }
    if (sp_icon) sp_icon->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, "icon_" + temp_Bullet->BulletPrefab));
    if (tx_name) SKUtils::SetTextFromTemp(tx_name.Get(), temp_Bullet->BulletDescription);
}

void BulletUnlockPanel::OnClickAds() {
    AdManager* ads = AdManager::Instance();
    // A tap on a panel that has already closed must not start a video.
    if (!ads || Closed() || !temp_Bullet) return;
    engine::Ref<BulletUnlockPanel> self(this);
    ads->PlayIncentivizedAndTag(
        kAdKey, kAdTag,
        [self](bool rewarded) {
            if (self) self->CallbackAdsGetBullet(rewarded);
        },
        nullptr, false, this);
}

void BulletUnlockPanel::CallbackAdsGetBullet(bool rewarded) {
    // The state is tested again because the panel may have closed while the video was running; the
    // Ref in the callback covers only a destroyed panel.
    if (Closed() || !temp_Bullet) return;
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    // Giving the type also puts it in use, so the player leaves the panel with it selected.
    BulletShop::Give(temp_Bullet->key, kFrom);
    OnClickClose();
}

}  // namespace game
