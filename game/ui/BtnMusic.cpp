/*
 * Toggles the background mute held by SampleSound2D and keeps no copy of it.
 */
#include "game/ui/BtnMusic.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/services/SampleSound2D.h"

namespace game {

COLOSSUS_COMPONENT(BtnMusic);

void BtnMusic::Flip() {
    SampleSound2D::SetIsBackgroundMute(!SampleSound2D::IsBackgroundMute());
}

bool BtnMusic::IsOpenMusicEffect() {
    return SampleSound2D::IsBackgroundMute();
}

// The argument is ignored, so two writes in a row cancel out, even with equal values.
void BtnMusic::SetIsOpenMusicEffect(bool) {
    SampleSound2D::SetIsBackgroundMute(!SampleSound2D::IsBackgroundMute());
}

bool BtnMusic::ShowsOpen() const {
    return SampleSound2D::IsBackgroundMute();
}

}  // namespace game
