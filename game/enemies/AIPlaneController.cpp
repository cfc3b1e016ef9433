/*
 * Pairs living targets with planes and chains the stages of a strike through callbacks. DoAttack
 * assigns the targets, the first plane's CameraMove runs, and only its callback starts the
 * attacks. The first plane's ED_End then invokes the caller's endCallback and switches off the
 * targets' aim marks.
 */
#include "game/enemies/AIPlaneController.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/AIPlane.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/HPHUD.h"

namespace game {

COLOSSUS_COMPONENT(AIPlaneController);

void AIPlaneController::Fields(engine::FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("aIPlanes", aIPlanes);
}

void AIPlaneController::DoAttack(const std::vector<engine::Ref<CharacterController>>& targets,
                                 engine::ED_Void endCallback) {
    std::vector<engine::Ref<CharacterController>> live;
    for (const auto& t : targets)
        if (t && !t->b_IsDie && !t->IsDestroying()) live.push_back(t);
    std::vector<AIPlane*> planes;
    for (const auto& p : aIPlanes)
        if (p) planes.push_back(p.Get());
    if (live.empty() || planes.empty()) {
        endCallback.Invoke();
        return;
    }

    gameObject()->SetActive(true);
    std::vector<AIPlane*> flying;
    // Pairing is by index: five planes and three targets send up planes 0 to 2 and deactivate 3
    // and 4, while with two planes and four targets the last two targets get no plane.
    for (std::size_t i = 0; i < planes.size(); ++i) {
        AIPlane* plane = planes[i];
        if (i < live.size()) {
            plane->gameObject()->SetActive(true);
            CharacterController* target = live[i].Get();
            plane->SetTarget(target->an_CharacterAn ? target->an_CharacterAn->transform() : target->transform());
            flying.push_back(plane);
        } else {
            plane->gameObject()->SetActive(false);
        }
    }

    AIPlane* first = flying.front();
    engine::Ref<AIPlane> firstRef(first);
    std::vector<engine::Ref<AIPlane>> others(flying.begin() + 1, flying.end());
    engine::ED_Void afterCamera;
    // This may run after the camera tween, so planes and targets are held as Refs and checked
    // again. If the first plane is gone, the strike ends without the others attacking.
    afterCamera.Add([firstRef, others, live, endCallback]() {
        if (!firstRef) {
            endCallback.Invoke();
            return;
        }
        // Added anew for each strike, because AIPlane clears ED_End when it finishes.
        firstRef->ED_End.Add([live, endCallback]() {
            endCallback.Invoke();
            for (const auto& t : live)
                if (t && t->sHPHUD) t->sHPHUD->SetAimActive(false);
        });
        firstRef->Attack(true);
        for (const auto& p : others)
            if (p) p->Attack(false);
    });
    first->CameraMove(afterCamera);
}

}  // namespace game
