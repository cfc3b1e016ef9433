#pragma once

#include "game/ui/SettingSwitch.h"

namespace game {

// The settings toggle of the music: `s_Open` while muted, `s_Close` while it plays (the labels read as
// actions).
class BtnMusic : public SettingSwitch {
public:
    void Fields(engine::FieldArchive& archive) override { SettingSwitch::Fields(archive); }

    // Reads the music-muted switch; a write flips that switch whatever value is written.
    static bool IsOpenMusicEffect();
    static void SetIsOpenMusicEffect(bool value);

protected:
    void Flip() override;
    bool ShowsOpen() const override;
};

}  // namespace game
