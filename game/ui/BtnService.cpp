/*
 * Opens the rules page but shares its existence test with the privacy button, so both pages are
 * offered together.
 */
#include "game/ui/BtnService.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/platform/VornApplication.h"

namespace game {

COLOSSUS_COMPONENT(BtnService);

bool BtnService::PageExists(VornApplication& app) const {
    return app.IsNeedShowPrivacy();
}

void BtnService::OpenPage(VornApplication& app) {
    app.ShowPrivacy(VornApplication::PrivacyType::Rules);
}

}  // namespace game
