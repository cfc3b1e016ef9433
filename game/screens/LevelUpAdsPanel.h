#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/ArchivesType.h"
#include "game/ui/ClosablePanel.h"

namespace game {

// The offer of five levels of an attribute for a rewarded video ("UI/Prefabs/LevelUpAdsPanel", on the
// top layer as a pop-up). The opener sets `en_ArchivesType` and the callbacks in the open callback.
class LevelUpAdsPanel : public ClosablePanel {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/LevelUpAdsPanel";
    static constexpr int kLevels = 5;

    ArchivesType en_ArchivesType = ArchivesType::RangeLevel;
    engine::Ref<engine::Image> img_Icon;
    engine::Ref<engine::Transform> tran_rot;
    engine::Ref<engine::Button> btn_ads;
    engine::Ref<engine::Button> btn_close;
    engine::ED_Void ED_OnClose;
    engine::ED_Void ED_LevelUp;

    void OnClickAds();
    void CallbackAds(bool rewarded);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

    // Raises ED_OnClose; the offer fades out.
    void OnClosing() override;
};

}  // namespace game
