/*
 * Polls the facade's rewarded-video flag each frame and switches the mask when it changes,
 * counting a missing facade as no video.
 */
#include "game/platform/RewardVideoButton.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/platform/VornApplication.h"

namespace game {

COLOSSUS_COMPONENT(RewardVideoButton);

namespace {
bool FacadeAvailability() {
    VornApplication* facade = VornApplication::Current();
    return facade && facade->IsRewardedVideoAvailable;
}
}  // namespace

void RewardVideoButton::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("maskGo", maskGo);
}

void RewardVideoButton::Awake() {
    // Applied without a comparison: isAvailable starts false, so Update alone would leave the mask
    // untouched when no video is ready at start.
    Apply(FacadeAvailability());
}

void RewardVideoButton::Update() {
    const bool available = FacadeAvailability();
    if (available != isAvailable) Apply(available);
}

void RewardVideoButton::Apply(bool available) {
    isAvailable = available;
    if (maskGo) maskGo->SetActive(!available);
}

}  // namespace game
