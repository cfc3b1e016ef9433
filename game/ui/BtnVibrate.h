#pragma once

#include "game/ui/SettingSwitch.h"

namespace game {

// The settings toggle of the vibration: `s_Close` while on, `s_Open` while off (the labels read as actions).
class BtnVibrate : public SettingSwitch {
public:
    void Fields(engine::FieldArchive& archive) override { SettingSwitch::Fields(archive); }

protected:
    void Flip() override;
    bool ShowsOpen() const override;
};

}  // namespace game
