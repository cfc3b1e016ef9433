// The weapon workshop: "UI/Prefabs/WeaponUpPanel" with its tabs and upgrade rows, and the upgrade
// models "Entities/Prefabs/weapon_level/level_" + WeaponPrefab: the weapon's mesh with its accessories
// (muzzle device and muffler, bipod, sight, magazine), each in stages that show as the level rises,
// swapped by a shrink-and-grow clip whose "Switchover" event is the swap point.

#include <array>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/PlayerModels.h"
#include "content/builders/TableRecords.h"
#include "content/builders/UiScreensKit.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/screens/WeaponACC.h"
#include "game/screens/WeaponLevelModel.h"
#include "game/screens/WeaponLevelUp.h"
#include "game/screens/WeaponUpPanel.h"
#include "game/ui/SliderProgressBars.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace {

using content::UiScreensKit;
using engine::GameObject;
using game::WeaponUpType;

// Builds the workshop in two independent passes: a model template for each distinct weapon prefab
// that offers an upgrade, and one panel that serves all weapons. The weapon table drives the first
// pass: a row's flags decide which accessories are mounted on its mesh, at points worked out from
// the mesh's bounds. The type list below drives the second, giving one row and one tab per entry.
// Both passes leave alternatives stacked in one place, looks on a mount and buttons at the foot of
// the panel, for game code to switch between.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr const char* kAccessoryController = "Entities/Animation/Workshop/Accessory";
constexpr const char* kMeshFolder = "Entities/Models/WeaponLevel/";

// The workshop's type list, in the order the weapons' flags follow.
struct TypeEntry {
    WeaponUpType type;
    const char* caption;  // string key of the tab caption
    bool levels;          // an accessory with five levels (the row's b_Max)
    float barMax;         // the row bars' scale
};
// Entry i supplies row i of the panel and element i of its data list, so reordering the entries
// reorders the screen. The muffler's barMax goes unused, because its row gets no bars.
constexpr std::array<TypeEntry, 5> kTypes{{
    {WeaponUpType::Muffler, "@workshop_muffler", false, 1.0f},
    {WeaponUpType::Damage, "@workshop_damage", false, game::WeaponLevelUp::kDamageBarMax},
    {WeaponUpType::Stability, "@workshop_stability", true, 50.0f},
    {WeaponUpType::Crit, "@workshop_crit", true, 25.0f},
    {WeaponUpType::Reload, "@workshop_reload", true, 0.5f},
}};

// The flags hold one character per upgrade type, and '1' means the weapon offers it.
struct WeaponRow {
    std::string prefab;
    std::string flags;
};

// WeaponPrefab and the WeaponLevelUp flags of every weapon row, in table order.
std::vector<WeaponRow> ReadWeapons(const std::filesystem::path& contentDir) {
    // Columns as the table declares them: key, Level, UnlockLevel_B, UnlockLevel, WeaponLevelUp,
    // b_ChangeBullet, WeaponName, WeaponTips, en_WeaponType, WeaponPrefab, ...
    constexpr std::size_t kFlagsColumn = 4;
    constexpr std::size_t kPrefabColumn = 9;
    std::vector<WeaponRow> rows;
    // Checking the higher column covers both: a record needs at least ten fields, and a shorter
    // one is skipped without an error. Repeated prefabs are kept here and dropped in BuildModels.
    for (const auto& record : content::ReadTableRecords(contentDir / "tables" / "WeaponTemplate.txt"))
        if (record.size() > kPrefabColumn) rows.push_back({record[kPrefabColumn], record[kFlagsColumn]});
    return rows;
}

// ---------------------------------------------------------------------------------------------
// The panel.

// A bar without text: the dark track (optional) and its fill.
GameObject* RowBar(UiScreensKit& kit, GameObject* parent, const std::string& name, glm::vec4 fill, bool track,
                   float maxValue) {
    // Centred 400 from the row's left edge and 400 wide, the bar runs from 200 to 600, starting
    // level with the name above it and ending short of the value text at 635.
    GameObject* go = kit.At(name, parent, {0, 0.5f}, {400, -24}, {400, 24});
    if (track) kit.Image(go, UiScreensKit::kDark);
    // The fill stretches with the bar but is 6 units smaller both ways, which leaves a 3-unit rim
    // of the track showing around it.
    GameObject* fillGo = kit.Element("Fill", go, {0, 0}, {1, 1}, {0, 0}, {-6, -6});
    engine::Image* image = kit.Image(fillGo, fill);
    // A filled image is cut off at a fraction of its width instead of being resized, so the bar's
    // progress needs no layout change.
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    auto* bar = go->AddComponent<game::SliderProgressBars>();
    bar->FillRect = image;
    bar->unit = "";
    bar->MaxValue = maxValue;
    bar->progress = 0;
    return go;
}

