/*
 * Leaves both decisions to the application: whether the more-games page is offered, and what a tap
 * on it does.
 */
#include "game/ui/BtnMoreGame.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/platform/VornApplication.h"

namespace game {

COLOSSUS_COMPONENT(BtnMoreGame);

bool BtnMoreGame::PageExists(VornApplication& app) const {
    return app.IsNeedShowMoreGame();
}

void BtnMoreGame::OpenPage(VornApplication& app) {
    app.MoreGameClick();
}

}  // namespace game
