/*
 * Shows the gold earned in a lost level, pays it out and then leads to the upgrade offer. The
 * start hook needs `i_characterGold` and `i_shatterGold` to be set by then; it books their sum,
 * hides the reset button and starts a one-second timer that opens LevelUpAdsPanel. Closing that
 * offer shows the button, and a click on it fires ED_OnReset.
 */
#include "game/screens/LosePanel.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/MoneyManager.h"
#include "game/screens/LevelUpAdsPanel.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/TimerManager.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(LosePanel);

void LosePanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("btn_Reset", btn_Reset);
    archive.Field("tx_character", tx_character);
    archive.Field("tx_shatter", tx_shatter);
    archive.Field("tx_all", tx_all);
}

void LosePanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(btn_Reset, root, "btn_Reset");
    ScreenUtils::Bind(tx_character, root, "tx_character");
    ScreenUtils::Bind(tx_shatter, root, "tx_shatter");
    ScreenUtils::Bind(tx_all, root, "tx_all");
}

void LosePanel::SuperOnAwake() {
    if (btn_Reset) btn_Reset->onClick.Add(this, &LosePanel::OnClickReset);
}

void LosePanel::SuperOnStart() {
    // With 30 and 12 the third counter runs to 42, and the same 42 is paid.
    const int total = i_characterGold + i_shatterGold;
    ScreenUtils::CountUp({{tx_character.Get(), i_characterGold, 0.5f},
                          {tx_shatter.Get(), i_shatterGold, 0.5f},
                          {tx_all.Get(), total, 0.6f}});
    // Paid at once, not when the counters finish, so leaving during the animation costs the player
    // nothing.
    MoneyManager::Instance()->Add(MoneyType::Gold, total, "LosePanel");
    if (btn_Reset) btn_Reset->gameObject()->SetActive(false);
    engine::Ref<LosePanel> self(this);
    if (TimerManager* timers = TimerManager::Instance())
        timers->DoTime(1.0f, [self] {
            // The panel may be destroyed within that second, in which case no offer opens.
            if (!self) return;
            UIManager* ui = UIManager::Instance();
            engine::ED_1Param<LevelUpAdsPanel*> setUp;
            setUp.Add([self](LevelUpAdsPanel* offer) {
                // Sets which attribute the offer raises; its icon and its ad tag follow from this
                // type.
                offer->en_ArchivesType = ArchivesType::RangeLevel;
                // The offer can outlive this panel, so the handler tests its own Ref before
                // calling back.
                offer->ED_OnClose.Add([self] {
                    if (self) self->OnCloseAdsPanel();
                });
            });
            LevelUpAdsPanel* offer =
                ui ? ui->Open<LevelUpAdsPanel>(LevelUpAdsPanel::kTemplate, UIManager::CanvasTop(), setUp,
                                               UIManager::OpenType::Popup)
                   : nullptr;
            // Without the offer the player must still be able to go on.
            if (!offer) self->OnCloseAdsPanel();
        });
}

// Reached from the offer's close event, or directly when the offer could not be opened.
void LosePanel::OnCloseAdsPanel() {
    if (btn_Reset) btn_Reset->gameObject()->SetActive(true);
}

void LosePanel::OnClickReset() {
    // Copied and cleared before the call: a second click finds an empty list, and a handler that
    // destroys this panel does not free the list it is running from.
    const engine::ED_Void reset = ED_OnReset;
    ED_OnReset.Clear();
    reset.Invoke();
}

}  // namespace game