// Lays out one type's row and returns its component, which the caller stores in the panel's data
// list.
game::WeaponLevelUp* UpgradeRow(UiScreensKit& kit, GameObject* parent, const TypeEntry& entry, float y) {
    GameObject* row = kit.Card("row_" + game::ToString(entry.type), parent, kCentre, {0, y}, {940, 118});
    GameObject* iconBg = kit.At("sp_iconbg", row, {0, 0.5f}, {70, 0}, {100, 100});
    kit.Image(iconBg, UiScreensKit::kWhite, "icon_tile");
    GameObject* icon = kit.At("sp_icon", iconBg, kCentre, {0, 0}, {84, 84});
    kit.Image(icon, UiScreensKit::kWhite, "level_" + game::ToString(entry.type));
    GameObject* name = kit.Label("tx_name", row, {0, 0.5f}, {350, 20}, {300, 56}, 40, UiScreensKit::kWhite);
    name->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    // The next level's bar lies under the present one, so the part it adds shows past its end. The
    // muffler has no values to show.
    if (entry.type != WeaponUpType::Muffler) {
        // Only the lower bar has a track, since one on the upper bar would hide the added part.
        // Both need the same scale for their ends to compare: with stability's 50, a present value
        // of 20 fills 40% and a next value of 25 fills 50%, so a tenth of the bar shows as the
        // gain.
        RowBar(kit, row, "Slider_Add", glm::vec4(0.55f, 0.92f, 0.55f, 1.0f), true, entry.barMax);
        RowBar(kit, row, "Slider_Fill", UiScreensKit::kPrimary, false, entry.barMax);
    }
    // The present value is right-aligned and the added one left-aligned, so the two texts meet at
    // the gap between them whatever their lengths. Both shrink to stay on one line within their
    // narrow boxes.
    GameObject* now = kit.Label("tx_now", row, {1, 0.5f}, {-230, 0}, {150, 70}, 44, UiScreensKit::kWhite);
    now->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleRight;
    UiScreensKit::FitOneLine(*now->GetComponent<engine::Text>());
    GameObject* add = kit.Label("tx_add", row, {1, 0.5f}, {-80, 0}, {130, 70}, 36, UiScreensKit::kVideo);
    add->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    UiScreensKit::FitOneLine(*add->GetComponent<engine::Text>());
    auto* component = row->AddComponent<game::WeaponLevelUp>();
    component->weaponUpType = entry.type;
    component->b_Max = entry.levels;
    return component;
}

