/*
 * Turns pages by driving a scroll view's normalised horizontal position. InitManager sets the page
 * count, and with it the page spacing, before it calls ChangePage, which the paging calls and drag
 * ends also go through. ChangePage either jumps or stores a target that Update approaches frame by
 * frame. m_nowPage changes as soon as a page is chosen, so during a glide it names the destination
 * and not the page in view.
 */
#include "game/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(PageView);

namespace {

// A critically damped spring towards `target` reached in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // With result already set to target this gives zero velocity, so the spring rests there;
        // the test on dt avoids dividing by zero.
        velocity = dt > 0 ? (result - target) / dt : 0.0f;
    }
    return result;
}

}  // namespace

void PageView::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("itemConnect", itemConnect);
    archive.Field("buttonPageEnable", buttonPageEnable);
    archive.Field("m_dragNum", m_dragNum);
    archive.Field("scrollRect", scrollRect);
}

void PageView::LoadState() {
    CommonInheritTool::LoadState();
    scrollRect = GetComponent<engine::ScrollRect>();
    if (scrollRect) itemConnect = scrollRect->content;
}

void PageView::Awake() {
    if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
    if (!itemConnect && scrollRect) itemConnect = scrollRect->content;
    // Registration needs scrollRect and returns without it, so it follows the lookup above.
    RegistEvent();
}

void PageView::OnDestroy() {
    // The scroll view's callbacks point at this object, so they are removed before it goes away.
    if (scrollRect && isRegistEvent) {
        scrollRect->onBeginDrag.RemoveAll(this);
        scrollRect->onEndDrag.RemoveAll(this);
    }
    CommonInheritTool::OnDestroy();
}

void PageView::RegistEvent() {
    if (isRegistEvent || !scrollRect) return;
    isRegistEvent = true;
    scrollRect->onBeginDrag.Add(this, &PageView::OnBeginDrag);
    scrollRect->onEndDrag.Add(this, &PageView::OnEndDrag);
}

void PageView::SetPageCount(int pages) {
    m_pageCount = std::max(pages, 0);
    // Positions run from 0 to 1, so five pages have four gaps of 0.25 and page 2 sits at 0.5. One
    // page or none would divide by zero or less, hence the fixed 0.
    m_pageAreaSize = m_pageCount > 1 ? 1.0f / static_cast<float>(m_pageCount - 1) : 0.0f;
}

void PageView::InitManager(int allItemNum, glm::vec2 pageItemSize, bool isNeedChangeSize, int pageNum,
                           bool isShowAnim) {
    (void)isShowAnim;  // the first page is always reached with the glide
    const int perPage = std::max(1, static_cast<int>(pageItemSize.x * pageItemSize.y));
    // Rounds up so that a part-filled page counts: 10 items at 8 per page give (10 + 7) / 8 = 2.
    // No items give 0 pages.
    SetPageCount((std::max(allItemNum, 0) + perPage - 1) / perPage);
    if (isNeedChangeSize && itemConnect && scrollRect) {
        if (engine::RectTransform* view = scrollRect->viewRect())
            itemConnect->SetSizeWithCurrentAnchors(
                engine::RectTransform::Axis::Horizontal,
                view->rect().width() * static_cast<float>(std::max(m_pageCount, 1)));
    }
    ChangePage(pageNum, true);
}

void PageView::InitManager(int pageNum, int targetPage, bool isShowAnim) {
    SetPageCount(pageNum);
    ChangePage(targetPage, isShowAnim);
}

void PageView::ChangePage(int pageNum, bool isShowAnim) {
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs its
    // bounds in order.
    pageNum = std::clamp(pageNum, 0, std::max(m_pageCount - 1, 0));
    m_nowPage = pageNum;
    if (scrollRect) {
        scrollRect->SetEnabled(m_pageCount > 1);
        scrollRect->StopMovement();  // the page glide replaces the drag's inertia
    }
    const float target = m_pageAreaSize * static_cast<float>(pageNum);
    if (isShowAnim) {
        scrollTargetValue = target;
        scrollNeedMove = true;
        // The spring starts from rest, so speed left from an interrupted glide does not leak into
        // this one.
        scrollMoveSpeed = 0;
    } else {
        scrollNeedMove = false;
        if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(target);
    }
    // Raised on each call, even when the page stays the same, and before an animated glide has
    // finished. Listeners already see the new m_nowPage.
    OnPageChange.Invoke(pageNum);
}

void PageView::Paging(int num) {
    const int step = num > 0 ? 1 : num < 0 ? -1 : 0;
    const int target = std::clamp(m_nowPage + step, 0, std::max(m_pageCount - 1, 0));
    // At the first or last page the clamped target equals the current page, so OnPageChange is not
    // raised.
    if (target != m_nowPage) ChangePage(target, true);
}

void PageView::Update() {
    if (!scrollNeedMove || !scrollRect) return;
    const float now = scrollRect->horizontalNormalizedPosition();
    // The spring only creeps closer, so within 0.001 of the whole scroll range the exact position
    // is set and the glide ends.
    if (std::fabs(now - scrollTargetValue) < 0.001f) {
        scrollRect->SetHorizontalNormalizedPosition(scrollTargetValue);
        scrollNeedMove = false;
        return;
    }
    scrollRect->SetHorizontalNormalizedPosition(SmoothDamp(
        now, scrollTargetValue, scrollMoveSpeed, SCROLL_SMOOTH_TIME, engine::Time::Get().deltaTime()));
}

void PageView::OnBeginDrag(engine::PointerEventData&) {
    // Without this, Update would keep pulling the content towards the old target during the drag.
    scrollNeedMove = false;
    StartDragTime = engine::Time::Get().realtimeSinceStartup();
}

void PageView::OnEndDrag(engine::PointerEventData&) {
    if (!scrollRect) return;
    const float d =
        scrollRect->horizontalNormalizedPosition() - m_pageAreaSize * static_cast<float>(m_nowPage);
    const bool quick = engine::Time::Get().realtimeSinceStartup() - StartDragTime < kFlickSeconds;
    // With five pages and m_dragNum 3 the threshold is 0.25 / 10 * 3 = 0.075. The sign of d picks
    // the direction, and ChangePage clamps a turn past either end back to the edge page.
    if (std::fabs(d) >= m_pageAreaSize / 10.0f * static_cast<float>(m_dragNum) || quick)
        ChangePage(m_nowPage + (d >= 0 ? 1 : -1), true);
    else
        ChangePage(m_nowPage, true);
}

}  // namespace game
