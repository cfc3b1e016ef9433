/*
 * Reads a waypoint's settings from the archive and makes sure, on load, that it has a point to
 * face.
 */
#include "game/level/SignPointAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(SignPointAction);

void SignPointAction::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("i_Index", i_Index);
    archive.Field("en_SignPointType", en_SignPointType);
    archive.Field("en_AnimatorAction", en_AnimatorAction);
    archive.Field("f_MoveSpeed", f_MoveSpeed);
    archive.Field("f_IdleTime", f_IdleTime);
    archive.Field("tran_LookAt", tran_LookAt);
    archive.Field("b_Skip", b_Skip);
    archive.Field("lis_SmallHumanController", lis_SmallHumanController);
}

void SignPointAction::LoadState() {
    CommonInheritTool::LoadState();
    // Looked up by name first, so a child placed by hand, or made by an earlier load, is reused
    // and not doubled. The result replaces any tran_LookAt read from the archive.
    engine::Transform* direction = transform()->Find(kDirectionName);
    if (!direction) {
        engine::GameObject* go = gameObject()->world().CreateGameObject(kDirectionName, gameObject()->scene());
        direction = go->transform();
        direction->SetParent(transform(), false);
        // Set after parenting, so the offset is measured in the waypoint's own axes and turns with
        // it.
        direction->SetLocalPosition({kDirectionDistance, 0, 0});
    }
    tran_LookAt = direction;
}

}  // namespace game
