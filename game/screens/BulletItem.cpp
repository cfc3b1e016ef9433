/*
 * Draws one ammunition slot and passes its clicks on. UpdateShow sets the icon, lock cover, marks
 * and click handler from the row and from what BulletShop says about it; a null row goes to Clear.
 * Slots are reused for other rows, so each redraw sets these parts again instead of relying on
 * what the last row left.
 */
#include "game/screens/BulletItem.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/screens/BulletShop.h"
#include "game/screens/ScreenUtils.h"
#include "game/ui/UGUIAtlas.h"

namespace game {

COLOSSUS_COMPONENT(BulletItem);

void BulletItem::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("btn_Select", btn_Select);
    archive.Field("sp_icon", sp_icon);
    archive.Field("go_unlock", go_unlock);
    archive.Field("go_select_1", go_select_1);
    archive.Field("go_select_2", go_select_2);
}

void BulletItem::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    // The button is looked for on the slot's own object, not on a named child, and one already set
    // is kept.
    if (!btn_Select) btn_Select = root.GetComponent<engine::Button>();
    ScreenUtils::Bind(sp_icon, root, "sp_icon");
    ScreenUtils::BindObject(go_unlock, root, "unlock");
    ScreenUtils::BindObject(go_select_1, root, "sp_select_1");
    ScreenUtils::BindObject(go_select_2, root, "sp_select_2");
}

// The first call has to come before the first SetSprite, or a row's icon would be kept as the
// template's. The flag, not the pointer, marks it as taken, because the template may have no
// sprite.
const std::shared_ptr<engine::Sprite>& BulletItem::TemplateIcon() {
    if (!m_hasTemplateIcon && sp_icon) {
        m_templateIcon = sp_icon->GetSprite();
        m_hasTemplateIcon = true;
    }
    return m_templateIcon;
}

// The icon folder constant already ends in "icon_", so a sign-in row with prefab "a" loads
// "UI/Sprite/Icon/icon_a", while a gold row asks the atlas for "icon_a".
std::shared_ptr<engine::Sprite> BulletItem::IconOf(const BulletTemplate& row) {
    if (row.UnlockType == BulletShop::kGold) return UGUIAtlas::GetSprite(AtlasType::Game, "icon_" + row.BulletPrefab);
    if (row.UnlockType == BulletShop::kSignIn)
        return engine::Resources::Get().Load<engine::Sprite>(kSignInIconFolder + row.BulletPrefab);
    return nullptr;
}

void BulletItem::UpdateShow(const BulletTemplate::RowPtr& selected) { UpdateShow(temp_Bullet, selected); }

void BulletItem::UpdateShow(const BulletTemplate::RowPtr& temp, const BulletTemplate::RowPtr& selected) {
    // Cleared first so that redrawing does not stack handlers, and a slot that turns out locked is
    // left with none.
    if (btn_Select) btn_Select->onClick.Clear();
    temp_Bullet = temp;
    if (!temp) {
        Clear();
        return;
    }
    const BulletTemplate& row = *temp;
    if (sp_icon) {
        auto icon = IconOf(row);
        // Fetched on each draw, even when the row has its own icon, so that the template's sprite
        // is saved before the next line replaces it.
        const auto& fallback = TemplateIcon();
        sp_icon->SetSprite(icon ? icon : fallback);
    }
    if (BulletShop::Shown(row)) {
        if (sp_icon) sp_icon->gameObject()->SetActive(true);
        SetActive(go_unlock, false);
        SetActive(go_select_2, BulletShop::IsInUse(row));
        if (btn_Select) btn_Select->onClick.Add(this, &BulletItem::OnClickSelect);
    } else {
        SetActive(go_unlock, true);
        if (sp_icon) sp_icon->gameObject()->SetActive(false);
        SetActive(go_select_2, false);
    }
    // With nothing selected the frame stays as it was; otherwise it goes on or off, which also
    // takes it from the slot selected before.
    if (selected) Select(BulletShop::Same(selected, temp));
}

// Puts the template's icon back as well, although hidden, so no picture of the former row remains
// in a reused slot.
void BulletItem::Clear() {
    if (btn_Select) btn_Select->onClick.Clear();
    temp_Bullet = nullptr;
    if (sp_icon) {
        sp_icon->SetSprite(TemplateIcon());
        sp_icon->gameObject()->SetActive(false);
    }
    SetActive(go_unlock, true);
    SetActive(go_select_1, false);
    SetActive(go_select_2, false);
}

void BulletItem::Select(bool on) { SetActive(go_select_1, on); }

void BulletItem::OnClickSelect() {
    if (temp_Bullet) ED_OnSelect.Invoke(temp_Bullet);
}

}  // namespace game
