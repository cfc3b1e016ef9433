/*
 * Shows a long list with a few cells by deriving everything from the content's position.
 * ListViewTranCount sizes the content and makes the cells; after that Recycle, run in every
 * LateUpdate, works out the window of data indices in view and hands indices that came in to cells
 * whose own went out. Movement by drag, glide or jump therefore needs no notice to the list.
 * SetTargetPos starts a move and OnCentred ends it, bringing i_TargetIndex back in line with the
 * real position.
 */
#include "game/ui/ListScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/ui/ListToCenter.h"

namespace game {

COLOSSUS_COMPONENT(ListScrollRect);

void ListScrollRect::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("CellSize", CellSize);
    archive.Field("b_Horizontal", b_Horizontal);
    archive.Field("sScrollRect", sScrollRect);
    archive.Field("sListToCenter", sListToCenter);
}

void ListScrollRect::LoadState() {
    CommonInheritTool::LoadState();
    sScrollRect = GetComponent<engine::ScrollRect>();
    sListToCenter = GetComponent<ListToCenter>();
}

void ListScrollRect::Awake() {
    if (!sScrollRect) sScrollRect = GetComponent<engine::ScrollRect>();
    if (!sListToCenter) sListToCenter = GetComponent<ListToCenter>();
}

engine::RectTransform* ListScrollRect::Content() const {
    return sScrollRect ? sScrollRect->content.Get() : nullptr;
}

float ListScrollRect::Scrolled() const {
    engine::RectTransform* content = Content();
    if (!content) return 0;
    const glm::vec2 p = content->anchoredPosition();
    return b_Horizontal ? -p.x : p.y;
}

int ListScrollRect::CenterDataIndex() const {
    if (i_DataCount <= 0 || Pitch() <= 0) return 0;
    // Rounds to the nearest cell: 700 scrolled at a pitch of 300 is 2.33, so index 2. The clamp
    // covers content pulled past either end.
    return std::clamp(static_cast<int>(std::lround(Scrolled() / Pitch())), 0, i_DataCount - 1);
}

int ListScrollRect::ViewCellsWanted() const {
    float view = 0;
    if (sScrollRect)
        if (engine::RectTransform* r = sScrollRect->viewRect())
            view = b_Horizontal ? r->rect().width() : r->rect().height();
    // A view out of step with the cells can touch one more than the rounded-up quotient, and two
    // are spare: a view of 1000 at pitch 300 gives 4 + 3 = 7.
    const int cover = Pitch() > 0 ? static_cast<int>(std::ceil(view / Pitch())) + 3 : 1;
    return std::min(i_DataCount, cover);
}

void ListScrollRect::ShapeContent() {
    engine::RectTransform* content = Content();
    if (!content || i_DataCount <= 0) return;
    const float n = static_cast<float>(i_DataCount);
    const glm::vec2 keep = content->anchoredPosition();
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (b_Horizontal) {
        content->SetSizeDelta({CellSize.x * n, CellSize.y});
        // Puts the pivot at the middle of cell 0: with 5 cells of 300 it is 0.1 of 1500, which is
        // 150. Content position 0 then centres the first cell.
        content->SetPivot({0.5f / n, 0.5f});
    } else {
        content->SetSizeDelta({CellSize.x, CellSize.y * n});
        content->SetPivot({0.5f, 1.0f - 0.5f / n});
    }
    // Restoring the position keeps the list scrolled where it was when the count changes.
    content->SetAnchoredPosition(keep);
}

void ListScrollRect::PlaceCell(ViewCell& cell) {
    engine::GameObject* go = cell.go.Get();
    engine::RectTransform* content = Content();
    if (!go || !content) return;
    engine::RectTransform* rt = go->GetComponent<engine::RectTransform>();
    if (!rt) rt = go->AddComponent<engine::RectTransform>();
    // Anchoring to the content's pivot makes cell 0 the origin, so data 3 at a width of 300 sits
    // at 900.
    rt->SetAnchors(content->pivot(), content->pivot());
    const float at = static_cast<float>(cell.data);
    rt->SetAnchoredPosition(b_Horizontal ? glm::vec2(CellSize.x * at, 0.0f)
                                         : glm::vec2(0.0f, -CellSize.y * at));
}

void ListScrollRect::ListViewTranCount(int count, CreateCell fun) {
    i_DataCount = std::max(count, 0);
    m_create = std::move(fun);
    ShapeContent();
    engine::RectTransform* content = Content();
    const int wanted = ViewCellsWanted();
    // This window only gives the factory a starting data index; Recycle makes the final
    // assignment.
    const int first = std::clamp(CenterDataIndex() - wanted / 2, 0, std::max(i_DataCount - wanted, 0));
    while (m_create && static_cast<int>(m_cells.size()) < wanted) {
        const int cellIndex = static_cast<int>(m_cells.size());
        const int data = first + cellIndex;
        engine::GameObject* go = m_create(cellIndex, data);
        if (!go) break;
        if (content) go->transform()->SetParent(content->transform(), false);
        go->SetActive(true);
        // The index −1 marks the cell as unassigned, so Recycle places it and raises ED_UpdateItem
        // for it.
        m_cells.push_back({go, -1});
    }
    // Cells no longer needed by a shorter list are put away; the rest take their window.
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (static_cast<int>(i) < wanted) continue;
        m_cells[i].data = -1;
        if (engine::GameObject* go = m_cells[i].go.Get()) go->SetActive(false);
    }
    // Indices past the new end are released. A cell whose index stays in the window keeps it
    // without an ED_UpdateItem, so changed data behind it needs RefreshAll.
    for (ViewCell& cell : m_cells)
        if (cell.data >= i_DataCount) cell.data = -1;
    Recycle(true);
}

