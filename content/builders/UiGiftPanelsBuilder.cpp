// The daily gift screens: "UI/Prefabs/SignInPanel" (the 7-day calendar, one SignInItem per day cell in
// hierarchy order) and "UI/Prefabs/OnlinePanel" (the timed gifts, a vertical recycling list cloning
// its row template "Item").

#include <string>

#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiScreensKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/screens/OnlineItem.h"
#include "game/screens/OnlinePanel.h"
#include "game/screens/SignInItem.h"
#include "game/screens/SignInPanel.h"
#include "game/ui/ListScrollRect.h"

namespace {

using content::UiScreensKit;
using engine::GameObject;

// Used below as the anchor for placing things by their offset from the parent's middle, with y
// growing upwards.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec4 kCell{0.180f, 0.224f, 0.294f, 1.0f};

// Puts the dimmed backdrop down first, so the content box created after it lies on top. The
// backdrop catches the touches that miss the content; the caller gets the box back and must hang
// its card there, not on the root.
GameObject* Modal(UiScreensKit& kit, GameObject* root) {
    GameObject* dim = kit.Stretch("dim", root);
    auto* raw = dim->AddComponent<engine::RawImage>();
    raw->color = UiScreensKit::kDim;
    raw->raycastTarget = true;
    return kit.Content(root);
}

// The ribbon sits 40 left of the centre and spans -370 to 290. On the 940-wide card the close
// cross starts at 470 - 60 - 70 = 340, which leaves 50 units between them at the same height.
void Title(UiScreensKit& kit, GameObject* card, float y, const std::string& key) {
    // Narrower than the card, so the close cross in its corner never covers the title.
    GameObject* ribbon = kit.At("ribbon", card, kCentre, {-40, y}, {660, 140});
    kit.Image(ribbon, UiScreensKit::kPrimary);
    GameObject* label = kit.Label("@" + key, ribbon, kCentre, {0, 0}, {620, 120}, 68, UiScreensKit::kPrimaryText);
    UiScreensKit::FitOneLine(*label->GetComponent<engine::Text>());
}

void CloseCross(UiScreensKit& kit, GameObject* card) {
    GameObject* close = kit.Button("btn_Close", card, {1, 1}, {-60, -60}, {140, 140}, UiScreensKit::kPanel, "",
                                   UiScreensKit::kWhite);
    // The X is a child of the button, so it moves and hides with it.
    kit.Label("x", close, kCentre, {0, 0}, {140, 140}, 70, UiScreensKit::kWhite, "X");
}

// One day cell: background by reward kind, day label, picture, amount or goods name, and the three
// state overlays.
void DayCell(UiScreensKit& kit, GameObject* parent, int day, glm::vec2 position, glm::vec2 size) {
    GameObject* cell = kit.At("SignInItem_" + std::to_string(day), parent, kCentre, position, size);
    kit.Image(cell, UiScreensKit::kBorder);
    // Stretched over the cell and 12 units smaller each way, so a 6-unit rim of the border colour
    // stays visible around it.
    kit.Image(kit.Element("sp_bg", cell, {0, 0}, {1, 1}, {0, 0}, {-12, -12}), kCell, "bg_icon1");
    // The day on top, the picture, and the reward once below it: its amount, or the goods' name.
    GameObject* dayPlate = kit.At("day", cell, {0.5f, 1}, {0, -36}, {size.x - 12, 60});
    kit.Image(dayPlate, glm::vec4(0, 0, 0, 0.35f));
    kit.Label("tx_time", cell, {0.5f, 1}, {0, -36}, {size.x - 20, 56}, 40, UiScreensKit::kWhite);
    kit.Image(kit.At("sp_icon", cell, kCentre, {0, 0}, {130, 130}), UiScreensKit::kWhite, "jinbi");
    kit.Label("tx_description", cell, {0.5f, 0}, {0, 40}, {size.x - 20, 56}, 46, UiScreensKit::kGold, "0");
    // Takes the same rectangle as tx_description, so the two texts are alternatives; a cell
    // showing both would print one over the other.
    GameObject* goods = kit.Label("tx_goods_name", cell, {0.5f, 0}, {0, 40}, {size.x - 20, 56}, 36, UiScreensKit::kWhite);
    UiScreensKit::FitOneLine(*goods->GetComponent<engine::Text>());
    GameObject* can = kit.Stretch("go_can", cell);
    kit.Image(can, glm::vec4(1.0f, 0.85f, 0.3f, 0.25f));
    GameObject* wait = kit.Stretch("go_wait", cell);
    kit.Image(wait, glm::vec4(0, 0, 0, 0.25f));
    GameObject* end = kit.Stretch("go_end", cell);
    kit.Image(end, glm::vec4(0, 0, 0, 0.6f));
    kit.Label("@signin_claimed", end, kCentre, {0, 0}, {size.x - 20, 70}, 44, UiScreensKit::kVideo);
    // The overlays were created after the picture and the texts, so whichever is switched on
    // covers them. They start hidden, which leaves the choice of state to run time.
    for (GameObject* state : {can, wait, end}) state->SetActive(false);
    cell->AddComponent<game::SignInItem>();
}

void BuildSignInPanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("SignInPanel");
    GameObject* content = Modal(kit, root);
    GameObject* card = kit.Card("card", content, kCentre, {0, 0}, {980, 1500});
    Title(kit, card, 680, "signin_title");
    kit.Label("@signin_text", card, kCentre, {0, 575}, {900, 50}, 36, UiScreensKit::kWhite);
    CloseCross(kit, card);
    // Six days in two rows of three, the seventh (the big reward) across the card below them.
    const glm::vec2 small{290, 320};
    for (int day = 0; day < 6; ++day) {
        const float x = (static_cast<float>(day % 3) - 1.0f) * 305.0f;
        // Columns fall at x -305, 0 and 305, and rows at y 370 and 35. With cells of 290 by 320
        // that leaves 15 units between neighbours both ways; day 4, for example, lands at (0, 35).
        const float y = day < 3 ? 370.0f : 35.0f;
        DayCell(kit, card, day, {x, y}, small);
    }
    // Must follow the loop, because the calendar takes its days in hierarchy order. Its top edge
    // at -140 keeps the same 15-unit gap below the second row, which ends at -125.
    DayCell(kit, card, 6, {0, -290}, {900, 300});
    kit.Button("btn_Ads", card, kCentre, {-220, -580}, {420, 160}, UiScreensKit::kVideo, "offline_double",
               UiScreensKit::kWhite, true);
    kit.Button("btn_Can", card, kCentre, {220, -580}, {420, 160}, UiScreensKit::kPrimary, "receive",
               UiScreensKit::kPrimaryText);
    // Spans -210 to 210 and so overlaps both buttons above, which cover -430 to -10 and 10 to 430.
    // It replaces that pair rather than standing beside it.
    kit.Button("btn_No", card, kCentre, {0, -580}, {420, 160}, UiScreensKit::kSecondary, "levelup_close",
               UiScreensKit::kWhite);
    root->AddComponent<game::SignInPanel>();
    ctx.WriteTemplate(game::SignInPanel::kTemplate, *root);
}

