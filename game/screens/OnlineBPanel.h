#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/ClosablePanel.h"

namespace game {

// The confirmation of a large gold pot ("UI/Prefabs/OnlineBPanel"): collect it, collect it doubled
// for a rewarded video, or close. ED_OnGet (the pot restarts) is raised whenever the panel closes, so
// closing without collecting forfeits the pot.
class OnlineBPanel : public ClosablePanel {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/OnlineBPanel";

    int i_GoldCount = 0;
    engine::Ref<engine::Text> tx_Gold;
    engine::Ref<engine::Button> btn_Ads;
    engine::Ref<engine::Button> btn_Get;
    engine::Ref<engine::Button> btn_Close;
    engine::Ref<engine::Button> btn_Close2;
    engine::ED_Void ED_OnGet;

    void OnClickGetGold();
    void OnClickAdsGetGold();
    void CallbackAdsGetGold(bool rewarded);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;
    // Raises ED_OnGet once (cleared first); the gift fades out.
    void OnClosing() override;

private:
    void Pay(int gold, const char* label);
    bool m_paid = false;
};

}  // namespace game
