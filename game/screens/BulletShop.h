#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/data/BulletTemplate.h"

namespace engine {
class Transform;
}

namespace game {

// What the ammunition screens share: owning and using an ammunition type, which types have been
// presented by the win screen, and the turning showcase.
//
// A type is revealed once the win screen has presented it (its BulletIndex is below the count
// Bullet/"level"); "signin" types come from the calendars and are always shown.
class BulletShop {
public:
    // The in-use default these screens test for "nothing in use" (firing has its own default).
    static constexpr const char* kNone = "-1";
    static constexpr const char* kSignIn = "signin";
    static constexpr const char* kGold = "gold";
    // The count of presented types, under the Bullet archive.
    static constexpr const char* kLevelKey = "level";
    // The showcase model of a type is this followed by its BulletPrefab, from the Bullet pool kind.
    static constexpr const char* kModelFolder = "UI_Bullet/ui_";

    static bool Owns(const std::string& key);
    // The in-use key ("-1" when none was ever chosen).
    static std::string InUse();
    static bool IsInUse(const BulletTemplate& row) { return row.key == InUse(); }
    // True when the in-use key names a row of the table.
    static bool AnyInUse();
    static void Use(const std::string& key);
    // Adds the type to the collection (archive label `from`) and puts it in use.
    static void Give(const std::string& key, const std::string& from);
    // How many types the win screen has presented.
    static int Level();
    static bool IsSignIn(const BulletTemplate& row) { return row.UnlockType == kSignIn; }
    static bool Revealed(const BulletTemplate& row) { return row.BulletIndex < Level(); }
    // Shown in its slot (and selectable): a "signin" type, a revealed type or an owned one.
    static bool Shown(const BulletTemplate& row);
    // The same row (by key; either may be null).
    static bool Same(const BulletTemplate::RowPtr& a, const BulletTemplate::RowPtr& b);

    // Resets `t`'s rotation and turns it about `axis` from 0° to 360° in whole degrees over `seconds`,
    // linearly, for ever; the tween is tagged with `t` (Tweens::Kill(TweenId(t)) stops it) and dies
    // with it. A turn already running on `t` is stopped first.
    static void Turn(engine::Transform* t, const glm::vec3& axis, float seconds);
};

}  // namespace game