// Assembles the panel from the back to the front, since later siblings are drawn over earlier
// ones, and writes the template last, once the panel component holds its rows and tabs.
void BuildWorkshop(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("WeaponUpPanel");
    // The backdrop takes raycasts, so touches that miss the controls stop here and do not reach
    // what lies behind the panel.
    kit.Image(kit.Stretch("bg", root), UiScreensKit::kDark, "white", true);
    GameObject* content = kit.Content(root);
    kit.GoldCounter(content, {24, -24});
    // The ribbon is narrower than the default to leave room for the button: centred at 50 and 420
    // wide it ends at 260, and the button begins at 310. At the default 820 it would run to 460,
    // beneath the button.
    kit.Ribbon(content, kCentre, {50, 880}, "workshop_title", 420);
    kit.Button("btn_Home", content, kCentre, {410, 880}, {200, 120}, UiScreensKit::kSecondary, "armoury_back",
               UiScreensKit::kWhite);

    // The model stage: the weapon lies across it, muzzle to the right.
    GameObject* stage = kit.Card("stage", content, kCentre, {0, 490}, {980, 520});
    stage->AddComponent<engine::RectMask2D>();
    // A lit backdrop, so that a dark rifle stands out from it.
    kit.Image(kit.Element("light", stage, {0, 0}, {1, 1}, {0, 0}, {-24, -24}), glm::vec4(0.45f, 0.53f, 0.63f, 0.6f));
    kit.Image(kit.At("floor", stage, {0.5f, 0}, {0, 80}, {932, 140}), glm::vec4(0.75f, 0.81f, 0.88f, 0.3f));
    GameObject* model = kit.At("tran_model", stage, kCentre, {0, -20}, {10, 10});
    // The weapon meshes are about one unit long, so this scale makes them some 560 reference units
    // long on a stage 980 wide. The rotation set next applies its right-hand factor first: 70
    // degrees about y swings the +z muzzle mostly to +x (sin 70 is about 0.94), then 8 degrees
    // about z lifts it.
    model->transform()->SetLocalScale(glm::vec3(560.0f));
    // Muzzle to the right, a little raised, turned a little towards the viewer.
    model->transform()->SetLocalRotation(glm::angleAxis(glm::radians(8.0f), glm::vec3(0, 0, 1)) *
                                         glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));

    // The tabs, one per type at most; the weapon's offered types take them in order.
    GameObject* tabs = kit.At("tabs", content, kCentre, {0, 160}, {1000, 110});
    auto* group = tabs->AddComponent<engine::ToggleGroup>();
    // One tab always stays selected. The loop below starts with only the first one on, which fits
    // that rule from the outset.
    group->allowSwitchOff = false;
    std::vector<engine::Ref<engine::Toggle>> toggles;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        // Five tabs 200 apart run from -400 to 400; at 190 wide they leave gaps of 10 and fit the
        // 1000-wide strip.
        engine::Toggle* toggle =
            kit.Tab("tg_" + std::to_string(i), tabs, kCentre, {-400.0f + 200.0f * i, 0}, {190, 100}, i == 0);
        toggle->SetGroup(group);
        kit.Label("tx_name", toggle->gameObject(), kCentre, {0, 0}, {180, 90}, 34, UiScreensKit::kWhite);
        toggles.emplace_back(toggle);
    }

    GameObject* rows = kit.At("rows", content, kCentre, {0, -230}, {1000, 640});
    std::vector<game::WeaponLevelData> datas;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        game::WeaponLevelData data;
        data.en_Type = kTypes[i].type;
        // Rows step down by 125 from 250 to -250, and a height of 118 leaves 7 between them. A
        // sixth entry would fall at -375, outside the 640-high holder.
        data.weaponLevelUp = UpgradeRow(kit, rows, kTypes[i], 250.0f - 125.0f * static_cast<float>(i));
        data.Tg_Name = kTypes[i].caption;
        datas.push_back(data);
    }

    kit.Label("tx_level", content, kCentre, {0, -600}, {900, 80}, 50, UiScreensKit::kWhite);
    // Seven buttons in the two groups below share this position and size, so active ones cover
    // each other and the panel has to show one at a time.
    const glm::vec2 at{0, -740};
    const glm::vec2 size{640, 170};
    // The group is as large as the whole design and centred in it, so positions inside it read the
    // same as positions in the content box.
    GameObject* levelGroup = kit.At("weaponUpButton", content, kCentre, {0, 0}, {1080, 1920});
    // The empty key leaves out the button's own caption, because the coin and the price text take
    // its place. The video count button below does the same for its text.
    GameObject* gold = kit.Button("btn_up_gold", levelGroup, kCentre, at, size, UiScreensKit::kPrimary, "",
                                  UiScreensKit::kPrimaryText);
    kit.Image(kit.At("icon_gold", gold, kCentre, {-170, 0}, {90, 90}), UiScreensKit::kWhite, "gold_coin");
    kit.Label("tx_Price", gold, kCentre, {50, 0}, {400, 150}, 66, UiScreensKit::kPrimaryText);
    kit.Button("btn_up_ads", levelGroup, kCentre, at, size, UiScreensKit::kVideo, "workshop_video_one",
               UiScreensKit::kWhite, true);
    GameObject* count = kit.Button("btn_up_ads_count", levelGroup, kCentre, at, size, UiScreensKit::kVideo, "",
                                   UiScreensKit::kWhite, true);
    kit.Label("tx_ads", count, kCentre, {30, 0}, {520, 160}, 42, UiScreensKit::kWhite);
    kit.Button("btn_up_max", levelGroup, kCentre, at, size, UiScreensKit::kBorder, "workshop_max",
               UiScreensKit::kWhite);

    GameObject* mufflerGroup = kit.At("MufflerButton", content, kCentre, {0, 0}, {1080, 1920});
    kit.Button("btn_muffler_ads", mufflerGroup, kCentre, at, size, UiScreensKit::kVideo, "workshop_muffler_get",
               UiScreensKit::kWhite, true);
    kit.Button("btn_muffler_select", mufflerGroup, kCentre, at, size, UiScreensKit::kPrimary, "workshop_fit",
               UiScreensKit::kPrimaryText);
    kit.Button("btn_muffler_unselect", mufflerGroup, kCentre, at, size, UiScreensKit::kSecondary, "workshop_unfit",
               UiScreensKit::kWhite);
    // The level buttons start active and the muffler's start hidden, so the two groups do not
    // overlap before the panel picks one.
    mufflerGroup->SetActive(false);

    auto* panel = root->AddComponent<game::WeaponUpPanel>();
    // The data entries point at the row components and the toggles at the tabs made above, so both
    // lists must be set before the template is written from this object tree.
    panel->lis_WeaponLevelDatas = datas;
    panel->lis_tg = toggles;
    ctx.WriteTemplate(game::WeaponUpPanel::kTemplate, *root);
}

