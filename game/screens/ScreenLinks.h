#pragma once

#include <functional>
#include <string>

#include "game/data/BulletTemplate.h"
#include "game/data/WeaponTemplate.h"

namespace engine {
class GameObject;
}

namespace game {

class UITool;

// The offers these screens open that belong to the armoury and the rewards screens. Those screens
// install the openers that fill their own inputs; until one is installed (or when it cannot make its
// panel and answers false) the screens go on as if the offer had been declined, so a missing panel
// never stops the level loop.
class ScreenLinks {
public:
    static constexpr const char* kTryWeaponPanel = "UI/Prefabs/TryWeaponPanel";
    static constexpr const char* kNewWeaponPanel = "UI/Prefabs/NewWeaponPanel";
    static constexpr const char* kBulletUnlockPanel = "UI/Prefabs/BulletUnlockPanel";
    static constexpr const char* kSignInPanel = "UI/Prefabs/SignInPanel";
    static constexpr const char* kItemPanel = "UI/Prefabs/ItemPanelB";

    using Closed = std::function<void()>;
    // The one-level weapon offer (`temp_Weapon`, `ED_OnStart` = `closed`), under "UICanva/Canvas" as
    // a pop-up; true when the panel was made (then `closed` runs once when it closes).
    static inline std::function<bool(const WeaponTemplate::RowPtr&, Closed closed)> OpenTryWeapon;
    // The new-weapon offer (`temp_Weapon`), under "UICanva/Canvas" as a pop-up.
    static inline std::function<bool(const WeaponTemplate::RowPtr&)> OpenNewWeapon;
    // The ammunition-unlock offer (`temp_Bullet`), under "UICanva/Canvas" as a pop-up.
    static inline std::function<bool(const BulletTemplate::RowPtr&)> OpenBulletUnlock;

    // The gift list ("UI/Prefabs/OnlinePanel", `ED_OnClose` = `closed`), under "UICanva/Canvas".
    static inline std::function<bool(Closed closed)> OpenOnlinePanel;

    // Makes the panel template at `path` under `parent` with no inputs: the open transition `popup`
    // (else none) and the screen mask for 0.3 s. Null when the template cannot be made.
    static engine::GameObject* OpenPlain(const std::string& path, engine::GameObject* parent, bool popup);

    // Forgets every installed opener (tests, and a new run of the program in one process).
    static void Reset();
};

}  // namespace game
