/*
 * Works on the current application's haptic setting. Without an application a flip does nothing
 * and the switch reads as vibration off.
 */
#include "game/ui/BtnVibrate.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/platform/VornApplication.h"

namespace game {

COLOSSUS_COMPONENT(BtnVibrate);

void BtnVibrate::Flip() {
    if (VornApplication* app = VornApplication::Current()) app->ChangeTapticImpact(!app->CanTapticImpact());
}

bool BtnVibrate::ShowsOpen() const {
    return !(VornApplication::Current() && VornApplication::Current()->CanTapticImpact());
}

}  // namespace game
