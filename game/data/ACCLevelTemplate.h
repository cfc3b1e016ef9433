/*
 * Holds one row of level statistics and names its columns to a visitor.
 */
#pragma once

#include <string>

#include "game/data/ConfigTable.h"

namespace game {

// One row per weapon and accessory level, keyed by weapon key, ":" and the level (0 to 5):
// `Tem(weaponKey, level)`.
class ACCLevelTemplate : public ConfigTable<ACCLevelTemplate> {
public:
    static constexpr const char* kTableName = "ACCLevelTemplate";

    // These zeros are what a row holds in a field until something assigns it.
    int Stability = 0;
    float CameraJump = 0;
    float Recoil = 0;
    float AimJumpY = 0;
    int Crit = 0;
    float Reload = 0;
    float ReloadTime = 0;
    int Volume = 0;
    float GoldStability = 0;
    float GoldCrit = 0;
    float GoldReload = 0;
    int AdsStability = 0;
    int AdsCrit = 0;
    int AdsReload = 0;

    // Pairs each column name with its field. The visitor gets the field itself, so it can write to
    // it and can tell int from float by type. A new field needs a line here as well, or visitors
    // never see it.
    template <class V>
    void Columns(V& v) {
        v("Stability", Stability);
        v("CameraJump", CameraJump);
        v("Recoil", Recoil);
        v("AimJumpY", AimJumpY);
        v("Crit", Crit);
        v("Reload", Reload);
        v("ReloadTime", ReloadTime);
        v("Volume", Volume);
        v("GoldStability", GoldStability);
        v("GoldCrit", GoldCrit);
        v("GoldReload", GoldReload);
        v("AdsStability", AdsStability);
        v("AdsCrit", AdsCrit);
        v("AdsReload", AdsReload);
    }
};

}  // namespace game
