#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/CommonInheritTool.h"

namespace game {

class ListScrollRect;

// Snaps the recycling list on the same object to a cell: after a drag (carried on a little by the
// drag's velocity) or on request, the content glides to a cell's position, moving by
// Clamp01(centerSpeed × frame time) of the distance each frame, and snaps once the x distance is below
// `minDistance`; the list then reports the centred cell.
class ListToCenter : public CommonInheritTool, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    float centerSpeed = 9;
    float minDistance = 1;
    engine::Ref<ListScrollRect> sListScrollRect;
    engine::ScrollRect::MovementType setMovementType = engine::ScrollRect::MovementType::Unrestricted;
    engine::Ref<engine::ScrollRect> _scrollView;
    engine::Ref<engine::RectTransform> _container;
    glm::vec2 _targetPos{0.0f};
    bool _centering = false;

    // Centres on data index `dataIndex`: target (−CellSize.x × dataIndex, 0).
    void SetTargetPos(int dataIndex);

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
