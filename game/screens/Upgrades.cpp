/*
 * Works out upgrade prices and reads or writes the stored upgrade state. Each price runs through
 * the same steps: LevelOf lifts a negative level to 0, the formula runs in float, Whole cuts it to
 * an integer and Held clamps the result to int. The state methods build their archive keys in one
 * place, so screens that share a level agree on where it is stored.
 */
#include "game/screens/Upgrades.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/data/Archives.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

namespace {

// The whole part of a non-negative float price, held within [0, INT_MAX] (NaN is 0).
std::int64_t Whole(float value) {
    // Written as a negated test so that NaN, for which every comparison is false, also returns 0.
    if (!(value > 0.0f)) return 0;
    // The bound is 2^31 because a float cannot hold INT_MAX exactly. Testing before the cast also
    // keeps huge or infinite values out of an undefined conversion.
    if (value >= 2147483648.0f) return INT_MAX;
    return static_cast<std::int64_t>(value);
}

int Held(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

float LevelOf(int level) {
    return static_cast<float>(std::max(level, 0));
}

}  // namespace

int Upgrades::DamagePrice(int level) {
    const float steps = std::pow(LevelOf(level), 1.05f) * 100.0f / 5.0f;
    // Truncating before multiplying by 5 keeps prices at multiples of 5: level 3 gives about 63.4
    // steps, so 63 and a price of 315. The product is 64-bit and is clamped only afterwards.
    return Held(5 * Whole(steps));
}

int Upgrades::SightPrice(int level) {
    // Squared as a float because an int square would overflow from level 46341; the price itself
    // reaches INT_MAX at level 3277.
    const float l = LevelOf(level);
    return Held(Whole(l * l * 200.0f));
}

int Upgrades::ProfitPrice(int level) {
    return Held(Whole(LevelOf(level) * 150.0f));
}

int Upgrades::AttributePrice(ArchivesType type, int level) {
    switch (type) {
        case ArchivesType::RangeLevel: return DamagePrice(level);
        case ArchivesType::ViewLevel: return SightPrice(level);
        case ArchivesType::ProfitLevel: return ProfitPrice(level);
        default: return 0;
    }
}

int Upgrades::AccessoryPrice(int level, float factor) {
    // The 1 is added after the clamp, so level 0 already costs 150 × factor. With factor 1, level
    // 1 gives 2^1.8 × 150, about 522.3, so 522.
    return Held(Whole(std::pow(LevelOf(level) + 1.0f, 1.8f) * 150.0f * factor));
}

float Upgrades::PriceFactor(const ACCLevelTemplate& row, WeaponUpType type) {
    switch (type) {
        case WeaponUpType::Stability: return row.GoldStability;
        case WeaponUpType::Crit: return row.GoldCrit;
        case WeaponUpType::Reload: return row.GoldReload;
        default: return 0.0f;
    }
}

int Upgrades::AdsPerLevel(const ACCLevelTemplate& row, WeaponUpType type) {
    switch (type) {
        case WeaponUpType::Stability: return row.AdsStability;
        case WeaponUpType::Crit: return row.AdsCrit;
        case WeaponUpType::Reload: return row.AdsReload;
        default: return 0;
    }
}

int Upgrades::AttributeLevel(ArchivesType type) {
    return Archives::GetArchiveCount(type);
}

std::string Upgrades::AccessoryKey(WeaponUpType type, const std::string& weaponKey) {
    return ToString(type) + "_" + weaponKey;
}

std::string Upgrades::AdsKey(WeaponUpType type, const std::string& weaponKey) {
    return ToString(type) + "_ads_" + weaponKey;
}

int Upgrades::AccessoryLevel(WeaponUpType type, const std::string& weaponKey) {
    return Archives::GetArchiveCount(ArchivesType::WeaponACC, AccessoryKey(type, weaponKey));
}

int Upgrades::AdsWatched(WeaponUpType type, const std::string& weaponKey) {
    return Archives::GetArchiveCount(ArchivesType::WeaponACC, AdsKey(type, weaponKey));
}

bool Upgrades::MufflerOwned(const std::string& weaponKey) {
    return Archives::IsHaveArchive(ArchivesType::WeaponACC, MufflerKey(weaponKey));
}

bool Upgrades::MufflerFitted(const std::string& weaponKey) {
    // Reads the preference alone; whether the muffler is owned is a separate question for
    // MufflerOwned.
    return GamePlayerPrefs::GetBool(MufflerKey(weaponKey));
}

void Upgrades::SetMufflerFitted(const std::string& weaponKey, bool fitted) {
    GamePlayerPrefs::SetBool(MufflerKey(weaponKey), fitted);
}

int Upgrades::Level(WeaponUpType type, const std::string& weaponKey) {
    // The weapon key is ignored for Damage, since that level is one count for all weapons.
    return type == WeaponUpType::Damage ? AttributeLevel(ArchivesType::RangeLevel) : AccessoryLevel(type, weaponKey);
}

}  // namespace game
