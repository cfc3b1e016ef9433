#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/BulletTemplate.h"
#include "game/ui/ClosablePanel.h"

namespace game {

// The pop-up the win screen shows when it presents the next ammunition type
// ("UI/Prefabs/BulletUnlockPanel"): the type for one rewarded video, or close and get it later from
// the armoury. The opener sets `temp_Bullet` before the start hook.
class BulletUnlockPanel : public ClosablePanel {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/BulletUnlockPanel";
    static constexpr const char* kAdKey = "BulletUnlockPanel_getBullet";
    static constexpr const char* kAdTag = "Unlock_Bullet";

    BulletTemplate::RowPtr temp_Bullet;
    engine::Ref<engine::Button> btn_ads;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Image> sp_icon;
    engine::Ref<engine::Text> tx_name;
    engine::Ref<engine::Transform> tran_rot;

    // Opens the pop-up for `bullet` under "UICanva/Canvas"; null when it cannot be made or the type
    // is owned already (nothing to offer).
    static BulletUnlockPanel* Open(const BulletTemplate::RowPtr& bullet);

    void OnClickAds();
    void CallbackAdsGetBullet(bool rewarded);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

    // Closes without obtaining, at once.
    UIManager::CloseType CloseKind() const override { return UIManager::CloseType::None; }
};

}  // namespace game
