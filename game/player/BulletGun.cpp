/*
 * Launches a first-person round with a fresh tracer and, on the first DoDestroy, halts and
 * recycles it; b_BulletFailure makes a repeated call return at once.
 */
#include "game/player/BulletGun.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(BulletGun);

void BulletGun::Fields(engine::FieldArchive& archive) {
    FpsBulletController::Fields(archive);
    archive.Field("tr_Trail", tr_Trail);
}

void BulletGun::Fire(const glm::vec3& v_Topoint) {
    FpsBulletController::Fire(v_Topoint);
    // Clearing comes first, so a reused round draws no streak from its last flight.
    if (tr_Trail) {
        tr_Trail->Clear();
        tr_Trail->SetEmitting(true);
        tr_Trail->SetEnabled(true);
    }
    Launch(v_Topoint, false);
}

void BulletGun::DoDestroy() {
    if (b_BulletFailure) return;
    FpsBulletController::DoDestroy();
    if (tr_Trail) tr_Trail->SetEmitting(false);
    b_BulletFailure = true;
    Halt();
    Recycle();
}

}  // namespace game
