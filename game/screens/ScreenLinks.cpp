/*
 * Creates panels from the pool by template path and clears the installed openers.
 */
#include "game/screens/ScreenLinks.h"

#include "engine/core/GameObject.h"
#include "game/services/PoolManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

engine::GameObject* ScreenLinks::OpenPlain(const std::string& path, engine::GameObject* parent, bool popup) {
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return nullptr;
    engine::GameObject* go = pool->CreatePool(path, parent ? parent->transform() : nullptr);
    if (!go) return nullptr;
    // The transition needs a UITool; an object without one is still returned, just without the
    // transition. The mask is shown in either case.
    if (UITool* panel = go->GetComponent<UITool>(); panel && popup) panel->OpenByPopup<UITool>();
    if (UIManager* ui = UIManager::Instance()) ui->ShowMaskTime(0.3f);
    return go;
}

void ScreenLinks::Reset() {
    OpenTryWeapon = nullptr;
    OpenNewWeapon = nullptr;
    OpenBulletUnlock = nullptr;
    OpenOnlinePanel = nullptr;
}

}  // namespace game