// ---------------------------------------------------------------------------------------------
// The upgrade models.

namespace pal = kit::palette;

constexpr kit::Colour kSteel = pal::character::kArmour;
constexpr kit::Colour kSteelLight = pal::character::kArmourEdge;
constexpr kit::Colour kBlack = pal::character::kDeath;
constexpr kit::Colour kGold = pal::character::kGold;

// The look of a stage: plain steel, then blackened, then gold.
kit::Colour StageColour(int stage) {
    // The thresholds match the looks that are built: stage 1 is light steel, 3 is black and 5 is
    // gold.
    return stage >= 5 ? kGold : stage >= 3 ? kBlack : kSteelLight;
}

// Builds a cylinder from z0 to z1 by moving to the midpoint and turning its upright axis onto z.
// The Pop matters: without it, whatever is added next would inherit this placement.
void Tube(kit::MeshBuilder& b, float radius, float z0, float z1, float y = 0, int segments = 10) {
    b.PushTRS({0, y, (z0 + z1) / 2}, {90, 0, 0});
    b.Cylinder(radius, z1 - z0, segments);
    b.Pop();
}
// Places a box by its centre; the angles are in degrees and turn it about that centre, not about
// the mount point.
void BoxAt(kit::MeshBuilder& b, glm::vec3 at, glm::vec3 size, glm::vec3 euler = {}) {
    b.PushTRS(at, euler);
    b.Box(size);
    b.Pop();
}

// Each part is modelled about its mount point (the accessory's origin, which the swap clip scales).
std::shared_ptr<engine::Mesh> MuzzleDevice(int stage) {
    kit::MeshBuilder b;
    b.SetColour(StageColour(stage));
    // The device grows with its stage and starts at z = 0, so it extends forward from the muzzle:
    // 0.075 long at stage 1, 0.175 at stage 5.
    const float length = 0.05f + 0.025f * static_cast<float>(stage);
    Tube(b, 0.026f + 0.003f * static_cast<float>(stage), 0.0f, length);
    b.SetColour(kBlack);
    for (int i = 0; i < stage / 2 + 1; ++i)
        BoxAt(b, {0, 0.0f, 0.02f + 0.03f * static_cast<float>(i)}, {0.066f, 0.01f, 0.012f});
    return b.Build("muzzle_" + std::to_string(stage));
}

// One mesh serves all weapons, as the muffler has no stages. The steel rings at its ends have a
// radius 0.003 larger than the body, which keeps them visible around it.
std::shared_ptr<engine::Mesh> Muffler() {
    kit::MeshBuilder b;
    b.SetColour(kBlack);
    Tube(b, 0.04f, 0.0f, 0.26f, 0, 12);
    b.SetColour(kSteel);
    Tube(b, 0.043f, 0.0f, 0.025f, 0, 12);
    Tube(b, 0.043f, 0.235f, 0.26f, 0, 12);
    return b.Build("muffler");
}

