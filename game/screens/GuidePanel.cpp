/*
 * Waits for the first rise of an attribute level and then ends the tutorial. The awake hook
 * registers two routes, the row's own callback and the archive's callbacks for three attribute
 * types, and both lead to LevelUpCallback. The archive registrations are removed on destroy.
 */
#include "game/screens/GuidePanel.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/AttributeLevelUp.h"
#include "game/screens/ScreenUtils.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(GuidePanel);

namespace {
constexpr ArchivesType kAttributes[] = {ArchivesType::RangeLevel, ArchivesType::ViewLevel,
                                        ArchivesType::ProfitLevel};
}

void GuidePanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("attributeLevelUp", attributeLevelUp);
}

void GuidePanel::LoadState() {
    UITool::LoadState();
    ScreenUtils::BindObject(attributeLevelUp, *gameObject(), "attributeLevelUp");
}

void GuidePanel::SuperOnAwake() {
    engine::Ref<GuidePanel> self(this);
    if (attributeLevelUp)
        if (auto* row = attributeLevelUp->GetComponent<AttributeLevelUp>()) {
            // Removing first keeps a single registration for this panel on the row.
            row->ED_LevelUpCallback.Remove(this);
            row->ED_LevelUpCallback.Add(this, [self] {
                if (self) self->LevelUpCallback();
            });
        }
    // The second lambda tells whether the panel still exists, alongside the check inside the
    // callback itself.
    for (ArchivesType type : kAttributes)
        Archives::AddCallback(
            type, engine::DelegateKey(this),
            [self] {
                if (self) self->LevelUpCallback();
            },
            [self] { return static_cast<bool>(self); });
}

void GuidePanel::OnDestroy() {
    Archives::RemoveCallbacksOf(this);
    UITool::OnDestroy();
}

void GuidePanel::LevelUpCallback() {
    if (m_over) return;
    // One purchase can arrive by both routes; setting the flag before raising ED_OnOver also stops
    // a call made from within a handler.
    m_over = true;
    const engine::ED_Void over = ED_OnOver;
    ED_OnOver.Clear();
    over.Invoke();
    GamePlayerPrefs::SetInt(kDoneKey, 1);
    if (UIManager* ui = UIManager::Instance())
        ui->Close(this, UIManager::CloseType::FadeOutAndDestroy, {}, 0.3f, engine::Ease::Linear);
    else
        DirectDestroy();
}

}  // namespace game
