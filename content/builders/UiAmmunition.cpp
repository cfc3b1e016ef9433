/*
 * Builds the ammunition page of the user interface and the small models shown on it. A bullet key
 * is reduced to its number, which picks one of the drawing functions, and these fill one mesh
 * builder with coloured primitives about a unit tall. The page is assembled from kit elements: a
 * showcase for the model, the action buttons, a scroll view, and inactive templates for a grid of
 * slots and a page dot. Sizes are shared between these parts, so the model scale, the grid and the
 * scroll cell have to be changed together.
 */
#include "content/builders/UiAmmunition.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/builders/UiScreensKit.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/data/BulletTemplate.h"
#include "game/screens/BulletItem.h"
#include "game/screens/BulletList.h"
#include "game/screens/BulletPanel.h"
#include "game/ui/ButtonEffect.h"
#include "game/ui/ListScrollRect.h"
#include "game/ui/ListToCenter.h"
#include "game/ui/UGUIToggleGroup.h"

namespace content {

namespace {

namespace pal = kit::palette;
using engine::GameObject;
using kit::Colour;
using kit::MeshBuilder;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr int kRound = 16;

constexpr Colour kBrass{0xD9A13B};
constexpr Colour kCopper{0xB87333};
constexpr Colour kMetal = pal::character::kArmour;
constexpr Colour kMetalHi = pal::character::kArmourEdge;
constexpr Colour kDarkMetal{0x34383F};
constexpr Colour kOlive{0x5E6B3A};
constexpr Colour kIce{0x7FD3F5};

// A cartridge: casing from the rim at y = -0.5 to the neck, the bullet up to its point at 0.53.
// `slim` narrows it, `band` (when not black) rings the casing.
void Round(MeshBuilder& b, Colour casing, Colour tip, float slim = 1.0f, Colour band = Colour{0}) {
    // Scaling x and z alone makes the round slimmer without changing its height.
    b.PushTRS({0, 0, 0}, {0, 0, 0}, {slim, 1, slim});
    b.SetColour(casing);
    b.Lathe({{0.17f, -0.5f}, {0.17f, -0.46f}, {0.14f, -0.44f}, {0.14f, -0.40f}, {0.16f, -0.38f},
             {0.16f, 0.05f}, {0.12f, 0.14f}, {0.12f, 0.16f}},
            kRound);
    b.SetColour(tip);
    // The bullet starts at y = 0.12, below the casing's end at 0.16, and is 0.001 wider than the
    // neck, so no gap shows between them.
    b.Lathe({{0.121f, 0.12f}, {0.121f, 0.2f}, {0.105f, 0.3f}, {0.08f, 0.4f}, {0.045f, 0.48f}, {0.0f, 0.53f}},
            kRound);
    // Black stands for no band, so a band cannot be pure black. Its radius of 0.163 is just over
    // the casing's 0.16, which keeps it visible.
    if (band.hex != 0) {
        b.SetColour(band);
        b.PushTranslate({0, -0.15f, 0});
        b.Cylinder(0.163f, 0.06f, kRound);
        b.Pop();
    }
    b.Pop();
}

// Pushes a transform that the caller must end with Pop; one left open would shift everything drawn
// after it.
void At(MeshBuilder& b, glm::vec3 position, glm::vec3 euler = {}) { b.PushTRS(position, euler); }

void Rocket(MeshBuilder& b) {
    b.SetColour(pal::city::kWallBlueGrey);
    // Centred on y = -0.05, the 0.6 tall body ends at 0.25, where the nose profile begins.
    At(b, {0, -0.05f, 0});
    b.Cylinder(0.13f, 0.6f, kRound);
    b.Pop();
    b.SetColour(kDarkMetal);
    At(b, {0, 0.15f, 0});
    b.Cylinder(0.135f, 0.05f, kRound);
    b.Pop();
    b.SetColour(pal::harbour::kContainerRed);
    b.Lathe({{0.13f, 0.25f}, {0.12f, 0.33f}, {0.09f, 0.42f}, {0.05f, 0.5f}, {0.0f, 0.55f}}, kRound);
    b.SetColour(kDarkMetal);
    At(b, {0, -0.4f, 0});
    b.Cylinder(0.11f, 0.08f, 0.1f, kRound);
    b.Pop();
    b.SetColour(kMetal);
    for (int i = 0; i < 4; ++i) {
        // The outer transform turns and the inner one moves outwards along the turned axis, which
        // spreads the fins round the body. Both have to be popped for each fin.
        At(b, {0, -0.27f, 0}, {0, 90.0f * static_cast<float>(i), 0});
        At(b, {0, 0, 0.17f});
        b.Box({0.025f, 0.22f, 0.14f});
        b.Pop();
        b.Pop();
    }
    b.SetColour(pal::effects::kFlame);
    // The half turn about x points the flame downwards.
    At(b, {0, -0.53f, 0}, {180, 0, 0});
    b.Cone(0.07f, 0.14f, 8);
    b.Pop();
}

void Grenade(MeshBuilder& b) {
    b.SetColour(kOlive);
    // The stretch stays in force for the rings below, so they follow the egg shape of the body.
    b.PushTRS({0, -0.1f, 0}, {0, 0, 0}, {1, 1.15f, 1});
    b.Sphere(0.28f, kRound, 8);
    b.SetColour(kOlive.Scaled(0.7f));
    for (float y : {-0.12f, 0.0f, 0.12f}) {
        At(b, {0, y, 0});
        // The radius of the sphere at height y plus 0.008, so that each ring stands out slightly:
        // 0.288 at y = 0 and about 0.261 at y = 0.12.
        b.Cylinder(std::sqrt(0.28f * 0.28f - y * y) + 0.008f, 0.025f, kRound);
        b.Pop();
    }
    b.Pop();
    b.SetColour(kMetal);
    At(b, {0, 0.24f, 0});
    b.Cylinder(0.1f, 0.09f, 0.1f, 10);
    b.Pop();
    b.SetColour(kMetalHi);
    At(b, {0, 0.31f, 0});
    b.Cylinder(0.06f, 0.06f, 8);
    b.Pop();
    b.SetColour(kMetal);
    At(b, {0, 0.12f, 0.27f}, {-12, 0, 0});
    b.Box({0.07f, 0.34f, 0.035f});
    b.Pop();
    b.SetColour(kMetalHi);
    At(b, {0.14f, 0.33f, 0}, {0, 0, 90});
    b.Cylinder(0.05f, 0.015f, 10);
    b.Pop();
}

void Laser(MeshBuilder& b) {
    b.SetColour(kMetal);
    for (float y : {-0.38f, 0.38f}) {
        At(b, {0, y, 0});
        b.Cylinder(0.18f, 0.14f, kRound);
        b.Pop();
    }
    b.SetColour(kMetalHi);
    for (float y : {-0.29f, 0.29f}) {
        At(b, {0, y, 0});
        b.Cylinder(0.16f, 0.04f, kRound);
        b.Pop();
    }
    b.SetColour(pal::effects::kLaserCore);
    // The tube is 0.62 tall, from -0.31 to 0.31, and so meets the inner faces of the two end caps,
    // which are 0.14 thick around 0.38.
    b.Cylinder(0.12f, 0.62f, kRound);
    b.SetColour(kMetal);
    for (int i = 0; i < 4; ++i) {
        // Four rods at 45, 135, 225 and 315 degrees stand outside the tube's radius of 0.12 and
        // run between the caps.
        const float a = glm::radians(45.0f + 90.0f * static_cast<float>(i));
        At(b, {0.16f * std::cos(a), 0, 0.16f * std::sin(a)});
        b.Cylinder(0.022f, 0.62f, 6);
        b.Pop();
    }
    b.SetColour(pal::effects::kLaserGlow);
    At(b, {0, 0.47f, 0});
    b.Cylinder(0.08f, 0.04f, kRound);
    b.Pop();
}

void Arrow(MeshBuilder& b) {
    b.SetColour(pal::harbour::kPlanks);
    At(b, {0, -0.05f, 0});
    b.Cylinder(0.025f, 0.9f, 8);
    b.Pop();
    b.SetColour(kMetal);
    At(b, {0, 0.5f, 0});
    // A top radius of zero and four sides make the head a pyramid. Its base at y = 0.4 sits on the
    // end of the shaft.
    b.Cylinder(0.075f, 0.0f, 0.2f, 4);
    b.Pop();
    b.SetColour(pal::character::kClothes[0]);
    for (int i = 0; i < 3; ++i) {
        // Three feathers 120 degrees apart, turned first and then moved outwards.
        At(b, {0, -0.36f, 0}, {0, 120.0f * static_cast<float>(i), 0});
        At(b, {0, 0, 0.06f});
        b.Box({0.012f, 0.22f, 0.09f});
        b.Pop();
        b.Pop();
    }
    b.SetColour(kDarkMetal);
    At(b, {0, -0.52f, 0});
    b.Cylinder(0.032f, 0.04f, 8);
    b.Pop();
}

void Cluster(MeshBuilder& b) {
    for (int i = 0; i < 3; ++i) {
        // The capsules stand at 90, 210 and 330 degrees. At 0.15 from the axis their centres are
        // about 0.26 apart, a little over twice their radius of 0.12, so they do not cut into each
        // other.
        const float a = glm::radians(90.0f + 120.0f * static_cast<float>(i));
        const glm::vec3 at{0.15f * std::cos(a), 0, 0.15f * std::sin(a)};
        b.SetColour(kOlive);
        At(b, at);
        b.Capsule(0.12f, 0.66f, 10, 3);
        b.Pop();
        b.SetColour(kMetal);
        At(b, at + glm::vec3(0, 0.35f, 0));
        b.Cylinder(0.04f, 0.07f, 8);
        b.Pop();
    }
    b.SetColour(kDarkMetal);
    for (float y : {-0.18f, 0.12f}) {
        At(b, {0, y, 0});
        // The straps need a radius above 0.27, the reach of the capsules from the axis.
        b.Cylinder(0.29f, 0.07f, kRound);
        b.Pop();
    }
}

void DelayBomb(MeshBuilder& b) {
    b.SetColour(Colour{0x2E3138});
    At(b, {0, -0.1f, 0});
    b.Sphere(0.32f, kRound, 10);
    // Drawn before the Pop, so the red belt shares the sphere's centre, and at 0.323 it just
    // clears the radius of 0.32.
    b.SetColour(pal::harbour::kContainerRed);
    b.Cylinder(0.323f, 0.05f, kRound);
    b.Pop();
    b.SetColour(kMetal);
    At(b, {0, 0.25f, 0});
    b.Cylinder(0.1f, 0.08f, 10);
    b.Pop();
    b.SetColour(pal::harbour::kPlanks);
    At(b, {0.05f, 0.37f, 0}, {0, 0, -25});
    b.Cylinder(0.02f, 0.2f, 6);
    b.Pop();
    b.SetColour(pal::effects::kSparkHot);
    At(b, {0.1f, 0.48f, 0});
    b.Sphere(0.055f, 8, 4);
    b.Pop();
}

// The lightning bolt of the icon, 0.12 thick, standing in the x-y plane.
void Thunder(MeshBuilder& b) {
    // The points run once round the bolt and must stay in that order to form its outline.
    const glm::vec2 outline[] = {{72, 6}, {36, 70}, {60, 70}, {48, 122}, {94, 50}, {68, 50}, {86, 6}};
    std::vector<glm::vec2> polygon;
    // Icon pixels (y down, 128 across) to model units; the rotation below turns -z into +y.
    for (const glm::vec2& p : outline) polygon.push_back({(p.x - 64.0f) / 115.0f, (p.y - 64.0f) / 115.0f});
    b.SetColour(pal::ui::kRewardAmount);
    // The icon's top point at y = 6 becomes z = -0.504 and ends up at y = 0.504 after this turn,
    // so the bolt stands upright and is about one unit tall.
    At(b, {0, 0, 0}, {90, 0, 0});
    b.Extrude(polygon, -0.06f, 0.06f);
    b.Pop();
}

int KeyNumber(const std::string& key) {
    constexpr std::string_view prefix = "bullet_";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "bullet_7" gives 7; another prefix or no digits gives 0, which Model draws as the plain
    // round.
    if (key.rfind(prefix, 0) != 0) return 0;
    return std::atoi(key.c_str() + prefix.size());
}

}  // namespace

std::vector<UiAmmunition::Row> UiAmmunition::ReadRows(const std::filesystem::path& contentDir) {
    std::ifstream in(contentDir / "tables" / "BulletTemplate.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::pair<int, game::BulletTemplate::RowPtr>> parsed;
    // Issues are not reported here; just the rows handed back in `parsed` are used, in their
    // order. A file that cannot be opened is passed on as empty text.
    game::BulletTemplate::Validate(text.str(), &parsed);
    std::vector<Row> rows;
    for (const auto& [record, row] : parsed) rows.push_back({row->key, row->BulletPrefab});
    return rows;
}

std::shared_ptr<engine::Mesh> UiAmmunition::Model(const std::string& bulletKey) {
    MeshBuilder b;
    switch (KeyNumber(bulletKey)) {
        case 1: Rocket(b); break;
        case 2: Grenade(b); break;
        case 3: Laser(b); break;
        case 4: Arrow(b); break;
        // The remaining kinds of cartridge share one shape and differ in colours, band and width.
        case 5: Round(b, kBrass, pal::effects::kFlame, 1.0f, pal::harbour::kContainerRed); break;
        case 6: Round(b, kMetalHi, kIce, 1.0f, pal::ui::kWhite); break;
        case 7: Cluster(b); break;
        case 8: Round(b, kMetal, kMetalHi, 0.8f, kDarkMetal); break;
        case 9: DelayBomb(b); break;
        case 10: Round(b, pal::character::kGold, pal::character::kGoldHighlight); break;
        case 11: Thunder(b); break;
        default: Round(b, kBrass, kCopper); break;
    }
    return b.Build("ui_" + bulletKey);
}

namespace {

// One slot of a page: frame, icon, in-use tag, lock cover and selection frame, in drawing order.
void Slot(UiScreensKit& kit, GameObject* page, int index) {
    // Three columns 290 apart and rows 190 apart around the page's centre: index 0 is at (-290,
    // 190), index 4 in the middle and index 8 at (290, -190).
    const glm::vec2 at{290.0f * static_cast<float>(index % 3 - 1), -190.0f * static_cast<float>(index / 3 - 1)};
    GameObject* slot = kit.At("item_" + std::to_string(index), page, kCentre, at, {170, 170});
    kit.Image(slot, UiScreensKit::kBorder, "white", true);
    slot->AddComponent<engine::Button>();
    slot->AddComponent<game::ButtonEffect>();
    // The backing is 10 smaller than the slot each way, so 5 of the border shows on every side.
    kit.Image(kit.Element("bg", slot, {0, 0}, {1, 1}, {0, 0}, {-10, -10}), UiScreensKit::kPanel);
    kit.Image(kit.At("sp_icon", slot, kCentre, {0, 10}, {130, 130}), UiScreensKit::kWhite, "icon_video");
    GameObject* inUse = kit.At("sp_select_2", slot, kCentre, {0, -62}, {156, 40});
    kit.Image(inUse, UiScreensKit::kVideo);
    kit.Label("@armoury_inuse", inUse, kCentre, {0, 0}, {150, 38}, 26, UiScreensKit::kWhite);

    // The cover is stretched over the whole slot and almost opaque; the padlock on it is put
    // together from plain rectangles.
    GameObject* lock = kit.Stretch("unlock", slot);
    kit.Image(lock, glm::vec4(0.06f, 0.08f, 0.11f, 0.92f));
    const glm::vec4 steel{0.60f, 0.63f, 0.68f, 1.0f};
    kit.Image(kit.At("shackle_l", lock, kCentre, {-22, 22}, {10, 44}), steel);
    kit.Image(kit.At("shackle_r", lock, kCentre, {22, 22}, {10, 44}), steel);
    kit.Image(kit.At("shackle_t", lock, kCentre, {0, 44}, {54, 10}), steel);
    kit.Image(kit.At("body", lock, kCentre, {0, -12}, {72, 56}), UiScreensKit::kPrimary);
    kit.Image(kit.At("keyhole", lock, kCentre, {0, -10}, {10, 24}), UiScreensKit::kPrimaryText);

    GameObject* frame = kit.Stretch("sp_select_1", slot);
    const float t = 8;
    // Each strip is stretched along one edge and moved inwards by half its thickness, so the frame
    // stays inside the slot.
    kit.Image(kit.Element("top", frame, {0, 1}, {1, 1}, {0, -t / 2}, {0, t}), UiScreensKit::kPrimary);
    kit.Image(kit.Element("bottom", frame, {0, 0}, {1, 0}, {0, t / 2}, {0, t}), UiScreensKit::kPrimary);
    kit.Image(kit.Element("left", frame, {0, 0}, {0, 1}, {t / 2, 0}, {t, 0}), UiScreensKit::kPrimary);
    kit.Image(kit.Element("right", frame, {1, 0}, {1, 1}, {-t / 2, 0}, {t, 0}), UiScreensKit::kPrimary);
    // A new slot is neither selected nor in use, so both marks start hidden.
    frame->SetActive(false);
    inUse->SetActive(false);
    slot->AddComponent<game::BulletItem>();
}

}  // namespace

GameObject* UiAmmunition::Page(UiScreensKit& kit, GameObject* parent) {
    GameObject* page = kit.Stretch("go_Bullet", parent);
    kit.Label("tx_name", page, kCentre, {0, 590}, {900, 100}, 70, UiScreensKit::kGold);

    kit.Card("showcase", page, kCentre, {0, 360}, {440, 340});
    GameObject* tilt = kit.At("model_tilt", page, kCentre, {0, 350}, {10, 10});
    // The tilt sits on a parent of the model point, so the point's own rotation stays free and the
    // model leans by 14 degrees whichever way it is turned.
    tilt->transform()->SetLocalRotation(glm::angleAxis(glm::radians(-14.0f), glm::vec3(1, 0, 0)));
    GameObject* point = kit.At("tran_model_point", tilt, kCentre, {0, 0}, {10, 10});
    // Models are about one unit tall; at 270 a round of 1.03 is about 278 high and fits the 340
    // high card.
    point->transform()->SetLocalScale(glm::vec3(270.0f));

    // The tip and the three buttons share this centre, so two of them showing at once would cover
    // each other.
    const glm::vec2 at{0, 110};
    const glm::vec2 size{560, 150};
    GameObject* tips = kit.At("go_SignInTips", page, kCentre, at, {820, 120});
    kit.Image(tips, UiScreensKit::kBorder);
    kit.Label("@bullet_get_signin", tips, kCentre, {0, 0}, {800, 110}, 44, UiScreensKit::kWhite);
    kit.Button("btn_ok", page, kCentre, at, size, UiScreensKit::kPrimary, "armoury_use", UiScreensKit::kPrimaryText);
    kit.Button("btn_useing", page, kCentre, at, size, UiScreensKit::kBorder, "armoury_inuse", UiScreensKit::kWhite);
    kit.Button("btn_ads", page, kCentre, at, size, UiScreensKit::kVideo, "2015", UiScreensKit::kWhite, true);

    // One cell is the size of the view, the content, the scroll step and the slot page, so a
    // single page fills the view exactly.
    const glm::vec2 cell{900, 580};
    GameObject* view = kit.At("ScrollRect_Bullet", page, kCentre, {0, -270}, cell);
    kit.Image(view, glm::vec4(1, 1, 1, 0.04f), "white", true);
    view->AddComponent<engine::RectMask2D>();
    GameObject* content = kit.At("content", view, kCentre, {0, 0}, cell);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    // Pages lie side by side, so scrolling is horizontal only.
    scroll->vertical = false;
    view->AddComponent<game::ListScrollRect>()->CellSize = cell;
    view->AddComponent<game::ListToCenter>();

    // The slot page is a template: it hangs under the page, not under the scroll content, and is
    // switched off below so that it is not drawn itself.
    GameObject* item = kit.At("sItem", page, kCentre, {0, -270}, cell);
    for (int i = 0; i < game::BulletList::kSlots; ++i) Slot(kit, item, i);
    item->AddComponent<game::BulletList>();
    item->SetActive(false);

    GameObject* dots = kit.At("tg_Bullet", page, kCentre, {0, -600}, {900, 40});
    dots->AddComponent<game::UGUIToggleGroup>();
    // The dot is a template as well, built beside the toggle group and left inactive.
    GameObject* dot = kit.At("go_Toggle_Bullet", page, kCentre, {0, -600}, {30, 30});
    kit.Image(dot, UiScreensKit::kBorder, "white", true);
    GameObject* lit = kit.Element("on", dot, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    kit.Image(lit, UiScreensKit::kPrimary);
    auto* toggle = dot->AddComponent<engine::Toggle>();
    toggle->isOn = false;
    // The toggle's graphic is the inner square, 22 wide in a dot of 30, so the border stays
    // visible while the toggle is off.
    toggle->graphic = lit->GetComponent<engine::Image>();
    dot->SetActive(false);

    // Added last, when the elements of the page are in place.
    page->AddComponent<game::BulletPanel>();
    return page;
}

}  // namespace content