std::shared_ptr<engine::Mesh> Bipod(int stage) {
    kit::MeshBuilder b;
    b.SetColour(kSteel);
    BoxAt(b, {0, -0.015f, 0}, {0.05f, 0.03f, 0.06f});
    b.SetColour(StageColour(stage));
    // Higher stages get longer legs spread wider: 0.125 at 16 degrees for stage 1, 0.225 at 24
    // degrees for stage 5.
    const float leg = 0.1f + 0.025f * static_cast<float>(stage);
    const float splay = 14.0f + 2.0f * static_cast<float>(stage);
    for (float side : {-1.0f, 1.0f}) {
        // The pivot sits on the underside of the mounting block, 0.03 below the mount. Boxes
        // placed inside this push are turned with it, so hanging the leg half its length below the
        // pivot keeps its top on the block at any splay, and the foot plate follows the leg's end.
        b.PushTRS({0, -0.03f, 0}, {0, 0, side * splay});
        BoxAt(b, {0, -leg / 2, 0}, {0.016f, leg, 0.016f});
        if (stage >= 3) BoxAt(b, {0, -leg, 0}, {0.04f, 0.012f, 0.04f});
        b.Pop();
    }
    return b.Build("bipod_" + std::to_string(stage));
}

std::shared_ptr<engine::Mesh> Sight(int stage) {
    kit::MeshBuilder b;
    b.SetColour(kSteel);
    BoxAt(b, {0, 0.012f, -0.04f}, {0.03f, 0.024f, 0.025f});
    BoxAt(b, {0, 0.012f, 0.04f}, {0.03f, 0.024f, 0.025f});
    b.SetColour(StageColour(stage));
    const float length = 0.12f + 0.03f * static_cast<float>(stage);
    const float radius = 0.025f + 0.004f * static_cast<float>(stage);
    // The blocks are 0.024 high, and raising the tube's centre by its own radius makes it rest on
    // them at every stage: at 0.053 for stage 1 and 0.069 for stage 5.
    Tube(b, radius, -length / 2, length / 2, 0.024f + radius, 12);
    b.SetColour(pal::city::kWindow);
    // The coloured collar over the last 0.02 at the front is 15% wider than the tube, since at
    // equal radius the two surfaces would coincide.
    Tube(b, radius * 1.15f, length / 2 - 0.02f, length / 2, 0.024f + radius, 12);
    return b.Build("sight_" + std::to_string(stage));
}

std::shared_ptr<engine::Mesh> Magazine(int stage) {
    kit::MeshBuilder b;
    b.SetColour(StageColour(stage));
    // The last stage is a drum turned to lie across the weapon. Its top is 0.015 below the mount,
    // so a short neck reaching down to 0.04 joins the two.
    if (stage >= 5) {
        b.PushTRS({0, -0.09f, 0}, {0, 0, 90});
        b.Cylinder(0.075f, 0.05f, 14);  // a drum
        b.Pop();
        BoxAt(b, {0, -0.02f, 0}, {0.04f, 0.04f, 0.06f});
    } else {
        // The box is centred half its depth down, so its top stays near the mount while higher
        // stages reach lower: 0.105 deep at stage 1 and 0.155 at stage 3.
        const float depth = 0.08f + 0.025f * static_cast<float>(stage);
        BoxAt(b, {0, -depth / 2, 0}, {0.04f, depth, 0.07f}, {12, 0, 0});
    }
    return b.Build("magazine_" + std::to_string(stage));
}

// The stages that change the look of each part.
constexpr int kLookStages[] = {1, 3, 5};

// A mount is a point in the weapon mesh's own space. The muffler has none of its own and hangs
// from the damage mount.
struct Mount {
    WeaponUpType type;
    glm::vec3 at;
};

// Where each part sits on a weapon mesh, from its bounds: the device and muffler at the muzzle, the
// bipod under the fore end, the sight on top, the magazine under the receiver.
std::vector<Mount> MountsOf(const engine::Mesh& weapon) {
    const engine::Bounds& b = weapon.bounds();
    const glm::vec3 lo = b.min(), hi = b.max();
    // All points lie on the weapon's middle plane, x = 0, and the muzzle is taken to be the mesh's
    // far end along +z. The bipod sits 72% of the way from back to front: on a mesh reaching from
    // -0.25 to 0.75 that is z = 0.47. The magazine's mount is 0.03 above the lowest point, so its
    // top sinks into the body.
    return {{WeaponUpType::Damage, {0, 0.03f, hi.z}},
            {WeaponUpType::Stability, {0, 0.0f, lo.z + 0.72f * (hi.z - lo.z)}},
            {WeaponUpType::Crit, {0, hi.y, b.center.z}},
            {WeaponUpType::Reload, {0, lo.y + 0.03f, b.center.z}}};
}

