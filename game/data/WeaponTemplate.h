/*
 * Holds one weapon row as typed fields and lists them to a visitor through Columns, which passes
 * each column's name with a reference to its field. The table checker finds negative quantities
 * this way, so a field left out of Columns would escape it.
 */
#pragma once

#include <string>

#include "game/data/ConfigTable.h"
#include "game/data/SightType.h"
#include "game/data/WeaponType.h"

namespace game {

// One row per weapon, keyed by the weapon key ("98k" is the default weapon). Table order is the
// order of the weapon lists.
class WeaponTemplate : public ConfigTable<WeaponTemplate> {
public:
    static constexpr const char* kTableName = "WeaponTemplate";

    // The win screen moves on to the weapon one Level higher; the reward weapons "rpg" and "det"
    // must be negative.
    int Level = 0;
    int UnlockLevel_B = 0;
    int UnlockLevel = 0;
    // Flags by position, so "01100" offers Damage and Stability. As text it keeps its leading
    // zeros.
    std::string WeaponLevelUp;
    bool b_ChangeBullet = false;
    std::string WeaponName;
    std::string WeaponTips;
    WeaponType en_WeaponType = WeaponType::None;
    // A bare name: the checker puts the folder in front, and looks for a workshop model too if
    // WeaponLevelUp contains a 1.
    std::string WeaponPrefab;
    std::string BulletPrefab;
    int BaseDamage = 0;
    int MinDamage = 0;
    std::string GunSightPrefab;
    float tx_FireRate = 0;
    float LeftWeight = 0;
    float RightWeight = 0;
    std::string HandLocalData;
    float CameraJump = 0;
    float Recoil = 0;
    float AimJumpY = 0;
    SightType en_SightType = SightType::None;
    float Focus = 0;
    std::string UnlockType;
    std::string UnlockType_E;
    bool DefaultUnlock = false;
    int GetProgress = 0;
    int UnlockCount = 0;
    int GetCondition = 0;
    std::string UnlockTips;
    bool ReloadBullet = false;
    // A key of SoundTemplate, not a clip path.
    std::string ShotSound;
    std::string ShotSilencing;

    // A visitor must accept int, float, bool, string and both enumeration types.
    template <class V>
    void Columns(V& v) {
        v("Level", Level);
        v("UnlockLevel_B", UnlockLevel_B);
        v("UnlockLevel", UnlockLevel);
        v("WeaponLevelUp", WeaponLevelUp);
        v("b_ChangeBullet", b_ChangeBullet);
        v("WeaponName", WeaponName);
        v("WeaponTips", WeaponTips);
        v("en_WeaponType", en_WeaponType);
        v("WeaponPrefab", WeaponPrefab);
        v("BulletPrefab", BulletPrefab);
        v("BaseDamage", BaseDamage);
        v("MinDamage", MinDamage);
        v("GunSightPrefab", GunSightPrefab);
        v("tx_FireRate", tx_FireRate);
        v("LeftWeight", LeftWeight);
        v("RightWeight", RightWeight);
        v("HandLocalData", HandLocalData);
        v("CameraJump", CameraJump);
        v("Recoil", Recoil);
        v("AimJumpY", AimJumpY);
        v("en_SightType", en_SightType);
        v("Focus", Focus);
        v("UnlockType", UnlockType);
        v("UnlockType_E", UnlockType_E);
        v("DefaultUnlock", DefaultUnlock);
        v("GetProgress", GetProgress);
        v("UnlockCount", UnlockCount);
        v("GetCondition", GetCondition);
        v("UnlockTips", UnlockTips);
        v("ReloadBullet", ReloadBullet);
        v("ShotSound", ShotSound);
        v("ShotSilencing", ShotSilencing);
    }
};

}  // namespace game
