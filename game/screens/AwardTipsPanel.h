#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UITool.h"

namespace game {

// The offer to play a bonus level for a rewarded video ("UI/Prefabs/AwardTipsPanel"). ED_OnClick
// answers once: true to play the bonus level, false to decline; the offer then closes (once).
class AwardTipsPanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/AwardTipsPanel";

    engine::Ref<engine::Button> btn_play;
    engine::Ref<engine::Button> btn_no;
    engine::ED_Void_B ED_OnClick;
    bool b_close = false;

    void OnClickAdsPlay();
    void CallbackAdsGetBullet(bool rewarded);
    void OnClickNo();
    void ClosePanel();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override {}

private:
    void Answer(bool play);
};

}  // namespace game