// One key with the same scale on all three axes, so the part keeps its proportions as it shrinks
// and grows.
nlohmann::json ScaleKey(float time, float s) {
    return {{"time", time}, {"value", {s, s, s}}};
}

// Still until "t_play"; then the part shrinks away, swaps at "Switchover" and springs back.
nlohmann::json AccessoryDocument() {
    using nlohmann::json;
    json idle = {{"name", "idle"},
                 {"length", 1.0f},
                 {"loop", true},
                 {"curves", {{{"path", ""}, {"property", "scale"}, {"keys", {ScaleKey(0, 1)}}}}}};
    // The event comes at 0.15, exactly when the part is at a twentieth of its size, so the change
    // of look is hardly seen. Move the event and that scale key together. The part then overshoots
    // to 1.25 and settles at 1, the scale idle holds, so returning to idle causes no jump.
    json play = {{"name", "play"},
                 {"length", 0.45f},
                 {"loop", false},
                 {"events",
                  {{{"time", 0.15f},
                    {"function", game::UGUIAnimationEvent::kCallFunction},
                    {"argument", game::WeaponACC::kSwitchoverEvent}}}},
                 {"curves",
                  {{{"path", ""},
                    {"property", "scale"},
                    {"keys", {ScaleKey(0, 1), ScaleKey(0.15f, 0.05f), ScaleKey(0.3f, 1.25f), ScaleKey(0.45f, 1)}}}}}};
    // The trigger starts "play" from any state. The way back has no condition, only an exit time
    // of 1, the end of the clip, so a swap returns to idle by itself.
    return {{"parameters", {{{"name", game::WeaponACC::kPlayTrigger}, {"type", "trigger"}}}},
            {"clips", {idle, play}},
            {"states", {{{"name", "idle"}, {"clip", "idle"}}, {{"name", "play"}, {"clip", "play"}}}},
            {"defaultState", "idle"},
            {"transitions",
             {{{"from", "*"},
               {"to", "play"},
               {"conditions", {{{"parameter", game::WeaponACC::kPlayTrigger}, {"mode", "if"}}}}},
              {{"from", "play"}, {"to", "idle"}, {"exitTime", 1.0f}}}}};
}

// Keeps what the weapons share, the accessory controller and the names of the part meshes already
// written, so one writer must serve the whole run. It holds a reference to the build context and
// must not outlive it.
class ModelWriter {
public:
    explicit ModelWriter(content::BuildContext& ctx) : m_ctx(ctx) {
        std::string error;
        const nlohmann::json doc = AccessoryDocument();
        m_controller = engine::AnimatorController::FromJson(doc, kAccessoryController, error);
        // A controller that fails to parse is reported but does not stop the models: the pointer
        // stays null and Accessory then leaves out the animator.
        if (!m_controller) {
            ctx.Error(std::string(kAccessoryController) + ": " + error);
            return;
        }
        ctx.WriteJson(std::string(kAccessoryController) + ".controller", doc);
    }

    // Writes one weapon's template. A prefab with no mesh still gets one, holding just the root
    // and its component, so the file exists for every weapon passed in.
    void Build(const WeaponRow& row) {
        engine::World& world = m_ctx.world();
        GameObject* root = world.CreateForBuild("level_" + row.prefab, nullptr, nullptr);
        auto mesh = content::PlayerModels::Weapon(row.prefab);
        if (mesh) {
            // Centred on the stage: the meshes have their grip at the origin and reach ~1 along +z.
            GameObject* body = world.CreateForBuild("model", nullptr, root->transform());
            // The accessories are children of this body, so mount points taken from the mesh's
            // bounds stay right despite the shift.
            body->transform()->SetLocalPosition(glm::vec3(0, 0, -0.25f));
            m_ctx.AddMesh(*body, std::string(kMeshFolder) + "weapon_" + row.prefab, *mesh,
                          {std::string(kit::materials::kVertexLit)});
            // The damage mount is also built for a weapon that offers only the muffler, because
            // the muffler hangs from it.
            for (const Mount& mount : MountsOf(*mesh))
                if (Offers(row, mount.type) || (mount.type == WeaponUpType::Damage && Offers(row, WeaponUpType::Muffler)))
                    Accessory(*body, row, mount);
        }
        root->AddComponent<game::WeaponLevelModel>();
        m_ctx.WriteTemplate(game::WeaponUpPanel::kModelFolder + row.prefab, *root);
    }

private:
    // The enum's numeric value is the index into the flags, so renumbering the enum would change
    // what the table means. A flags string too short for the type counts as not offered.
    static bool Offers(const WeaponRow& row, WeaponUpType type) {
        const auto index = static_cast<std::size_t>(type);
        return index < row.flags.size() && row.flags[index] == '1';
    }

