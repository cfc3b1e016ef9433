/*
 * Glides a scroll view's content to a target position and tells the list once it has arrived.
 * SetTargetPos or the end of a drag stores _targetPos and sets _centering; LateUpdate then closes
 * the gap until it snaps, and a new drag clears the flag. The last target is kept after the glide,
 * because the next drag end compares the content's position with it.
 */
#include "game/ui/ListToCenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/ui/ListScrollRect.h"

namespace game {

COLOSSUS_COMPONENT(ListToCenter);

namespace {
constexpr float kFlingCarry = 0.08f;
}

void ListToCenter::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("centerSpeed", centerSpeed);
    archive.Field("minDistance", minDistance);
    archive.Field("sListScrollRect", sListScrollRect);
    archive.Field("setMovementType", setMovementType);
}

void ListToCenter::LoadState() {
    CommonInheritTool::LoadState();
    sListScrollRect = GetComponent<ListScrollRect>();
}

void ListToCenter::Awake() {
    if (!sListScrollRect) sListScrollRect = GetComponent<ListScrollRect>();
    _scrollView = GetComponent<engine::ScrollRect>();
    if (_scrollView) {
        _container = _scrollView->content;
        _scrollView->movementType = setMovementType;
    }
}

void ListToCenter::SetTargetPos(int dataIndex) {
    const float cell = sListScrollRect ? sListScrollRect->CellSize.x : 0.0f;
    // Later cells lie at more negative x: a cell width of 200 and index 3 give -600.
    _targetPos = glm::vec2(-cell * static_cast<float>(dataIndex), 0.0f);
    _centering = true;
}

void ListToCenter::OnDrag(engine::PointerEventData&) {
    _centering = false;
}

void ListToCenter::OnEndDrag(engine::PointerEventData&) {
    if (!_container || !_scrollView) return;
    const glm::vec2 pos = _container->anchoredPosition();
    const glm::vec2 v = _scrollView->velocity();
    const glm::vec2 carry(std::fabs(v.x) * kFlingCarry, v.y);
    // The side of the old target on which the content now lies picks the direction, not the sign
    // of the velocity: target -200, position -150 and speed 500 give a carry of 40 and x = -110.
    glm::vec2 target = _targetPos.x < pos.x ? pos + carry : pos - carry;
    if (sListScrollRect) target = sListScrollRect->GetAnchoredPositionByPos(target);
    _targetPos = target;
    _centering = true;
    _scrollView->StopMovement();
}

void ListToCenter::LateUpdate() {
    if (!_centering || !_container) return;
    if (_scrollView) _scrollView->StopMovement();
    const glm::vec2 pos = _container->anchoredPosition();
    // The clamp stops a long frame from overshooting: speed 9 over 0.2 s gives 1.8, held at 1.
    const float t = std::clamp(centerSpeed * engine::Time::Get().deltaTime(), 0.0f, 1.0f);
    const glm::vec2 next = pos + (_targetPos - pos) * t;
    if (std::fabs(_targetPos.x - next.x) < minDistance) {
        _container->SetAnchoredPosition(_targetPos);
        // Cleared before OnCentred, so a SetTargetPos made during that call can start a new glide.
        _centering = false;
        if (sListScrollRect) sListScrollRect->OnCentred();
        return;
    }
    _container->SetAnchoredPosition(next);
}

}  // namespace game
