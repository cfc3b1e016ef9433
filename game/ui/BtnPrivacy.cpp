/*
 * A service button that sets its language-dependent picture before the base class starts, and
 * leaves the page test and the opening to the application.
 */
#include "game/ui/BtnPrivacy.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/platform/VornApplication.h"
#include "game/platform/VornUtils.h"
#include "game/ui/UGUIAtlas.h"

namespace game {

COLOSSUS_COMPONENT(BtnPrivacy);

void BtnPrivacy::Start() {
    // The language is read once, at start, so this picture does not follow a later change; without
    // an Image the step is skipped.
    if (auto* image = GetComponent<engine::Image>())
        image->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, VornUtils::GetLanguage() == "chinese"
                                                                   ? "btn_PrivacySetting_cn"
                                                                   : "btn_PrivacySetting"));
    ServiceButton::Start();
}

bool BtnPrivacy::PageExists(VornApplication& app) const {
    return app.IsNeedShowPrivacy();
}

void BtnPrivacy::OpenPage(VornApplication& app) {
    app.ShowPrivacy(VornApplication::PrivacyType::Privacy);
}

}  // namespace game
