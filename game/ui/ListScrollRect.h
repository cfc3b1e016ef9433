#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/CommonInheritTool.h"

namespace game {

class ListToCenter;

// A recycling list over a scroll view on the same object: a few view cells show a long run of data,
// each cell taking another data index as it scrolls out of view.
//
// Layout: data index d sits `CellSize` × d along the list from the content's origin (to the right, or
// downwards for a vertical list), and the content at position −CellSize.x × d (+CellSize.y × d
// vertically) shows d in the middle of the view. The list keeps as many cells as cover the view plus
// one on each side (never more than the data).
//
// Target index: t brings data index −t to the centre (the armoury walks its list with 0, −1, −2, ...),
// so AddTargetIndex(+1) moves one cell back and AddTargetIndex(−1) one cell on. With a ListToCenter on
// the object the move glides and snaps; without one it jumps.
class ListScrollRect : public CommonInheritTool {
public:
    // Makes the view cell `cellIndex` showing data `dataIndex`; the list parents it under the content.
    using CreateCell = std::function<engine::GameObject*(int cellIndex, int dataIndex)>;

    glm::vec2 CellSize{300.0f, 300.0f};
    bool b_Horizontal = true;
    engine::Ref<engine::ScrollRect> sScrollRect;
    engine::Ref<ListToCenter> sListToCenter;
    int i_DataCount = 0;
    int i_TargetIndex = 0;

    // (cell index, data index): a cell was given another data index.
    engine::ED_Void_I_I ED_UpdateItem;
    // (cell index, data index): a cell settled in the centre.
    engine::ED_Void_I_I ED_CenterItem;

    // Sets the data count and makes the view cells that are still missing with `fun`; cells beyond what
    // the new count needs are hidden.
    void ListViewTranCount(int count, CreateCell fun);
    // Scrolls to target index `t` (clamped to the data).
    void SetTargetPos(int t);
    void AddTargetIndex(int step) { SetTargetPos(i_TargetIndex + step); }
    // Raises ED_UpdateItem for every cell (the data behind them changed).
    void RefreshAll();

    // The content position of the cell nearest to `pos` (within the data).
    glm::vec2 GetAnchoredPositionByPos(glm::vec2 pos) const;
    // The data index at the centre for the current content position.
    int CenterDataIndex() const;
    // Called once the content has settled on a cell: raises ED_CenterItem for it.
    void OnCentred();

    int CellCount() const { return static_cast<int>(m_cells.size()); }
    // The data index cell `cellIndex` shows, or -1.
    int DataOfCell(int cellIndex) const;
    engine::GameObject* Cell(int cellIndex) const;
    engine::RectTransform* Content() const;

    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct ViewCell {
        engine::Ref<engine::GameObject> go;
        int data = -1;
    };
    float Pitch() const { return b_Horizontal ? CellSize.x : CellSize.y; }
    // Content position along the list axis, positive towards later data.
    float Scrolled() const;
    int ViewCellsWanted() const;
    void PlaceCell(ViewCell& cell);
    // Gives the cells the data indices of the window around the centre.
    void Recycle(bool force);
    void ShapeContent();

    std::vector<ViewCell> m_cells;
    CreateCell m_create;
};

}  // namespace game