// One gift row: amount, and the four mutually exclusive buttons of its state.
GameObject* GiftRow(UiScreensKit& kit, GameObject* parent) {
    GameObject* row = kit.At("Item", parent, kCentre, {0, 0}, {840, 190});
    kit.Image(row, kCell);
    kit.Image(kit.At("icon", row, {0, 0.5f}, {90, 0}, {120, 120}), UiScreensKit::kWhite, "gold_coin");
    // Covers 160 to 330 from the row's left edge, between the coin ending at 150 and btn_get
    // starting at 348. A longer amount has to shrink, hence the one-line fit.
    GameObject* count = kit.Label("tx_count", row, {0, 0.5f}, {245, 0}, {170, 90}, 56, UiScreensKit::kGold, "0");
    UiScreensKit::FitOneLine(*count->GetComponent<engine::Text>());
    kit.Button("btn_get", row, {1, 0.5f}, {-392, 0}, {200, 130}, UiScreensKit::kPrimary, "offline_get",
               UiScreensKit::kPrimaryText);
    kit.Button("btn_ad", row, {1, 0.5f}, {-145, 0}, {270, 130}, UiScreensKit::kVideo, "offline_double",
               UiScreensKit::kWhite, true);
    // Shares its rectangle with btn_received, while btn_get and btn_ad fit side by side with 12
    // units between them. Nothing is hidden here, so the row's state has to pick the buttons.
    GameObject* time = kit.Button("btn_time", row, {1, 0.5f}, {-200, 0}, {360, 130}, UiScreensKit::kSecondary,
                                  "", UiScreensKit::kWhite);
    kit.Label("tx_time", time, kCentre, {0, 0}, {340, 110}, 52, UiScreensKit::kWhite, "00:00");
    kit.Button("btn_received", row, {1, 0.5f}, {-200, 0}, {360, 130}, UiScreensKit::kPanel, "signin_claimed",
               UiScreensKit::kVideo);
    row->AddComponent<game::OnlineItem>();
    return row;
}

void BuildOnlinePanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("OnlinePanel");
    GameObject* content = Modal(kit, root);
    GameObject* card = kit.Card("card", content, kCentre, {0, 0}, {940, 1500});
    Title(kit, card, 680, "online_title");
    kit.Label("@online_text", card, kCentre, {0, 575}, {860, 50}, 36, UiScreensKit::kWhite);
    CloseCross(kit, card);
    GameObject* view = kit.At("ScrollRect_Weapon", card, kCentre, {0, -40}, {880, 1140});
    // The faint backing takes touches itself, so a drag can also begin in the gaps between rows.
    kit.Image(view, glm::vec4(0, 0, 0, 0.15f), "white", true);
    view->AddComponent<engine::RectMask2D>();
    GameObject* list = kit.At("content", view, kCentre, {0, 0}, {840, 200});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    // The scroll moves only this child; the view stays put and its mask cuts off rows that leave
    // it.
    scroll->content = list->GetComponent<engine::RectTransform>();
    scroll->horizontal = false;
    auto* cells = view->AddComponent<game::ListScrollRect>();
    // Ten units taller than the 190-high row, which makes the gap between rows. The 1140-high view
    // shows 5.7 cells, so a cut-off row hints that the list goes on.
    cells->CellSize = {840, 200};
    cells->b_Horizontal = false;
    // The template hangs on the card, outside the scrolled content, and is inactive so that it
    // never shows as a row itself.
    GiftRow(kit, card)->SetActive(false);
    // A fully transparent face leaves just the caption visible, in the strip between the list's
    // lower edge at -610 and the card's at -750.
    kit.Button("btn_Close2", card, kCentre, {0, -690}, {300, 80}, glm::vec4(0), "pot_later", UiScreensKit::kWhite);
    root->AddComponent<game::OnlinePanel>();
    ctx.WriteTemplate(game::OnlinePanel::kTemplate, *root);
}

}  // namespace

// One kit serves both panels. Each is built under its own root and written as its own template, so
// their order does not matter.
COLOSSUS_CONTENT_BUILDER(UiGiftPanels) {
    UiScreensKit kit(ctx);
    BuildSignInPanel(ctx, kit);
    BuildOnlinePanel(ctx, kit);
}
