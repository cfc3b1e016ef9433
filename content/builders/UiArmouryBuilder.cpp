// The armoury's screens: the offers "UI/Prefabs/NewWeaponPanel", "GetTryWeaponPanel" and
// "TryWeaponPanel", the showcase models "Entities/Prefabs/weapon_ui/ui_" + WeaponPrefab (made from the
// weapon meshes) and their looks "Entities/Materials/skin_" + weapon key and the grey "skin_-2".

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/PlayerModels.h"
#include "content/builders/TableRecords.h"
#include "content/builders/UiAmmunition.h"
#include "content/builders/UiScreensKit.h"
#include "content/kit/Materials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Material.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/screens/ItemPanel.h"
#include "game/screens/WeaponPanel.h"
#include "game/ui/ListScrollRect.h"
#include "game/ui/ListToCenter.h"
#include "game/ui/UGUIToggleGroup.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/TryWeaponPanel.h"
#include "game/screens/WeaponItem.h"

namespace {

using content::UiScreensKit;
using engine::GameObject;

// The usual anchor here: positions are then offsets from the parent's middle, with y pointing up.
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// The key is the row's identity, while several rows may share one prefab; the showcase builder
// relies on that difference.
struct WeaponRow {
    std::string key;
    std::string prefab;
};

// Key and WeaponPrefab of every weapon row, in table order.
std::vector<WeaponRow> ReadWeapons(const std::filesystem::path& contentDir) {
    // An unreadable table gives no records, so the caller simply gets an empty list.
    const auto records = content::ReadTableRecords(contentDir / "tables" / "WeaponTemplate.txt");
    // Columns as the table declares them: key, Level, UnlockLevel_B, UnlockLevel, WeaponLevelUp,
    // b_ChangeBullet, WeaponName, WeaponTips, en_WeaponType, WeaponPrefab, ...
    constexpr std::size_t kPrefabColumn = 9;
    // The column index counts from zero, so a record needs at least ten fields to have a prefab;
    // shorter ones are skipped.
    std::vector<WeaponRow> rows;
    for (const auto& record : records)
        if (record.size() > kPrefabColumn) rows.push_back({record[0], record[kPrefabColumn]});
    return rows;
}

// Lays a dimming plate over the whole root and returns the content object for the offer's own
// parts. The plate takes raycasts so that presses beside the card do not reach the screen beneath,
// and it is made first so that it lies behind the content.
GameObject* Modal(UiScreensKit& kit, GameObject* root) {
    GameObject* dim = kit.Stretch("dim", root);
    auto* raw = dim->AddComponent<engine::RawImage>();
    raw->color = UiScreensKit::kDim;
    raw->raycastTarget = true;
    return kit.Content(root);
}

// A star of light behind the weapon. Each strip runs through the centre and so makes two opposite
// rays: six strips at 0, 30, ... 150 degrees give twelve evenly spaced rays.
void Light(UiScreensKit& kit, GameObject* parent, glm::vec2 at) {
    GameObject* light = kit.At("tran_Light", parent, kCentre, at, {620, 620});
    for (int i = 0; i < 6; ++i) {
        GameObject* ray = kit.At("ray_" + std::to_string(i), light, kCentre, {0, 0}, {620, 70});
        ray->transform()->SetLocalRotation(glm::angleAxis(glm::radians(30.0f * i), glm::vec3(0, 0, 1)));
        kit.Image(ray, glm::vec4(1.0f, 0.85f, 0.3f, 0.3f));
    }
}

// The showcase cell: the slot template (inactive) with its model point; slots are made at run time.
GameObject* ItemCell(UiScreensKit& kit, GameObject* parent, glm::vec2 at) {
    GameObject* cell = kit.At("Item_Weapon", parent, kCentre, at, {600, 360});
    GameObject* slot = kit.Stretch("Toggle_Item", cell);
    GameObject* point = kit.At("model_point", slot, kCentre, {0, 0}, {10, 10});
    // Brings a model of about one unit up to interface size: a weapon 1 long becomes 420, which
    // fits the 600-wide cell.
    point->transform()->SetLocalScale(glm::vec3(420.0f));
    // The weapon meshes point along +z, away from the flat screen plane. A turn of -90 degrees
    // about y swings +z to -x, so the weapon is seen from the side.
    point->transform()->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
    slot->SetActive(false);
    cell->AddComponent<game::WeaponItem>();
    return cell;
}

// The frame shared by the offers: dimmed background, card, title, light, weapon cell, name and
// refusal button. The caller adds its accept buttons and its panel component, then writes the
// template.
GameObject* Offer(UiScreensKit& kit, const std::string& name, const std::string& titleKey) {
    GameObject* root = kit.PanelRoot(name);
    GameObject* content = Modal(kit, root);
    // Callers find this object by the name "card". It reaches from -600 to 600 in height; the
    // refusal button takes -545 to -415 and the name label -170 to -70, which leaves the space
    // between for the accept button at -290.
    GameObject* card = kit.Card("card", content, kCentre, {0, 0}, {940, 1200});
    GameObject* ribbon = kit.At("ribbon", card, kCentre, {0, 530}, {820, 150});
    kit.Image(ribbon, UiScreensKit::kPrimary);
    kit.Label("@" + titleKey, ribbon, kCentre, {0, 0}, {780, 130}, 72, UiScreensKit::kPrimaryText);
    Light(kit, card, {0, 180});
    ItemCell(kit, card, {0, 180});
    kit.Label("tx_WeaponName", card, kCentre, {0, -120}, {860, 100}, 66, UiScreensKit::kGold);
    kit.Button("btn_No", card, kCentre, {0, -480}, {420, 130}, UiScreensKit::kSecondary, "armoury_no",
               UiScreensKit::kWhite);
    return root;
}

// Builds the same screen for two templates that differ only in path and root name. The three
// accept buttons share one place and size, so they are alternatives: a plain one, one with an ads
// text and one with a gold price.
void BuildNewWeapon(content::BuildContext& ctx, UiScreensKit& kit, const char* path, const std::string& name) {
    GameObject* root = Offer(kit, name, "armoury_new_title");
    GameObject* card = root->transform()->FindDeep("card")->gameObject();
    kit.Button("btn_GetWeapon", card, kCentre, {0, -290}, {700, 160}, UiScreensKit::kVideo, "armoury_get",
               UiScreensKit::kWhite, true);
    // The caption is empty because the text is a separate label, tx_ads, which can be set on its
    // own; the gold button does the same with tx_gold.
    GameObject* ads = kit.Button("btn_GetWeaponAds", card, kCentre, {0, -290}, {700, 160}, UiScreensKit::kVideo,
                                 "", UiScreensKit::kWhite, true);
    kit.Label("tx_ads", ads, kCentre, {0, 0}, {560, 150}, 44, UiScreensKit::kWhite);
    GameObject* gold = kit.Button("btn_GetWeaponGold", card, kCentre, {0, -290}, {700, 160}, UiScreensKit::kPrimary,
                                  "", UiScreensKit::kPrimaryText);
    kit.Image(kit.At("icon_gold", gold, kCentre, {-150, 0}, {90, 90}), UiScreensKit::kWhite, "gold_coin");
    kit.Label("tx_gold", gold, kCentre, {60, 0}, {360, 140}, 64, UiScreensKit::kPrimaryText);
    root->AddComponent<game::NewWeaponPanel>();
    ctx.WriteTemplate(path, *root);
}

// The trial offer has a single way to accept, so unlike the new-weapon offer it needs neither an
// ads text nor a price.
void BuildTryWeapon(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = Offer(kit, "TryWeaponPanel", "armoury_try_title");
    GameObject* card = root->transform()->FindDeep("card")->gameObject();
    kit.Button("btn_GetWeapon", card, kCentre, {0, -290}, {700, 160}, UiScreensKit::kVideo, "armoury_try_get",
               UiScreensKit::kWhite);
    root->AddComponent<game::TryWeaponPanel>();
    ctx.WriteTemplate(game::TryWeaponPanel::kTemplate, *root);
}

// One weapon page: name and tips, the carousel with its arrows, the dots and the action buttons.
GameObject* WeaponPage(UiScreensKit& kit, GameObject* parent, const std::string& name, game::WeaponType type) {
    GameObject* page = kit.Stretch(name, parent);
    kit.Label("tx_Name", page, kCentre, {0, 590}, {900, 100}, 70, UiScreensKit::kGold);
    kit.Label("tx_Tips", page, kCentre, {0, 515}, {900, 60}, 40, UiScreensKit::kWhite);
    GameObject* stats = kit.Label("tx_Stats", page, kCentre, {0, 448}, {900, 56}, 36, UiScreensKit::kGold);
    // The line of figures varies in length, so it is fitted to one line instead of wrapping.
    UiScreensKit::FitOneLine(*stats->GetComponent<engine::Text>());

    // A lit stage, so that a dark rifle stands out from it.
    GameObject* view = kit.At("ScrollRect_Weapon", page, kCentre, {0, 150}, {900, 460});
    kit.Image(view, glm::vec4(0.45f, 0.53f, 0.63f, 0.6f), "white", true);
    kit.Image(kit.At("floor", view, {0.5f, 0}, {0, 60}, {900, 120}), glm::vec4(0.75f, 0.81f, 0.88f, 0.35f));
    // Clips the cells to the stage. A centred 600-wide cell in the 900-wide view leaves 150 on
    // either side, where parts of its neighbours can show.
    view->AddComponent<engine::RectMask2D>();
    GameObject* content = kit.At("content", view, kCentre, {0, 0}, {600, 400});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    // Sideways only, since the weapons lie in one row.
    scroll->vertical = false;
    auto* list = view->AddComponent<game::ListScrollRect>();
    // The same size as the content above, which therefore starts exactly one cell large; change
    // the two together.
    list->CellSize = {600, 400};
    view->AddComponent<game::ListToCenter>();
    // The template hangs on the page, outside the scrolled content, so it is not itself one of the
    // row's cells. It shares the view's centre at {0, 150}.
    ItemCell(kit, page, {0, 150});

    kit.Button("btn_Left", page, kCentre, {-400, 150}, {110, 160}, UiScreensKit::kSecondary, "", UiScreensKit::kWhite);
    // The arrow is a label inside the button, which is why the button is given no caption. The
    // button is looked up by the name it has just received.
    kit.Label("arrow", page->transform()->FindDeep("btn_Left")->gameObject(), kCentre, {0, 0}, {100, 150}, 80,
              UiScreensKit::kWhite, "<");
    kit.Button("btn_Right", page, kCentre, {400, 150}, {110, 160}, UiScreensKit::kSecondary, "", UiScreensKit::kWhite);
    kit.Label("arrow", page->transform()->FindDeep("btn_Right")->gameObject(), kCentre, {0, 0}, {100, 150}, 80,
              UiScreensKit::kWhite, ">");

    // One dot per weapon of the page, in a row; the shown weapon's dot is lit.
    GameObject* dots = kit.At("tg_Weapon", page, kCentre, {0, -110}, {900, 40});
    dots->AddComponent<engine::ToggleGroup>();
    dots->AddComponent<game::UGUIToggleGroup>();
    // The layout group places whatever dots are put in the row. A dot of 34 plus a gap of 22 takes
    // 56, so the width of 900 holds 16 dots: 16 * 34 + 15 * 22 = 874.
    auto* row = dots->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 22;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    // The dot template is a child of the page and not of the row; inside the row, the layout would
    // give it a place of its own.
    GameObject* dot = kit.At("go_Toggle_Weapon", page, kCentre, {0, -110}, {34, 34});
    kit.Image(dot, UiScreensKit::kBorder, "white", true);
    // Stretched over the dot but 8 smaller each way, 26 by 26 within 34, so that the border colour
    // still shows around a lit dot.
    GameObject* lit = kit.Element("on", dot, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    auto* toggle = dot->AddComponent<engine::Toggle>();
    toggle->isOn = false;
    // The toggle shows this graphic only while it is on, which is what lights the dot.
    toggle->graphic = kit.Image(lit, UiScreensKit::kPrimary);

    kit.Label("tx_UnlockTips", page, kCentre, {0, -190}, {900, 80}, 40, UiScreensKit::kWhite);
    // Six state buttons share this place and size, filling -405 to -255 in height. The upgrade
    // button lies apart at -565 to -435 because it can be shown together with one of them.
    const glm::vec2 at{0, -330};
    const glm::vec2 size{560, 150};
    kit.Button("btn_ok", page, kCentre, at, size, UiScreensKit::kPrimary, "armoury_use", UiScreensKit::kPrimaryText);
    kit.Button("btn_useing", page, kCentre, at, size, UiScreensKit::kBorder, "armoury_inuse", UiScreensKit::kWhite);
    kit.Button("btn_unlock", page, kCentre, at, size, UiScreensKit::kBorder, "armoury_locked", UiScreensKit::kWhite);
    kit.Button("btn_signin", page, kCentre, at, size, UiScreensKit::kSecondary, "armoury_signin", UiScreensKit::kWhite);
    GameObject* ads = kit.Button("btn_adsget", page, kCentre, at, size, UiScreensKit::kVideo, "", UiScreensKit::kWhite, true);
    kit.Label("tx_Ads", ads, kCentre, {20, 0}, {460, 140}, 42, UiScreensKit::kWhite);
    GameObject* gold = kit.Button("btn_GoldBuy", page, kCentre, at, size, UiScreensKit::kPrimary, "", UiScreensKit::kPrimaryText);
    kit.Image(kit.At("icon_gold", gold, kCentre, {-150, 0}, {80, 80}), UiScreensKit::kWhite, "gold_coin");
    kit.Label("tx_GoldBuy", gold, kCentre, {50, 0}, {340, 140}, 60, UiScreensKit::kPrimaryText);
    kit.Button("btn_level", page, kCentre, {0, -500}, {460, 130}, UiScreensKit::kSecondary, "armoury_upgrade", UiScreensKit::kWhite);
    // The state buttons lie on one another: the page shows the ones its weapon's state asks for, and
    // none before it knows the weapon (a press in the first frames would reach a button of no weapon).
    for (const char* name : {"btn_ok", "btn_useing", "btn_unlock", "btn_signin", "btn_adsget", "btn_GoldBuy", "btn_level"})
        page->transform()->FindDeep(name)->gameObject()->SetActive(false);
    // The three weapon pages are built alike; this type is what tells the component which weapons
    // are its own.
    page->AddComponent<game::WeaponPanel>()->em_WeaponType = type;
    return page;
}

// The full armoury screen: header, four tabs and their pages. Tabs, captions and pages are listed
// in the same order, so a new tab needs an entry in each, and the loop bound and spacing must
// follow.
void BuildItemPanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("ItemPanelB");
    kit.Image(kit.Stretch("bg", root), UiScreensKit::kDark, "white", true);
    GameObject* content = kit.Content(root);
    kit.GoldCounter(content, {24, -24});
    kit.Ribbon(content, kCentre, {50, 880}, "armoury_title", 420);
    kit.Button("btn_Home", content, {0.5f, 0.5f}, {410, 880}, {200, 120}, UiScreensKit::kSecondary, "armoury_back",
               UiScreensKit::kWhite);
    const char* tabs[] = {"toggle_Weapon", "toggle_Musket", "toggle_ColdWeapon", "toggle_Bullet"};
    const char* captions[] = {"@armoury_tab_sniper", "@armoury_tab_musket", "@armoury_tab_cold", "@armoury_tab_ammo"};
    for (int i = 0; i < 4; ++i) {
        // The centres fall at -375, -125, 125 and 375; at 240 wide that leaves gaps of 10. Only
        // the first tab starts switched on.
        engine::Toggle* toggle = kit.Tab(tabs[i], content, kCentre, {-375.0f + 250.0f * i, 700}, {240, 110}, i == 0);
        kit.Label(captions[i], toggle->gameObject(), kCentre, {0, 0}, {230, 100}, 40, UiScreensKit::kWhite);
    }
    // All four pages lie in this one rectangle. Its top is at -100 + 700 = 600, below the tabs,
    // whose lower edge is at 700 - 55 = 645.
    GameObject* pages = kit.At("pages", content, kCentre, {0, -100}, {1000, 1400});
    WeaponPage(kit, pages, "go_Weapon", game::WeaponType::Sniper);
    WeaponPage(kit, pages, "go_Musket", game::WeaponType::Musket);
    WeaponPage(kit, pages, "go_ColdWeapon", game::WeaponType::Cold);
    content::UiAmmunition::Page(kit, pages);
    root->AddComponent<game::ItemPanel>();
    ctx.WriteTemplate(game::ItemPanel::kTemplate, *root);
}

// Writes two things from the weapon table: one material per weapon key and one model per distinct
// prefab. The grey material belongs to no row and is written even when the table is empty.
void BuildShowcaseModels(content::BuildContext& ctx) {
    engine::World& world = ctx.world();
    const std::vector<WeaponRow> rows = ReadWeapons(ctx.contentDir());
    engine::Material grey{std::string(kit::materials::kShaderLit)};
    grey.SetColor(glm::vec4(0.35f, 0.36f, 0.40f, 1.0f));
    ctx.WriteMaterial(game::WeaponItem::kGreyMaterial, grey);
    std::set<std::string> prefabs;
    for (const WeaponRow& row : rows) {
        engine::Material own{std::string(kit::materials::kShaderLit)};
        // This must come before the duplicate test: a weapon that shares its prefab still needs
        // its own material. Rows a and b with the same prefab p give two materials but one ui_p.
        ctx.WriteMaterial(game::WeaponItem::kSkinFolder + row.key, own);
        if (!prefabs.insert(row.prefab).second) continue;
        auto mesh = content::PlayerModels::Weapon(row.prefab);
        GameObject* root = world.CreateForBuild("ui_" + row.prefab, nullptr, nullptr);
        // A prefab without a mesh still gets its template, an empty root, so that the path exists
        // for each prefab in the table.
        if (mesh) {
            // The mesh goes on a child so that the shift stays inside the template and the root
            // can be placed freely. A weapon from 0 to 1 along z then spans -0.4 to 0.6.
            GameObject* model = world.CreateForBuild("model", nullptr, root->transform());
            // Centred on the cell: the meshes have their grip at the origin and reach ~1 along +z.
            model->transform()->SetLocalPosition(glm::vec3(0, 0, -0.4f));
            ctx.AddMesh(*model, "Entities/Models/WeaponUi/" + row.prefab, *mesh, {std::string(kit::materials::kVertexLit)});
        }
        ctx.WriteTemplate(game::WeaponItem::kModelFolder + row.prefab, *root);
    }
}

}  // namespace

// One kit serves all the screens. The showcase models need only the context, and the new-weapon
// screen is built twice, once for each of its templates.
COLOSSUS_CONTENT_BUILDER(UiArmoury) {
    UiScreensKit kit(ctx);
    BuildShowcaseModels(ctx);
    BuildNewWeapon(ctx, kit, game::NewWeaponPanel::kTemplate, "NewWeaponPanel");
    BuildNewWeapon(ctx, kit, game::NewWeaponPanel::kTryTemplate, "GetTryWeaponPanel");
    BuildTryWeapon(ctx, kit);
    BuildItemPanel(ctx, kit);
}
