/*
 * Ties a button to a platform page whose existence and opening are left to subclasses. Start
 * decides once whether the button is shown, and only a shown button gets a click listener.
 */
#include "game/ui/ServiceButton.h"

#include "engine/core/GameObject.h"
#include "engine/resources/FieldArchive.h"
#include "game/platform/VornApplication.h"
#include "game/platform/VornUtils.h"

namespace game {

void ServiceButton::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("selfbtn", selfbtn);
}

void ServiceButton::LoadState() {
    CommonInheritTool::LoadState();
    if (!selfbtn) selfbtn = GetComponent<engine::Button>();
}

void ServiceButton::Start() {
    if (!selfbtn) selfbtn = GetComponent<engine::Button>();
    VornApplication* app = VornApplication::Current();
    if (!app || !PageExists(*app)) {
        gameObject()->SetActive(false);
        return;
    }
    if (selfbtn) selfbtn->onClick.Add(this, &ServiceButton::OnCLickButton);
}

void ServiceButton::OnCLickButton() {
    if (!VornUtils::CanClick("click", 0.5f)) return;
    // The application is looked up again at each click, so no pointer from Start has to stay
    // valid.
    if (VornApplication* app = VornApplication::Current()) OpenPage(*app);
}

}  // namespace game
