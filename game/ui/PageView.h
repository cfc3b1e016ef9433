#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// A horizontal scroll view turned page by page. Page n sits at the normalised scroll position
// m_pageAreaSize × n (m_pageAreaSize = 1 ÷ (pages − 1); 0 with a single page, which also switches
// scrolling off). Animated page changes glide there with a critically damped smoothing (0.1 s). After
// a drag it turns one page when the drag went far enough (m_dragNum tenths of a page) or was a quick
// flick under 0.5 s; otherwise it returns to the current page.
class PageView : public CommonInheritTool {
public:
    static constexpr float SCROLL_SMOOTH_TIME = 0.1f;
    static constexpr double kFlickSeconds = 0.5;

    engine::Ref<engine::RectTransform> itemConnect;
    bool buttonPageEnable = false;
    int m_nowPage = 0;
    int m_pageCount = 1;
    int m_dragNum = 3;
    float m_pageAreaSize = 0;
    float scrollMoveSpeed = 0;
    bool scrollNeedMove = false;
    float scrollTargetValue = 0;
    engine::Ref<engine::ScrollRect> scrollRect;
    bool isRegistEvent = false;
    engine::ED_Void_I OnPageChange;
    double StartDragTime = 0;

    // Pages for `allItemNum` items at whole(pageItemSize.x × pageItemSize.y) per page (an items-per-page
    // of 0 counts as one page); then an animated ChangePage(pageNum). With isNeedChangeSize the content
    // is made as wide as the pages.
    void InitManager(int allItemNum, glm::vec2 pageItemSize, bool isNeedChangeSize, int pageNum,
                     bool isShowAnim);
    void InitManager(int pageNum, int targetPage, bool isShowAnim);
    // Clamps into the pages, moves there (gliding or at once) and raises OnPageChange.
    void ChangePage(int pageNum, bool isShowAnim);
    // One page in the direction of num's sign; nothing when that is the current page.
    void Paging(int num);
    void AddTargetIndex(int addpage) { ChangePage(m_nowPage + addpage, true); }
    int GetPageNum() const { return m_pageCount; }
    // Listens to the scroll view's drags (once).
    void RegistEvent();

    void OnBeginDrag(engine::PointerEventData& eventData);
    void OnEndDrag(engine::PointerEventData& eventData);

    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPageCount(int pages);
};

}  // namespace game
