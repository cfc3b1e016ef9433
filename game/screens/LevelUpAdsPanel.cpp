/*
 * Offers attribute levels in exchange for a rewarded video. The awake hook connects the buttons
 * and starts an endless spin of `tran_rot`; the start hook picks the icon from `en_ArchivesType`,
 * which the opener must have set by then. A click on the video button leads through the ad manager
 * to CallbackAds, which pays out, raises `ED_LevelUp` and closes, or shows a failure tip and
 * leaves the offer open.
 */
#include "game/screens/LevelUpAdsPanel.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/platform/AdManager.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SoundManager.h"
#include "game/ui/UGUIAtlas.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(LevelUpAdsPanel);

void LevelUpAdsPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("en_ArchivesType", en_ArchivesType);
    archive.Field("img_Icon", img_Icon);
    archive.Field("tran_rot", tran_rot);
    archive.Field("btn_ads", btn_ads);
    archive.Field("btn_close", btn_close);
}

void LevelUpAdsPanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(img_Icon, root, "img_Icon");
    ScreenUtils::Bind(btn_ads, root, "btn_ads");
    ScreenUtils::Bind(btn_close, root, "btn_close");
    if (!tran_rot)
        if (engine::GameObject* rot = ScreenUtils::ChildObject(root, "tran_rot")) tran_rot = rot->transform();
}

void LevelUpAdsPanel::SuperOnAwake() {
    if (btn_ads) btn_ads->onClick.Add(this, &LevelUpAdsPanel::OnClickAds);
    if (btn_close) btn_close->onClick.Add(this, &LevelUpAdsPanel::OnClickClose);
    if (!tran_rot) return;
    tran_rot->SetLocalRotation(glm::quat(1, 0, 0, 0));
    engine::Ref<engine::Transform> rot = tran_rot;
    // Both tween functions need the angle after this method has returned, so they share ownership
    // of it on the heap.
    auto angle = std::make_shared<float>(0.0f);
    engine::Tweens::To<float>(
        [angle] { return *angle; },
        [angle, rot](float a) {
            *angle = a;
            // The angle is floored to whole degrees, so the picture turns in one-degree steps:
            // 1.25 seconds into the 5-second turn it stands at 90 degrees. 360 degrees looks the
            // same as 0, so the loop shows no jump.
            if (rot) rot->SetLocalRotation(glm::angleAxis(glm::radians(std::floor(a)), glm::vec3(0, 0, 1)));
        },
        360.0f, 5.0f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1)
        .SetTarget(tran_rot.Get());
}

void LevelUpAdsPanel::SuperOnStart() {
    if (img_Icon)
        img_Icon->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, "icon_ads_" + ToString(en_ArchivesType)));
}

void LevelUpAdsPanel::OnClickAds() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    const std::string name = ToString(en_ArchivesType);
    engine::Ref<LevelUpAdsPanel> self(this);
    // The attribute's name is part of the ad key, while the tag knows two cases: RangeLevel
    // reports as damage and every other type as coin.
    ads->PlayIncentivizedAndTag(
        "LevelUp5" + name, en_ArchivesType == ArchivesType::RangeLevel ? "Upgrade_Damage" : "Upgrade_Coin",
        [self](bool rewarded) {
            // The result arrives later, when the panel may be gone; the Ref turns that case into a
            // no-op.
            if (self) self->CallbackAds(rewarded);
        },
        nullptr, false, this);
}

void LevelUpAdsPanel::CallbackAds(bool rewarded) {
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("levelup");
    // The levels are stored before ED_LevelUp is raised, so its listeners read the new count.
    // Closing comes last, which puts ED_OnClose after ED_LevelUp.
    Archives::AddArchiveCount(en_ArchivesType, kLevels, "AdsLevelUp");
    ED_LevelUp.Invoke();
    OnClickClose();
}

void LevelUpAdsPanel::OnClosing() {
    ED_OnClose.Invoke();
}

}  // namespace game
