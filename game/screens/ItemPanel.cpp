/*
 * Runs the armoury's four tabs, keeping one page visible and its toggle lit. The awake hook picks
 * the first tab from the equipped weapon, and the start hook shows it and then connects the pages'
 * close events and the toggles. Tab changes go through ShowTab, which keeps pages, toggles and
 * `b_Pendant` in step. The home button and the pages' close events share one way out,
 * OnClosePanel.
 */
#include "game/screens/ItemPanel.h"

#include <cstdint>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/WeaponShop.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(ItemPanel);

void ItemPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("toggle_Weapon", toggle_Weapon);
    archive.Field("toggle_Musket", toggle_Musket);
    archive.Field("toggle_ColdWeapon", toggle_ColdWeapon);
    archive.Field("toggle_Bullet", toggle_Bullet);
    archive.Field("go_Weapon", go_Weapon);
    archive.Field("go_Musket", go_Musket);
    archive.Field("go_ColdWeapon", go_ColdWeapon);
    archive.Field("go_Bullet", go_Bullet);
    archive.Field("sWeaponPanel", sWeaponPanel);
    archive.Field("sMusketPanel", sMusketPanel);
    archive.Field("sColdWeaponPanel", sColdWeaponPanel);
    archive.Field("sBulletPanel", sBulletPanel);
    archive.Field("btn_Home", btn_Home);
}

void ItemPanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(toggle_Weapon, root, "toggle_Weapon");
    ScreenUtils::Bind(toggle_Musket, root, "toggle_Musket");
    ScreenUtils::Bind(toggle_ColdWeapon, root, "toggle_ColdWeapon");
    ScreenUtils::Bind(toggle_Bullet, root, "toggle_Bullet");
    ScreenUtils::BindObject(go_Weapon, root, "go_Weapon");
    ScreenUtils::BindObject(go_Musket, root, "go_Musket");
    ScreenUtils::BindObject(go_ColdWeapon, root, "go_ColdWeapon");
    ScreenUtils::BindObject(go_Bullet, root, "go_Bullet");
    // The page components are looked up from their page objects, so the `go_` references above
    // must be bound first; a page that is missing leaves its panel reference unbound.
    if (go_Weapon) ScreenUtils::Bind(sWeaponPanel, *go_Weapon, "go_Weapon");
    if (go_Musket) ScreenUtils::Bind(sMusketPanel, *go_Musket, "go_Musket");
    if (go_ColdWeapon) ScreenUtils::Bind(sColdWeaponPanel, *go_ColdWeapon, "go_ColdWeapon");
    if (go_Bullet) ScreenUtils::Bind(sBulletPanel, *go_Bullet, "go_Bullet");
    ScreenUtils::Bind(btn_Home, root, "btn_Home");
}

// Types without a case of their own fall to tab 0. The ammunition tab, 3, is never returned, since
// it belongs to no weapon type.
int ItemPanel::TabOf(WeaponType type) {
    switch (type) {
        case WeaponType::Musket: return 1;
        case WeaponType::Cold: return 2;
        default: return 0;
    }
}

void ItemPanel::SuperOnAwake() {
    if (btn_Home) btn_Home->onClick.Add(this, &ItemPanel::OnClosePanel);
    // An equipped key missing from the table is a data error: open on the sniper tab.
    const WeaponTemplate::RowPtr equipped = WeaponTemplate::Tem(WeaponShop::Equipped());
    b_Pendant = equipped ? TabOf(equipped->en_WeaponType) : 0;
}

void ItemPanel::SuperOnStart() {
    // ShowTab also writes `b_Pendant`, so a repeated start hook stays on the tab last shown rather
    // than going back to the equipped weapon's.
    ShowTab(b_Pendant);
    for (WeaponPanel* page : {sWeaponPanel.Get(), sMusketPanel.Get(), sColdWeaponPanel.Get()})
        if (page) {
            // Once each, however often the start hook runs.
            page->ED_OnClickClose.Remove(this);
            page->ED_OnClickClose.Add(this, [this] { OnClosePanel(); });
        }
    if (sBulletPanel) {
        sBulletPanel->ED_OnClickClose.Remove(this);
        sBulletPanel->ED_OnClickClose.Add(this, [this] { OnClosePanel(); });
    }
    const engine::Ref<engine::Toggle> toggles[] = {toggle_Weapon, toggle_Musket, toggle_ColdWeapon, toggle_Bullet};
    for (int tab = 0; tab < 4; ++tab)
        if (toggles[tab])
        {
            // The key joins this panel with the tab number plus one, giving 1 to 4. Remove and Add
            // must use the same key, or a repeated start hook would stack a second handler on the
            // toggle.
            const engine::DelegateKey key(this, static_cast<std::uint64_t>(tab + 1));
            toggles[tab]->onValueChanged.Remove(key);
            toggles[tab]->onValueChanged.Add(key, [this, tab](bool on) {
                // A change of tab can report one toggle going off and another going on; only the
                // one going on selects a page.
                if (on) ShowTab(tab);
            });
        }
}

// With `tab` 2, only index 2 passes the comparison: the cold weapon page and its toggle go on and
// the other three pairs go off. A missing page or toggle is skipped without disturbing the rest.
void ItemPanel::ShowTab(int tab) {
    b_Pendant = tab;
    const engine::Ref<engine::GameObject> pages[] = {go_Weapon, go_Musket, go_ColdWeapon, go_Bullet};
    const engine::Ref<engine::Toggle> toggles[] = {toggle_Weapon, toggle_Musket, toggle_ColdWeapon, toggle_Bullet};
    for (int i = 0; i < 4; ++i) {
        if (pages[i]) pages[i]->SetActive(i == tab);
        // Set without notifying, because a notification would call back into ShowTab from the
        // handlers added in SuperOnStart.
        if (toggles[i]) toggles[i]->SetIsOnWithoutNotify(i == tab);
    }
}

void ItemPanel::OnClosing() {
    WeaponShop::ReloadPlayerWeapon();
}

}  // namespace game
