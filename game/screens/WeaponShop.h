#pragma once

#include <functional>
#include <string>

#include "engine/core/Callbacks.h"

#include "game/data/WeaponTemplate.h"

namespace engine {
class Transform;
class Text;
}  // namespace engine

namespace game {

class UITool;

// What the armoury's and the workshop's screens share: owning and equipping weapons, spending gold,
// reloading the weapon in the player's hands, and the offers' spinning light and close.
class WeaponShop {
public:
    static constexpr const char* kDefaultWeapon = "98k";

    static bool Owns(const std::string& key);
    // The equipped weapon's key ("98k" by default).
    static std::string Equipped();
    static void Equip(const std::string& key);
    // Adds the weapon to the collection (archive label `from`) and equips it.
    static void Give(const std::string& key, const std::string& from);
    static int Gold();
    // A purchase: spends `price` and runs `grant` (the archive changes it buys) as one commit of the
    // store, so the gold and the goods are never stored one without the other. False, changing
    // nothing, when the balance is short (or there is no currency store).
    static bool Buy(int price, const std::string& from, const std::function<void()>& grant);
    // Asks the player view in the scene, if any, to load the weapon it should hold now.
    static void ReloadPlayerWeapon();
    // Turns `light` about its depth axis from 0° to 360° in `seconds`, linearly, for ever.
    static void Spin(engine::Transform* light, float seconds);
    // The string-table text of `key` on `text` (nothing without a text).
    static void SetText(engine::Text* text, const std::string& key);
};

}  // namespace game
