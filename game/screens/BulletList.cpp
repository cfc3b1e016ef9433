/*
 * Spreads a page of ammunition rows over a fixed set of slots and reports selections upwards
 * through ED_OnSelect. One UpdateShow fills the slots from a page, the other only redraws the rows
 * they already hold. Both finish drawing before they report, because the listener may call back
 * into the list.
 */
#include "game/screens/BulletList.h"

#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/screens/BulletShop.h"
#include "game/screens/ScreenUtils.h"

namespace game {

COLOSSUS_COMPONENT(BulletList);

void BulletList::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("lis_Item", lis_Item);
}

// The list is rebuilt with one entry per slot number, so an index in lis_Item matches a position
// in the page.
void BulletList::LoadState() {
    CommonInheritTool::LoadState();
    lis_Item.clear();
    for (int i = 0; i < kSlots; ++i)
        lis_Item.emplace_back(ScreenUtils::Child<BulletItem>(*gameObject(), "item_" + std::to_string(i)));
}

void BulletList::Report(const BulletTemplate::RowPtr& row) { ED_OnSelect.Invoke(row); }

void BulletList::UpdateShow(const std::vector<BulletTemplate::RowPtr>& page, const BulletTemplate::RowPtr& selected) {
    // The whole page is drawn before anything is reported: a report may make the panel redraw it.
    std::vector<BulletTemplate::RowPtr> shown;
    for (std::size_t i = 0; i < lis_Item.size(); ++i) {
        BulletItem* slot = lis_Item[i].Get();
        if (!slot) continue;
        // Dropped before the slot is refilled or emptied, so a slot without a row reports nothing.
        // With a page of four rows, slots 0 to 3 are filled and 4 to 8 cleared.
        slot->ED_OnSelect.Clear();
        if (i >= page.size() || !page[i]) {
            slot->Clear();
            continue;
        }
        slot->UpdateShow(page[i], selected);
        slot->ED_OnSelect.Set(engine::DelegateKey(this), [this](BulletTemplate::RowPtr row) { Report(row); });
        shown.push_back(page[i]);
    }
    // The type in use matters only while nothing is selected; if it is on another page, this one
    // reports nothing.
    const std::string inUse = BulletShop::InUse();
    for (const BulletTemplate::RowPtr& row : shown)
        if (BulletShop::Same(row, selected) || (!selected && row->key == inUse)) Report(row);
}

// Empty slots are skipped, and the match is kept until the loop ends, so it is reported once and
// after all slots are redrawn.
void BulletList::UpdateShow(const BulletTemplate::RowPtr& selected) {
    BulletTemplate::RowPtr holds;
    for (const engine::Ref<BulletItem>& slot : lis_Item)
        if (slot && slot->temp_Bullet) {
            slot->UpdateShow(selected);
            if (BulletShop::Same(slot->temp_Bullet, selected)) holds = slot->temp_Bullet;
        }
    if (holds) Report(holds);
}

}  // namespace game