    // A part mesh written once per build and attached wherever it is used.
    void Attach(GameObject& object, const std::string& name, const std::shared_ptr<engine::Mesh>& mesh) {
        const std::string path = kMeshFolder + name;
        // The name alone decides whether the mesh is written, so parts of different shape need
        // different names; hence the stage in them. On a repeat the mesh passed in is dropped and
        // the object refers to the one already stored.
        if (m_written.insert(name).second) m_ctx.WriteMesh(path, *mesh);
        kit::AttachMesh(object, path, {std::string(kit::materials::kVertexLit)});
    }

    // Builds one accessory at its mount with all its looks as children at the same origin. The
    // swap clip scales this parent, so the parts shrink towards the point where they meet the
    // weapon.
    void Accessory(GameObject& body, const WeaponRow& row, const Mount& mount) {
        engine::World& world = m_ctx.world();
        GameObject* acc = world.CreateForBuild("acc_" + game::ToString(mount.type), nullptr, body.transform());
        acc->transform()->SetLocalPosition(mount.at);
        for (int stage : kLookStages) {
            GameObject* look = world.CreateForBuild("Level_" + std::to_string(stage), nullptr, acc->transform());
            switch (mount.type) {
                case WeaponUpType::Damage: Attach(*look, "muzzle_" + std::to_string(stage), MuzzleDevice(stage)); break;
                case WeaponUpType::Stability: Attach(*look, "bipod_" + std::to_string(stage), Bipod(stage)); break;
                case WeaponUpType::Crit: Attach(*look, "sight_" + std::to_string(stage), Sight(stage)); break;
                // Reload is the one mount type left for the default; a new mount needs its own
                // case or it would get a magazine.
                default: Attach(*look, "magazine_" + std::to_string(stage), Magazine(stage)); break;
            }
            // No look is active in the template, not even stage 1, so a weapon shows bare mounts
            // until code switches one on.
            look->SetActive(false);
        }
        // The muffler sits beside the muzzle devices, outside the stage loop, because it is fitted
        // or removed and not upgraded.
        if (mount.type == WeaponUpType::Damage && Offers(row, WeaponUpType::Muffler)) {
            GameObject* muffler = world.CreateForBuild("Muffler", nullptr, acc->transform());
            Attach(*muffler, "muffler", Muffler());
            muffler->SetActive(false);
        }
        if (m_controller) acc->AddComponent<engine::Animator>()->SetController(m_controller);
        // The relay is on the same object as the animator, so that the clip's swap event finds it
        // there, next to the accessory component that deals with it.
        acc->AddComponent<game::UGUIAnimationEvent>();
        acc->AddComponent<game::WeaponACC>()->weaponUpType = mount.type;
    }

    content::BuildContext& m_ctx;
    std::shared_ptr<engine::AnimatorController> m_controller;
    std::set<std::string> m_written;
};

void BuildModels(content::BuildContext& ctx) {
    ModelWriter writer(ctx);
    std::set<std::string> done;
    for (const WeaponRow& row : ReadWeapons(ctx.contentDir())) {
        // This test comes before the name is recorded, so a row without upgrades does not keep a
        // later row with the same prefab from being built.
        if (row.flags.find('1') == std::string::npos) continue;
        // The first row that offers something decides a prefab's accessories; the flags of later
        // rows with that prefab are ignored.
        if (!done.insert(row.prefab).second) continue;
        writer.Build(row);
    }
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(UiWorkshop) {
    UiScreensKit kit(ctx);
    // The panel does not depend on this pass, so it is built even when the controller fails or the
    // table yields no weapons.
    BuildModels(ctx);
    BuildWorkshop(ctx, kit);
}
