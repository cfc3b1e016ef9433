#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UITool.h"

namespace game {

// The lose screen ("UI/Prefabs/LosePanel_B"): counts up a consolation amount and pays it at once (so
// it is kept even when the game is closed on this screen), offers the level-up video, and shows the
// restart button once that offer has closed. Restart hands back through ED_OnReset.
class LosePanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/LosePanel_B";

    int i_characterGold = 0;
    int i_shatterGold = 0;
    engine::ED_Void ED_OnReset;

    engine::Ref<engine::Button> btn_Reset;
    engine::Ref<engine::Text> tx_character;
    engine::Ref<engine::Text> tx_shatter;
    engine::Ref<engine::Text> tx_all;

    void OnClickReset();
    void OnCloseAdsPanel();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;
};

}  // namespace game