void ListScrollRect::Recycle(bool force) {
    const int wanted = std::min(ViewCellsWanted(), static_cast<int>(m_cells.size()));
    if (wanted <= 0) return;
    const float pitch = Pitch();
    float view = 0;
    if (sScrollRect)
        if (engine::RectTransform* r = sScrollRect->viewRect())
            view = b_Horizontal ? r->rect().width() : r->rect().height();
    // Finds the cell just before the view's near edge. Scrolled 3000 with view 1000 and pitch 300
    // gives 2350 / 300 = 7.83, so 7; cell 8 is the first one visible.
    const int lowest =
        pitch > 0 ? static_cast<int>(std::floor((Scrolled() - view / 2 - pitch / 2) / pitch)) : 0;
    // Near the end the window stops moving: 20 entries and 7 cells give a first index of at most
    // 13.
    const int first = std::clamp(lowest, 0, std::max(i_DataCount - wanted, 0));
    const int last = first + wanted;  // exclusive

    std::vector<bool> shown(static_cast<std::size_t>(wanted), false);
    std::vector<int> free;
    for (int i = 0; i < wanted; ++i) {
        const int d = m_cells[static_cast<std::size_t>(i)].data;
        // A cell keeps its index if that is in the window and not yet taken; duplicates and the
        // rest become free. Free cells thus match the gaps in number.
        if (d >= first && d < last && !shown[static_cast<std::size_t>(d - first)])
            shown[static_cast<std::size_t>(d - first)] = true;
        else
            free.push_back(i);
    }
    std::size_t next = 0;
    for (int d = first; d < last && next < free.size(); ++d) {
        if (shown[static_cast<std::size_t>(d - first)]) continue;
        const int cellIndex = free[next++];
        ViewCell& cell = m_cells[static_cast<std::size_t>(cellIndex)];
        // The index is stored before the event goes out, so a handler asking DataOfCell gets the
        // new one.
        cell.data = d;
        if (engine::GameObject* go = cell.go.Get()) go->SetActive(true);
        PlaceCell(cell);
        ED_UpdateItem.Invoke(cellIndex, d);
    }
    // The content's pivot depends on the count, so after a resize even cells that kept their index
    // must be anchored anew.
    if (force)
        for (ViewCell& cell : m_cells)
            PlaceCell(cell);
}

void ListScrollRect::RefreshAll() {
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].data >= 0) ED_UpdateItem.Invoke(static_cast<int>(i), m_cells[i].data);
}

glm::vec2 ListScrollRect::GetAnchoredPositionByPos(glm::vec2 pos) const {
    if (i_DataCount <= 0 || Pitch() <= 0) return pos;
    const float along = b_Horizontal ? -pos.x : pos.y;
    // Horizontally, (−700, 0) at pitch 300 becomes index 2 and returns (−600, 0).
    const int d = std::clamp(static_cast<int>(std::lround(along / Pitch())), 0, i_DataCount - 1);
    const float at = Pitch() * static_cast<float>(d);
    return b_Horizontal ? glm::vec2(-at, 0.0f) : glm::vec2(0.0f, at);
}

void ListScrollRect::SetTargetPos(int t) {
    if (i_DataCount <= 0) return;
    // With 5 entries the range is −4 to 0, so a request for −7 ends at data 4.
    i_TargetIndex = std::clamp(t, -(i_DataCount - 1), 0);
    const int data = -i_TargetIndex;
    if (sListToCenter && b_Horizontal) {
        sListToCenter->SetTargetPos(data);
        return;
    }
    if (engine::RectTransform* content = Content()) {
        const float at = Pitch() * static_cast<float>(data);
        content->SetAnchoredPosition(b_Horizontal ? glm::vec2(-at, 0.0f) : glm::vec2(0.0f, at));
        // Leftover scroll speed would carry the content off the cell it has just jumped to.
        if (sScrollRect) sScrollRect->StopMovement();
    }
    OnCentred();
}

void ListScrollRect::OnCentred() {
    if (i_DataCount <= 0) return;
    const int data = CenterDataIndex();
    i_TargetIndex = -data;
    // After a jump no cell may hold the centred index yet, so the window is refreshed before the
    // search.
    Recycle(false);
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].data == data) {
            ED_CenterItem.Invoke(static_cast<int>(i), data);
            return;
        }
}

int ListScrollRect::DataOfCell(int cellIndex) const {
    return cellIndex >= 0 && cellIndex < CellCount() ? m_cells[static_cast<std::size_t>(cellIndex)].data : -1;
}

engine::GameObject* ListScrollRect::Cell(int cellIndex) const {
    return cellIndex >= 0 && cellIndex < CellCount() ? m_cells[static_cast<std::size_t>(cellIndex)].go.Get()
                                                     : nullptr;
}

void ListScrollRect::LateUpdate() {
    Recycle(false);
}

}  // namespace game
