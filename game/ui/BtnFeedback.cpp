/*
 * Ties the shared service button to the feedback page; the application decides whether the page
 * exists and opens it as a privacy type.
 */
#include "game/ui/BtnFeedback.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/platform/VornApplication.h"

namespace game {

COLOSSUS_COMPONENT(BtnFeedback);

bool BtnFeedback::PageExists(VornApplication& app) const {
    return app.IsNeedShowFeedBack();
}

void BtnFeedback::OpenPage(VornApplication& app) {
    app.ShowPrivacy(VornApplication::PrivacyType::Feedback);
}

}  // namespace game
