#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/UITool.h"

namespace game {

// The one-step tutorial of the second chapter ("UI/Prefabs/GuidePanel", top layer): it points at an
// attribute row and ends when the player buys the first attribute level. `attributeLevelUp` is the
// row's object; the row's level-up callback reaches LevelUpCallback, and so does any rise of an
// attribute level in the archive while the tutorial is up, so the tutorial ends whatever raised it.
class GuidePanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/GuidePanel";
    static constexpr const char* kDoneKey = "Guider1";

    engine::Ref<engine::GameObject> attributeLevelUp;
    engine::ED_Void ED_OnOver;

    // The first attribute level was bought: raises ED_OnOver, records the tutorial as done and fades
    // out; once.
    void LevelUpCallback();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override {}
    void OnDestroy() override;

private:
    bool m_over = false;
};

}  // namespace game
