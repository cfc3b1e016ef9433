#pragma once

#include <string>

#include "game/data/ACCLevelTemplate.h"
#include "game/data/ArchivesType.h"
#include "game/screens/WeaponUpType.h"

namespace game {

// What the workshop and the attribute rows share: the prices of the next level and the stored
// upgrade state. Prices are worked out in single-precision floats, as the balance sheets were, and
// are held within [0, INT_MAX]; a negative stored level prices as level 0.
//
// Stored state: the attribute levels are the category counts `RangeLevel` (also the workshop's damage
// level, shared by every weapon), `ViewLevel` and `ProfitLevel`; accessory levels and the ads watched
// towards the next one are `WeaponACC` counts under type + "_" + weapon key and type + "_ads_" +
// weapon key; the muffler is the `WeaponACC` item "Muffler_" + weapon key (owned) and the
// preference boolean of the same name (fitted).
class Upgrades {
public:
    static constexpr int kMaxAccessoryLevel = 5;

    // 5 × trunc(L^1.05 × 100 ÷ 5): 100, 205, ... 1120 at level 10.
    static int DamagePrice(int level);
    // L × L × 200.
    static int SightPrice(int level);
    // L × 150.
    static int ProfitPrice(int level);
    // The price of the next level of an attribute row's type (RangeLevel, ViewLevel, ProfitLevel);
    // 0 for any other category.
    static int AttributePrice(ArchivesType type, int level);
    // trunc((L + 1)^1.8 × 150 × factor).
    static int AccessoryPrice(int level, float factor);

    // The accessory row's price factor and ads-per-level of a level accessory; 0 for other types.
    static float PriceFactor(const ACCLevelTemplate& row, WeaponUpType type);
    static int AdsPerLevel(const ACCLevelTemplate& row, WeaponUpType type);

    static int AttributeLevel(ArchivesType type);
    static std::string AccessoryKey(WeaponUpType type, const std::string& weaponKey);
    static std::string AdsKey(WeaponUpType type, const std::string& weaponKey);
    static std::string MufflerKey(const std::string& weaponKey) { return AccessoryKey(WeaponUpType::Muffler, weaponKey); }
    static int AccessoryLevel(WeaponUpType type, const std::string& weaponKey);
    static int AdsWatched(WeaponUpType type, const std::string& weaponKey);
    static bool MufflerOwned(const std::string& weaponKey);
    static bool MufflerFitted(const std::string& weaponKey);
    static void SetMufflerFitted(const std::string& weaponKey, bool fitted);

    // The level a workshop type shows: RangeLevel for Damage, else the weapon's accessory level.
    static int Level(WeaponUpType type, const std::string& weaponKey);
};

}  // namespace game
