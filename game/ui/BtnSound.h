#pragma once

#include "game/ui/SettingSwitch.h"

namespace game {

// The settings toggle of the sound effects: `s_Open` while they play, `s_Close` while muted.
class BtnSound : public SettingSwitch {
public:
    void Fields(engine::FieldArchive& archive) override { SettingSwitch::Fields(archive); }

protected:
    void Flip() override;
    bool ShowsOpen() const override;
};

}  // namespace game
