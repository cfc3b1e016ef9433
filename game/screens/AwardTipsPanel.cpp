/*
 * Asks the player whether to play a bonus level and passes the answer to whoever hooked
 * ED_OnClick. A rewarded video leads to yes and the other button to no; both go through Answer,
 * which reports and then closes.
 */
#include "game/screens/AwardTipsPanel.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/platform/AdManager.h"
#include "game/screens/ScreenUtils.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(AwardTipsPanel);

void AwardTipsPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("btn_play", btn_play);
    archive.Field("btn_no", btn_no);
}

void AwardTipsPanel::LoadState() {
    UITool::LoadState();
    ScreenUtils::Bind(btn_play, *gameObject(), "btn_play");
    ScreenUtils::Bind(btn_no, *gameObject(), "btn_no");
}

void AwardTipsPanel::SuperOnAwake() {
    if (btn_play) btn_play->onClick.Add(this, &AwardTipsPanel::OnClickAdsPlay);
    if (btn_no) btn_no->onClick.Add(this, &AwardTipsPanel::OnClickNo);
}

// Once closing has begun no further video is started. The callback checks its reference, since the
// panel may be destroyed while the video plays.
void AwardTipsPanel::OnClickAdsPlay() {
    if (b_close) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    engine::Ref<AwardTipsPanel> self(this);
    ads->PlayIncentivizedAndTag(
        "AwardTipsPanel_play", "BonusLevel",
        [self](bool rewarded) {
            if (self) self->CallbackAdsGetBullet(rewarded);
        },
        nullptr, false, this);
}

// Without a reward nothing is answered: the panel stays open with its handlers in place, so the
// player can try again or decline.
void AwardTipsPanel::CallbackAdsGetBullet(bool rewarded) {
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    Answer(true);
}

void AwardTipsPanel::OnClickNo() {
    Answer(false);
}

// The handlers are copied and cleared before they run, so a second click, or a handler that leads
// back here, finds none left and cannot answer twice.
void AwardTipsPanel::Answer(bool play) {
    const engine::ED_Void_B answer = ED_OnClick;
    ED_OnClick.Clear();
    answer.Invoke(play);
    ClosePanel();
}

void AwardTipsPanel::ClosePanel() {
    if (b_close) return;
    // Set before the close request, so a repeated call returns at the check above. Without a UI
    // manager the panel destroys itself.
    b_close = true;
    if (UIManager* ui = UIManager::Instance())
        ui->Close(this, UIManager::CloseType::None, {}, 0.3f, engine::Ease::Linear);
    else
        DirectDestroy();
}

}  // namespace game
