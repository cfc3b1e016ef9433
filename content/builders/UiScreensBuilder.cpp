// The screens of the level loop: "UI/Prefabs/HomePanel", "GamePanel", "WinPanel_B", "WinPanel_D",
// "LosePanel_B", "AwardTipsPanel", "LevelUpAdsPanel" and "GuidePanel", and the next-weapon pictures
// "UI/Sprite/Icon/wep_fill_" / "wep_bg_" + weapon key. Modal screens lay out a portrait design in a
// content box kept whole on any screen; the in-game overlay anchors to the screen's edges.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/builders/BuilderRegistry.h"
#include "content/builders/PngWriter.h"
#include "content/builders/TableRecords.h"
#include "content/builders/UiScreensKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/level/LevelTips.h"
#include "game/screens/AttributeLevelUp.h"
#include "game/screens/AwardTipsPanel.h"
#include "game/screens/GamePanel.h"
#include "game/screens/GuidePanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/KillProgressBars.h"
#include "game/screens/LevelUpAdsPanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/OffLinePanel.h"
#include "game/screens/OnlineBPanel.h"
#include "game/screens/OnlineGold.h"
#include "game/screens/OnlineTips.h"
#include "game/screens/WinPanel.h"
#include "game/ui/BtnFeedback.h"
#include "game/ui/BtnMoreGame.h"
#include "game/ui/BtnMusic.h"
#include "game/ui/BtnPrivacy.h"
#include "game/ui/BtnService.h"
#include "game/ui/BtnSetting.h"
#include "game/ui/BtnSound.h"
#include "game/ui/BtnVibrate.h"

namespace {

using content::UiScreensKit;
using engine::GameObject;

// Anchor for everything placed by its offset from the parent's middle, y growing upwards. It is
// local to this file, so the same name in another builder does not clash.
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// A modal screen: the dimmed view behind (taking every touch) and the content box.
GameObject* Modal(UiScreensKit& kit, GameObject* root, const char* dimName = "dim") {
    // Created before the content box, so it is drawn beneath it and receives just the touches the
    // content lets through.
    GameObject* dim = kit.Stretch(dimName, root);
    auto* raw = dim->AddComponent<engine::RawImage>();
    raw->color = UiScreensKit::kDim;
    raw->raycastTarget = true;
    return kit.Content(root);
}

// The lookup result is dereferenced at once, so the name must exist somewhere below `root`.
GameObject* Named(GameObject* root, const char* name) {
    return root->transform()->FindDeep(name)->gameObject();
}

// A title ribbon; narrower than the cards, so a close cross in a card's corner never covers it.
GameObject* Ribbon(UiScreensKit& kit, GameObject* parent, float y, const std::string& key) {
    // Spans -330 to 330. On a 940-wide card a 140-unit cross placed 60 in from the corner begins
    // at 340, so widening the ribbon by more than 20 would make them touch.
    GameObject* ribbon = kit.At("ribbon", parent, kCentre, {0, y}, {660, 140});
    kit.Image(ribbon, UiScreensKit::kPrimary);
    GameObject* label = kit.Label("@" + key, ribbon, kCentre, {0, 0}, {620, 120}, 68, UiScreensKit::kPrimaryText);
    UiScreensKit::FitOneLine(*label->GetComponent<engine::Text>());
    return ribbon;
}

// One "caption ... number" row of a result card.
void GoldRow(UiScreensKit& kit, GameObject* card, float y, const std::string& key, const std::string& field,
             int size) {
    // The caption covers -410 to 30 and the number 30 to 390. They meet without overlapping, and
    // aligning one left and the other right pushes the texts to the outer edges, so numbers of
    // different length line up in a column.
    GameObject* caption =
        kit.Label("@" + key, card, kCentre, {-190, y}, {440, 90}, size, UiScreensKit::kWhite);
    caption->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    GameObject* number = kit.Label(field, card, kCentre, {210, y}, {360, 90}, size, UiScreensKit::kGold, "0");
    number->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleRight;
}

// Builds two views over the same rectangle: go_Main with the bar between two style icons, and
// go_Boss with the boss announcement. The boss view starts hidden, and KillProgressBars sits on
// their common parent, so it can reach both.
void BuildKillProgress(UiScreensKit& kit, GameObject* content, float y) {
    GameObject* bar = kit.At("KillProgress", content, kCentre, {0, y}, {940, 200});
    GameObject* main = kit.Stretch("go_Main", bar);
    kit.Label("@win_kill", main, {0.5f, 1}, {0, -30}, {900, 60}, 40, UiScreensKit::kWhite);
    // The icon covers 15 to 125 from the left edge and the bar begins at 150, so the two stay 25
    // units apart; sp_next mirrors this on the right. Both pictures are only starting values.
    kit.Image(kit.At("sp_now", main, {0, 0.5f}, {70, -25}, {110, 110}), UiScreensKit::kWhite,
              "icon_style_city");
    kit.Image(kit.At("sp_next", main, {1, 0.5f}, {-70, -25}, {110, 110}), UiScreensKit::kWhite,
              "icon_style_harbor");
    GameObject* progress =
        kit.Bar("progressBars", main, kCentre, {0, -25}, {640, 60}, UiScreensKit::kPrimary, "/10", 0.25f);
    // Ten units larger than the bar on every side, and a child of it, so the glow follows the bar
    // when it is moved or hidden.
    GameObject* glow = kit.At("bossTips2", progress, kCentre, {0, 0}, {660, 80});
    kit.Image(glow, glm::vec4(1, 1, 1, 0.15f));
    kit.Pulse(glow);
    GameObject* boss = kit.Stretch("go_Boss", bar);
    GameObject* bossTips = kit.At("bossTips", boss, kCentre, {0, 0}, {900, 120});
    kit.Label("@win_boss", bossTips, kCentre, {0, 0}, {900, 120}, 64, UiScreensKit::kPrimary);
    kit.Pulse(bossTips);
    boss->SetActive(false);
    bar->AddComponent<game::KillProgressBars>()->b_BossTips = true;
}

// The three weapon pictures share one rectangle, and their creation order is their drawing order.
// img_fill has to stay last, or the grey pictures would cover the coloured one. The size of 256 by
// 128 equals that of the generated weapon pictures, so they appear unscaled.
void BuildWeaponExp(UiScreensKit& kit, GameObject* content, float y) {
    GameObject* group = kit.Card("go_WeaponExp", content, kCentre, {0, y}, {940, 230});
    kit.Label("@win_weapon", group, {0.5f, 1}, {0, -35}, {900, 60}, 40, UiScreensKit::kWhite);
    // The awaited weapon: its grey picture with the coloured one over it.
    kit.Image(kit.At("img_bg_1", group, kCentre, {-270, -25}, {256, 128}), UiScreensKit::kWhite, "");
    kit.Image(kit.At("img_bg_2", group, kCentre, {-270, -25}, {256, 128}), glm::vec4(1, 1, 1, 0.25f), "");
    kit.Image(kit.At("img_fill", group, kCentre, {-270, -25}, {256, 128}), UiScreensKit::kWhite, "");
    // The last argument is the glide time in seconds per unit, as on the giants' health bar: at
    // 0.1 a gain of 10 units takes one second.
    kit.Bar("slider_WeaponExp", group, kCentre, {150, -25}, {520, 60}, UiScreensKit::kVideo, "", 0.1f);
}

void BuildMultiplierStrip(UiScreensKit& kit, GameObject* content, float y) {
    // Laid out in the pointer's own units (it swings from -300 to 300), scaled up to read well.
    GameObject* strip = kit.At("numberStrip", content, kCentre, {0, y}, {640, 110});
    // Everything below uses unscaled units. The strip's 640 become 928 on screen, just inside the
    // 940-wide cards above, and a font size of 30 reads like 43.5.
    strip->transform()->SetLocalScale({1.45f, 1.45f, 1});
    static constexpr const char* kCaptions[] = {"×1", "×1.5", "×2", "×3", "×2", "×1.5", "×1"};
    // Centres and widths belong together: the slots tile -300 to 300 with no hole, for example
    // -300 to -200, then -200 to -110, then -110 to -35. The widths add up to 600, the pointer's
    // full swing. Changing one entry means moving its neighbours, and the four arrays must keep
    // seven entries each.
    static constexpr float kCentres[] = {-250, -155, -72.5f, 0, 72.5f, 155, 250};
    static constexpr float kWidths[] = {100, 90, 75, 70, 75, 90, 100};
    static const glm::vec4 kShades[] = {UiScreensKit::kSecondary, UiScreensKit::kVideo,
                                        UiScreensKit::kPrimary,   glm::vec4(1.0f, 0.29f, 0.18f, 1),
                                        UiScreensKit::kPrimary,   UiScreensKit::kVideo,
                                        UiScreensKit::kSecondary};
    for (int i = 0; i < 7; ++i) {
        // Two units are taken off the width so that a thin gap separates neighbouring slots; the
        // slot borders themselves stay where the table puts them.
        GameObject* slot =
            kit.At("number_" + std::to_string(i), strip, kCentre, {kCentres[i], 0}, {kWidths[i] - 2, 70});
        kit.Image(slot, kShades[i]);
        kit.Label("numberText_" + std::to_string(i), slot, kCentre, {0, 0}, {kWidths[i], 70}, 30,
                  UiScreensKit::kWhite, kCaptions[i]);
    }
    // The pointer rides above the strip and points down at its slot, so no caption is ever covered.
    GameObject* pointer = kit.At("mPointRectTrans", strip, kCentre, {0, 58}, {28, 28});
    // A square turned by 45 degrees becomes a diamond. Its lower corner hangs 22 × 0.707, about
    // 15.6, below the pointer's centre at 58, so it ends near 42, clear of the slots' top edge at
    // 35.
    GameObject* head = kit.At("arrow", pointer, kCentre, {0, 0}, {22, 22});
    head->transform()->SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    kit.Image(head, UiScreensKit::kWhite);
    // Head and stem are children of the pointer, so moving that one rectangle along the strip
    // carries the whole arrow.
    kit.Image(kit.At("stem", pointer, kCentre, {0, 14}, {8, 22}), UiScreensKit::kWhite);
    kit.Label("@win_multiplier", strip, kCentre, {0, -62}, {620, 34}, 19, UiScreensKit::kWhite);
}

// Builds both win screens. `penetration` adds a third reward row and makes the card taller; all
// the other widgets are the same, so a change here shows in both templates.
void BuildWinPanel(content::BuildContext& ctx, UiScreensKit& kit, const char* path, const char* name,
                   bool penetration) {
    GameObject* root = kit.PanelRoot(name);
    // Does what Modal does, but under the node name RawBg. It too must come before the content box
    // to lie behind it.
    GameObject* bg = kit.Stretch("RawBg", root);
    auto* raw = bg->AddComponent<engine::RawImage>();
    raw->color = UiScreensKit::kDim;
    raw->raycastTarget = true;
    GameObject* content = kit.Content(root);
    Ribbon(kit, content, 800, "win_title");
    kit.Label("tx_level", content, kCentre, {0, 670}, {1000, 80}, 52, UiScreensKit::kWhite);

    GameObject* card = kit.Card("rewards", content, kCentre, {0, 390}, {940, penetration ? 440.0f : 380.0f});
    // The rows step down by 95 from here. With the extra row they stand at 160, 65 and -30 with
    // the total at -160; without it at 130 and 35 with the total at -120. Either way the total
    // keeps a wider gap from the rows it sums up.
    const float top = penetration ? 160.0f : 130.0f;
    GoldRow(kit, card, top, "win_character", "tx_character", 50);
    GoldRow(kit, card, top - 95, "win_shatter", "tx_shatter", 50);
    if (penetration) {
        // Built by hand because GoldRow fixes the number's colour to gold and its first text to 0,
        // while this row shows a factor. The positions repeat GoldRow's, so the columns stay
        // aligned; change them together.
        GameObject* caption = kit.Label("@win_penetrate", card, kCentre, {-190, top - 190}, {440, 90}, 50,
                                        UiScreensKit::kWhite);
        caption->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
        GameObject* x = kit.Label("tx_penetrate", card, kCentre, {210, top - 190}, {360, 90}, 50,
                                  UiScreensKit::kSecondary, "x1");
        x->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleRight;
    }
    GoldRow(kit, card, penetration ? -160.0f : -120.0f, "win_total", "tx_all", 66);

    // The taller card reaches down to 170 and this block begins at 160, so only 10 units are free
    // between them. Making the card higher means moving everything below it.
    BuildKillProgress(kit, content, 60);
    BuildWeaponExp(kit, content, -170);
    BuildMultiplierStrip(kit, content, -390);
    // The button carries two texts of its own, stacked at 40 above and 40 below its middle, a
    // fixed caption and the amount.
    GameObject* ads = kit.Button("btn_Ads", content, kCentre, {0, -620}, {760, 190}, UiScreensKit::kVideo, "",
                                 UiScreensKit::kWhite, true);
    kit.Label("@win_ads", ads, kCentre, {30, 40}, {640, 70}, 44, UiScreensKit::kWhite);
    kit.Label("tx_RrewardNumberText", ads, kCentre, {30, -40}, {640, 80}, 64, UiScreensKit::kGold, "0");
    kit.Button("btn_Next", content, kCentre, {0, -840}, {460, 150}, UiScreensKit::kSecondary, "win_next",
               UiScreensKit::kWhite);
    root->AddComponent<game::WinPanel>();
    ctx.WriteTemplate(path, *root);
}

// Follows the win screen's card without the multiplier and the advert button, so the single way on
// is btn_Reset. The rows use the win screen's caption keys; rewording one of those texts changes
// both screens.
void BuildLosePanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("LosePanel_B");
    GameObject* content = Modal(kit, root);
    Ribbon(kit, content, 700, "lose_title");
    kit.Label("@lose_reason", content, kCentre, {0, 550}, {940, 130}, 44, UiScreensKit::kWhite);
    GameObject* card = kit.Card("rewards", content, kCentre, {0, 260}, {940, 400});
    GoldRow(kit, card, 130, "win_character", "tx_character", 54);
    GoldRow(kit, card, 30, "win_shatter", "tx_shatter", 54);
    GoldRow(kit, card, -120, "win_total", "tx_all", 70);
    kit.Button("btn_Reset", content, kCentre, {0, -420}, {680, 190}, UiScreensKit::kPrimary, "lose_reset",
               UiScreensKit::kPrimaryText);
    root->AddComponent<game::LosePanel>();
    ctx.WriteTemplate(game::LosePanel::kTemplate, *root);
}

// An attribute upgrade row ("icon", "tx_price", "tx_level", "gold", "free") for the level `type`.
GameObject* AttributeRow(UiScreensKit& kit, GameObject* parent, const std::string& name, glm::vec2 pos,
                         game::ArchivesType type, const std::string& captionKey) {
    GameObject* row = kit.Card(name, parent, kCentre, pos, {320, 340});
    GameObject* caption =
        kit.Label("@" + captionKey, row, {0.5f, 1}, {0, -36}, {290, 52}, 40, UiScreensKit::kGold);
    UiScreensKit::FitOneLine(*caption->GetComponent<engine::Text>());
    // The row's name doubles as the sprite's suffix, so RangeLevel shows icon_RangeLevel. A row
    // with another name needs its sprite set afterwards, as the guide screen does.
    kit.Image(kit.At("icon", row, {0.5f, 1}, {-70, -120}, {90, 90}), UiScreensKit::kWhite, "icon_" + name);
    kit.Label("tx_level", row, {0.5f, 1}, {55, -120}, {170, 60}, 40, UiScreensKit::kWhite, "Lv.1");
    // This button and `free` fill the same rectangle. The paid one shows first and `free` is
    // inactive, so switching to the free offer means hiding one and showing the other.
    GameObject* gold = kit.Button("gold", row, {0.5f, 0}, {0, 75}, {280, 140}, UiScreensKit::kPrimary, "",
                                  UiScreensKit::kPrimaryText);
    kit.Image(kit.At("coin", gold, kCentre, {-92, 0}, {56, 56}), UiScreensKit::kWhite, "gold_coin");
    GameObject* price = kit.Label("tx_price", gold, kCentre, {30, 0}, {190, 120}, 44, UiScreensKit::kPrimaryText, "0");
    UiScreensKit::FitOneLine(*price->GetComponent<engine::Text>());
    GameObject* free = kit.Button("free", row, {0.5f, 0}, {0, 75}, {280, 140}, UiScreensKit::kVideo, "upgrade_free",
                                  UiScreensKit::kWhite, true);
    free->SetActive(false);
    // The type tells the component which level the row upgrades. It is set on the component
    // directly and does not come from the row's name, so the two arguments have to be kept in step
    // by the caller.
    row->AddComponent<game::AttributeLevelUp>()->en_ArchivesType = type;
    return row;
}

// The plate and caption left of a settings button; `key` "" leaves the text to the button's code.
GameObject* SettingLabel(UiScreensKit& kit, GameObject* button, const std::string& name, const std::string& key) {
    // Anchored to the button's left edge and spanning -385 to -5, so it ends 5 units short of the
    // button and grows to the left, away from the screen's edge.
    GameObject* plate = kit.At("plate", button, {0, 0.5f}, {-195, 0}, {380, 140});
    kit.Image(plate, UiScreensKit::kBorder);
    // Eight units smaller than the plate in both directions, which leaves a rim of 4 units in the
    // border colour.
    kit.Image(kit.Element("body", plate, {0, 0}, {1, 1}, {0, 0}, {-8, -8}), UiScreensKit::kPanel);
    GameObject* label = kit.Label(name, plate, kCentre, {0, 0}, {340, 120}, 40, UiScreensKit::kWhite, key);
    label->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleRight;
    UiScreensKit::FitOneLine(*label->GetComponent<engine::Text>());
    return label;
}

// Builds one switch and hands its component both captions and both pictures; no state is chosen
// here. `T` must have the fields tx_Text, s_Open, s_Close, sp_Open and sp_Close. The icon names
// must be in the UI/Game atlas, since they are joined to it as "UI/Game:" plus the name.
template <class T>
T* Toggle(UiScreensKit& kit, GameObject* column, const std::string& name, const std::string& open,
          const std::string& close, const std::string& openIcon, const std::string& closeIcon) {
    // The position stays at zero because the column's layout group places the button.
    GameObject* go = kit.Button(name, column, {0.5f, 1}, {0, 0}, {140, 140}, UiScreensKit::kSecondary, "",
                                UiScreensKit::kWhite);
    // The face is the picture the toggle switches.
    go->GetComponent<engine::Image>()->color = UiScreensKit::kWhite;
    // The label reads to the left of the button (the gear sits at the right edge), on a plate as tall
    // as the button, so the unfolded column is one menu over the screen.
    GameObject* label = SettingLabel(kit, go, "tx_Text", "");
    auto* toggle = go->AddComponent<T>();
    toggle->tx_Text = label->GetComponent<engine::Text>();
    toggle->s_Open = open;
    toggle->s_Close = close;
    toggle->sp_Open = engine::SpriteRef("UI/Game:" + openIcon);
    toggle->sp_Close = engine::SpriteRef("UI/Game:" + closeIcon);
    return toggle;
}

// Unlike Toggle, the picture and the caption never change: the icon is a child drawn over the
// coloured face, the text is set once, and the component `T` is added without any settings.
template <class T>
void PageButton(UiScreensKit& kit, GameObject* column, const std::string& name, const std::string& icon,
                const std::string& captionKey) {
    GameObject* go = kit.Button(name, column, {0.5f, 1}, {0, 0}, {140, 140}, UiScreensKit::kSecondary, "",
                                UiScreensKit::kWhite);
    kit.Image(kit.At("icon", go, kCentre, {0, 0}, {96, 96}), UiScreensKit::kWhite, icon);
    SettingLabel(kit, go, "@" + captionKey, "@" + captionKey);
    go->AddComponent<T>();
}

// The settings menu: the gear and the column it folds out below it.
void BuildSettings(UiScreensKit& kit, GameObject* content) {
    // Top right: the gold counter holds the top left corner.
    GameObject* setting = kit.At("Setting", content, {1, 1}, {-100, -100}, {140, 140});
    GameObject* gear = kit.Button("btn_setting", setting, kCentre, {0, 0}, {140, 140}, UiScreensKit::kPanel,
                                  "", UiScreensKit::kWhite);
    kit.Image(kit.At("icon", gear, kCentre, {0, 0}, {100, 100}), UiScreensKit::kWhite, "icon_setting");
    // Hung from the gear's lower edge: the centre at -560 with a height of 1040 puts the top 40
    // units below it. Seven buttons of 140 and the padding of 10 need 990, leaving 50 for the
    // spacing between them.
    GameObject* column = kit.Element("Btn", setting, {0.5f, 0}, {0.5f, 0}, {0, -560}, {140, 1040});
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    // Starts folded, in step with the zero alpha below, so the first unfolding begins from the
    // closed position.
    layout->spacing = game::BtnSetting::kClosedSpacing;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->padding.top = 10;
    auto* group = column->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    // Zero alpha alone would leave the buttons touchable. The folded column lies over the gift
    // button and the gold pot at the right edge, and would take their taps.
    group->blocksRaycasts = false;
    Toggle<game::BtnSound>(kit, column, "BtnSound", "@setting_sound_on", "@setting_sound_off",
                           "icon_sound_on", "icon_sound_off");
    // Music shows its "open" pair while muted and vibration its "close" pair while on: the pairs are
    // chosen so that the label always states the current setting.
    Toggle<game::BtnMusic>(kit, column, "BtnMusic", "@setting_music_off", "@setting_music_on",
                           "icon_music_off", "icon_music_on");
    Toggle<game::BtnVibrate>(kit, column, "BtnVibrate", "@setting_vibrate_off", "@setting_vibrate_on",
                             "icon_vibrate_off", "icon_vibrate_on");
    PageButton<game::BtnPrivacy>(kit, column, "BtnPrivacy", "btn_PrivacySetting", "setting_privacy");
    PageButton<game::BtnService>(kit, column, "BtnService", "icon_service", "setting_service");
    PageButton<game::BtnFeedback>(kit, column, "BtnFeedback", "icon_feedback", "setting_feedback");
    PageButton<game::BtnMoreGame>(kit, column, "BtnMoreGame", "icon_moregame", "setting_moregame");
    // Added to the parent of both the gear and the column, once both exist, so it finds either one
    // among its own descendants.
    setting->AddComponent<game::BtnSetting>();
}

// The gold pot on the home screen.
void BuildOnlineGold(UiScreensKit& kit, GameObject* content) {
    // A margin from the screen edge, as the other corner widgets keep.
    GameObject* pot = kit.At("OnlineGold", content, {1, 1}, {-124, -850}, {200, 260});
    GameObject* get = kit.Button("btn_Get", pot, {0.5f, 1}, {0, -90}, {180, 180}, UiScreensKit::kPrimary, "",
                                 UiScreensKit::kPrimaryText);
    kit.Image(kit.At("icon", get, kCentre, {0, 15}, {100, 100}), UiScreensKit::kWhite, "gold_coin");
    kit.Label("tx_Gold", get, {0.5f, 0}, {0, 30}, {180, 50}, 36, UiScreensKit::kPrimaryText, "0");
    // The bar is wanted without its number, so the text child that kit.Bar creates is switched
    // off. The chain dereferences the lookup directly and depends on that child being called
    // tx_Progress; the second bar does the same.
    kit.Bar("progress_One", pot, {0.5f, 0}, {0, 50}, {200, 20}, UiScreensKit::kVideo, "", 0.1f)
        ->transform()
        ->FindDeep("tx_Progress")
        ->gameObject()
        ->SetActive(false);
    kit.Bar("progress_Max", pot, {0.5f, 0}, {0, 20}, {200, 24}, UiScreensKit::kGold, "", 0.1f)
        ->transform()
        ->FindDeep("tx_Progress")
        ->gameObject()
        ->SetActive(false);
    pot->AddComponent<game::OnlineGold>();
}

void BuildOffLinePanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("OffLinePanel");
    GameObject* content = Modal(kit, root);
    GameObject* card = kit.Card("card", content, kCentre, {0, 0}, {940, 1000});
    Ribbon(kit, card, 430, "offline_title");
    GameObject* light = kit.At("tran_Light", card, kCentre, {0, 150}, {460, 460});
    // Each ray is a bar through the middle, so four of them at 0, 45, 90 and 135 degrees already
    // give eight arms. A fifth at 180 would only cover the first again and make it brighter.
    for (int i = 0; i < 4; ++i) {
        GameObject* ray = kit.At("ray_" + std::to_string(i), light, kCentre, {0, 0}, {460, 60});
        ray->transform()->SetLocalRotation(glm::angleAxis(glm::radians(45.0f * i), glm::vec3(0, 0, 1)));
        kit.Image(ray, glm::vec4(1.0f, 0.85f, 0.3f, 0.35f));
    }
    // A sibling of tran_Light and created after it, so the coin lies over the rays and stays
    // upright when they are turned.
    kit.Image(kit.At("icon", card, kCentre, {0, 150}, {220, 220}), UiScreensKit::kWhite, "gold_coin");
    kit.Label("@offline_text", card, kCentre, {0, 330}, {860, 60}, 40, UiScreensKit::kWhite);
    kit.Label("tx_Earnings", card, kCentre, {0, -90}, {700, 110}, 90, UiScreensKit::kGold, "0");
    kit.Button("btn_Ads", card, kCentre, {0, -230}, {700, 160}, UiScreensKit::kVideo, "offline_double",
               UiScreensKit::kWhite, true);
    kit.Button("btn_Get", card, kCentre, {0, -405}, {420, 140}, UiScreensKit::kSecondary, "offline_get",
               UiScreensKit::kWhite);
    root->AddComponent<game::OffLinePanel>();
    ctx.WriteTemplate(game::OffLinePanel::kTemplate, *root);
}

// The same idea as the offline earnings screen, with two ways to leave besides the rewards: the
// cross in the corner and the text button at the bottom. Rows run without overlap down to -470, 30
// units above the card's edge.
void BuildOnlineBPanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("OnlineBPanel");
    GameObject* content = Modal(kit, root);
    // Tall enough that the two reward buttons and the refusal below them each have their own row.
    GameObject* card = kit.Card("card", content, kCentre, {0, 0}, {940, 1000});
    Ribbon(kit, card, 430, "pot_title");
    kit.Button("btn_Close", card, {1, 1}, {-60, -60}, {140, 140}, UiScreensKit::kPanel, "",
               UiScreensKit::kWhite);
    // Looks up the button made just above, to put the X inside it.
    kit.Label("x", Named(card, "btn_Close"), kCentre, {0, 0}, {140, 140}, 70, UiScreensKit::kWhite, "X");
    kit.Image(kit.At("icon", card, kCentre, {0, 180}, {200, 200}), UiScreensKit::kWhite, "gold_coin");
    kit.Label("@pot_text", card, kCentre, {0, 320}, {860, 60}, 40, UiScreensKit::kWhite);
    kit.Label("tx_Gold", card, kCentre, {0, -10}, {700, 110}, 90, UiScreensKit::kGold, "0");
    kit.Button("btn_Ads", card, kCentre, {0, -160}, {700, 170}, UiScreensKit::kVideo, "offline_double",
               UiScreensKit::kWhite, true);
    kit.Button("btn_Get", card, kCentre, {0, -330}, {420, 130}, UiScreensKit::kSecondary, "offline_get",
               UiScreensKit::kWhite);
    kit.Button("btn_Close2", card, kCentre, {0, -440}, {300, 60}, glm::vec4(0), "pot_later",
               UiScreensKit::kWhite);
    root->AddComponent<game::OnlineBPanel>();
    ctx.WriteTemplate(game::OnlineBPanel::kTemplate, *root);
}

void BuildHomePanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("HomePanel");
    // Tapping anywhere outside the buttons starts as well.
    GameObject* ready = kit.Stretch("btn_ReadyGame", root);
    // The image is invisible but takes touches, which gives the full-screen button a surface to be
    // hit on. It is created before the content box, so the real buttons lie above it and get their
    // taps first.
    kit.Image(ready, glm::vec4(0), "", true);
    ready->AddComponent<engine::Button>();
    GameObject* content = kit.Content(root);
    // The page animation goes on the content box and not on the root, so the full-screen start
    // area behind it keeps still.
    kit.Animate(content, kit.PageController());
    content->SetName("an_Page");

    GameObject* log = kit.At("Log", content, kCentre, {0, 760}, {1000, 200});
    kit.Label("@home_log", log, kCentre, {0, 0}, {1000, 200}, 130, UiScreensKit::kPrimary);

    GameObject* tips = kit.At("LevelTips", content, kCentre, {0, 560}, {900, 130});
    // Runs from -320 to 320, from the centre of the first node to that of the last. It is created
    // before them, so they cover it and it shows only in the 50-unit gaps.
    kit.Image(kit.At("line", tips, kCentre, {0, 0}, {640, 12}), UiScreensKit::kBorder);
    for (int i = 0; i < 5; ++i) {
        GameObject* node =
            kit.At("level_" + std::to_string(i), tips, kCentre, {-320.0f + 160.0f * i, 0}, {110, 110});
        kit.Image(node, UiScreensKit::kBorder);
        kit.Image(kit.Element("face", node, {0, 0}, {1, 1}, {0, 0}, {-10, -10}), UiScreensKit::kPanel);
        // Covers the normal face exactly, leaving the node's border visible. The tick is its
        // child, so both appear with a single switch.
        GameObject* end = kit.Element("end", node, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
        kit.Image(end, UiScreensKit::kVideo);
        kit.Label("tick", end, {1, 1}, {-14, -14}, {44, 44}, 30, UiScreensKit::kWhite, "\u2713");
        end->SetActive(false);
        // Reaches 7 units beyond the node on every side, and its inner face shrinks back to the
        // node's 110, so the current level gets a 7-unit ring and looks larger than the rest.
        GameObject* now = kit.Element("now", node, {0, 0}, {1, 1}, {0, 0}, {14, 14});
        kit.Image(now, UiScreensKit::kPrimary);
        kit.Image(kit.Element("face", now, {0, 0}, {1, 1}, {0, 0}, {-14, -14}), glm::vec4(0.95f, 0.6f, 0.0f, 1));
        now->SetActive(false);
        // Comes after both overlays, so the number stays readable in every state.
        kit.Label("Text", node, kCentre, {0, 0}, {110, 110}, 50, UiScreensKit::kWhite);
    }
    tips->AddComponent<game::LevelTips>();

    kit.Label("tx_name", content, kCentre, {0, 430}, {640, 90}, 64, UiScreensKit::kWhite);
    kit.Label("tx_data", content, kCentre, {0, 350}, {640, 70}, 40, UiScreensKit::kWhite);
    BuildOnlineGold(kit, content);
    GameObject* level = kit.At("go_Level", content, kCentre, {0, 220}, {400, 160});
    kit.Image(kit.At("img_Icon", level, kCentre, {0, 0}, {150, 150}), UiScreensKit::kWhite,
              "icon_style_city");
    // go_Level and go_Kill occupy nearly the same place, 140 to 300 and 195 to 285, so only one
    // should show at a time. The kill caption is the one visible at the start.
    level->SetActive(false);
    GameObject* kill = kit.At("go_Kill", content, kCentre, {0, 240}, {640, 90});
    kit.Label("@home_kill", kill, kCentre, {0, 0}, {640, 90}, 56, UiScreensKit::kGold);

    GameObject* online = kit.At("Online", content, {1, 1}, {-100, -600}, {180, 180});
    GameObject* onlineButton = kit.Button("btn_Panel", online, kCentre, {0, 0}, {180, 180},
                                          UiScreensKit::kSecondary, "", UiScreensKit::kWhite);
    kit.Image(kit.At("icon", onlineButton, kCentre, {0, 20}, {90, 90}), UiScreensKit::kWhite, "gold_coin");
    // Belongs to `online` and not to the button, and is created after it, so the time is drawn
    // over the button's lower edge.
    kit.Label("tx_time", online, {0.5f, 0}, {0, 30}, {180, 50}, 34, UiScreensKit::kWhite, "00:00");
    kit.Animate(online, kit.GiftController());
    online->AddComponent<game::OnlineTips>();

    kit.Button("btn_Shop", content, kCentre, {-370, -120}, {300, 150}, UiScreensKit::kSecondary, "home_shop",
               UiScreensKit::kWhite);
    kit.Button("btn_SignIn", content, kCentre, {370, -120}, {300, 150}, UiScreensKit::kSecondary,
               "home_signin", UiScreensKit::kWhite);
    GameObject* tipCard = kit.Card("tips", content, kCentre, {0, -290}, {940, 130});
    kit.Label("tx_tips", tipCard, kCentre, {0, 0}, {900, 120}, 38, UiScreensKit::kWhite);

    // Three cards of 320 at -340, 0 and 340 fill the width of 1000 exactly, with 20 units between
    // them. Each name also selects the icon, so it must match a sprite in the atlas.
    GameObject* rows = kit.At("LevelUpA", content, kCentre, {0, -540}, {1000, 300});
    AttributeRow(kit, rows, "RangeLevel", {-340, 0}, game::ArchivesType::RangeLevel, "upgrade_range");
    AttributeRow(kit, rows, "ViewLevel", {0, 0}, game::ArchivesType::ViewLevel, "upgrade_view");
    AttributeRow(kit, rows, "ProfitLevel", {340, 0}, game::ArchivesType::ProfitLevel, "upgrade_profit");

    kit.Button("btn_StartGame", content, kCentre, {0, -820}, {760, 190}, UiScreensKit::kPrimary, "home_start",
               UiScreensKit::kPrimaryText);
    // Last, so the unfolded column lies over everything else.
    BuildSettings(kit, content);
    root->AddComponent<game::HomePanel>();
    ctx.WriteTemplate(game::HomePanel::kTemplate, *root);
}

// Has no dimming and no content box: the widgets hang on the root and are anchored to its edges or
// corners, so the middle of the screen stays free for play and they keep their margins on other
// screen shapes.
void BuildGamePanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("GamePanel");
    // Below the gold counter, which holds the top left corner.
    kit.Button("btn_rest", root, {0, 1}, {144, -220}, {240, 140}, UiScreensKit::kSecondary, "game_rest",
               UiScreensKit::kWhite);
    kit.Button("btn_next", root, {1, 1}, {-140, -100}, {240, 140}, UiScreensKit::kSecondary, "game_next",
               UiScreensKit::kWhite);
    GameObject* targets = kit.Card("targets", root, {0.5f, 1}, {0, -100}, {340, 160});
    kit.Label("@game_targets", targets, {0.5f, 1}, {0, -32}, {320, 48}, 36, UiScreensKit::kWhite);
    kit.Label("tx_max", targets, kCentre, {0, -2}, {320, 70}, 64, UiScreensKit::kGold, "0");
    kit.Label("@game_targets_tip", targets, {0.5f, 0}, {0, 22}, {330, 34}, 24, UiScreensKit::kWhite);
    GameObject* time = kit.At("time", root, {0.5f, 1}, {0, -235}, {260, 90});
    kit.Image(time, UiScreensKit::kPanel);
    kit.Pulse(time);
    time->SetName("an_time");
    GameObject* timeGroup = kit.At("timer", root, {0.5f, 1}, {0, -235}, {260, 90});
    // The plate moves into a holder of its own so that the pulse affects it alone; the time text
    // is the holder's other child and keeps its size. Passing false keeps the local values instead
    // of the place on screen.
    time->transform()->SetParent(timeGroup->transform(), false);
    // The plate still carries its old offset of -235 from a top anchor, which would drop it far
    // below the 90-high holder. Clearing the offset and centring the anchors puts it right on the
    // holder.
    time->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
    time->GetComponent<engine::RectTransform>()->SetAnchors(kCentre, kCentre);
    // Created after the plate has moved in, so the text is the later child and is drawn on top.
    kit.Label("tx_time", timeGroup, kCentre, {0, 0}, {260, 90}, 60, UiScreensKit::kWhite, "00:00");
    // The lost protection targets: the bar and its icon show and hide together.
    GameObject* bar =
        kit.Bar("progressBars", root, {0.5f, 1}, {30, -330}, {480, 44}, glm::vec4(1, 0.29f, 0.18f, 1), "");
    // The icon hangs 45 units left of the bar and spans -285 to -225, while the bar covers -210 to
    // 270. That is why the bar itself stands 30 to the right: the pair together looks centred.
    kit.Image(kit.At("sp_LoseIcon", bar, {0, 0.5f}, {-45, 0}, {60, 60}), glm::vec4(1, 0.29f, 0.18f, 1));
    bar->SetActive(false);
    // These two are bare rectangles without picture or button. They only reserve the lower right
    // corner, 30 units apart and 30 from the edge.
    kit.At("go_Rpg", root, {1, 0}, {-130, 140}, {200, 200});
    kit.At("go_Det", root, {1, 0}, {-360, 140}, {200, 200});
    root->AddComponent<game::GamePanel>();
    ctx.WriteTemplate(game::GamePanel::kTemplate, *root);
}

// The lower half of this card is full: the text ends at -120, btn_play runs from -130 to -310, and
// btn_no from there to the card's edge at -450. Anything more needs a taller card.
void BuildAwardTipsPanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("AwardTipsPanel");
    GameObject* content = Modal(kit, root);
    GameObject* card = kit.Card("card", content, kCentre, {0, 0}, {940, 900});
    Ribbon(kit, card, 380, "award_title");
    kit.Image(kit.At("icon", card, kCentre, {0, 160}, {220, 220}), UiScreensKit::kWhite, "gold_coin");
    kit.Label("@award_text", card, kCentre, {0, -40}, {840, 160}, 46, UiScreensKit::kWhite);
    kit.Button("btn_play", card, kCentre, {0, -220}, {700, 180}, UiScreensKit::kVideo, "award_play",
               UiScreensKit::kWhite, true);
    kit.Button("btn_no", card, kCentre, {0, -380}, {420, 140}, UiScreensKit::kSecondary, "award_no",
               UiScreensKit::kWhite);
    root->AddComponent<game::AwardTipsPanel>();
    ctx.WriteTemplate(game::AwardTipsPanel::kTemplate, *root);
}

void BuildLevelUpAdsPanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("LevelUpAdsPanel");
    GameObject* content = Modal(kit, root);
    GameObject* card = kit.Card("card", content, kCentre, {0, 0}, {940, 1000});
    Ribbon(kit, card, 430, "levelup_title");
    // The rays have a parent of their own, so they can turn as one while the icon in front, which
    // is not among its children, keeps still.
    GameObject* rot = kit.At("tran_rot", card, kCentre, {0, 150}, {460, 460});
    for (int i = 0; i < 4; ++i) {
        GameObject* ray = kit.At("ray_" + std::to_string(i), rot, kCentre, {0, 0}, {460, 60});
        ray->transform()->SetLocalRotation(glm::angleAxis(glm::radians(45.0f * i), glm::vec3(0, 0, 1)));
        kit.Image(ray, glm::vec4(1.0f, 0.85f, 0.3f, 0.35f));
    }
    // The range picture and the +5 below are starting values; the atlas also holds
    // icon_ads_ViewLevel and icon_ads_ProfitLevel for the other two upgrades.
    kit.Image(kit.At("img_Icon", card, kCentre, {0, 150}, {240, 240}), UiScreensKit::kWhite,
              "icon_ads_RangeLevel");
    kit.Label("tx_add", card, kCentre, {0, -120}, {600, 90}, 72, UiScreensKit::kGold, "+5");
    kit.Button("btn_ads", card, kCentre, {0, -230}, {700, 160}, UiScreensKit::kVideo, "levelup_ads",
               UiScreensKit::kWhite, true);
    kit.Button("btn_close", card, kCentre, {0, -405}, {420, 140}, UiScreensKit::kSecondary, "levelup_close",
               UiScreensKit::kWhite);
    root->AddComponent<game::LevelUpAdsPanel>();
    ctx.WriteTemplate(game::LevelUpAdsPanel::kTemplate, *root);
}

// Shows a working copy of the home screen's upgrade row above the dimming, which holds off the
// touches beside it. The row is found under the name attributeLevelUp, not under its upgrade type
// as on the home screen.
void BuildGuidePanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("GuidePanel");
    GameObject* content = Modal(kit, root);
    // Where the home screen's damage row sits, so the guide's row covers it.
    GameObject* row = AttributeRow(kit, content, "attributeLevelUp", {-340, -560}, game::ArchivesType::RangeLevel,
                                   "upgrade_range");
    // AttributeRow derived "icon_attributeLevelUp" from the row's name, and the atlas has no such
    // sprite, so the right picture is put in here.
    row->transform()->FindDeep("icon")->gameObject()->GetComponent<engine::Image>()->sprite =
        engine::SpriteRef("UI/Game:icon_RangeLevel");
    // Placed over the lower right corner of the row's price button, which spans -480 to -200
    // across and -725 to -585 in height, and created after the row so that it is drawn above it.
    GameObject* hand = kit.At("hand", content, kCentre, {-200, -700}, {120, 120});
    kit.Image(hand, UiScreensKit::kWhite, "white");
    kit.Pulse(hand);
    // Pulse only attaches the animation; the hand has to move from the start, so its Animator is
    // switched on explicitly.
    hand->GetComponent<engine::Animator>()->SetEnabled(true);
    GameObject* card = kit.Card("card", content, kCentre, {0, -200}, {900, 220});
    kit.Label("@guide_text", card, kCentre, {0, 0}, {860, 200}, 50, UiScreensKit::kWhite);
    root->AddComponent<game::GuidePanel>();
    ctx.WriteTemplate(game::GuidePanel::kTemplate, *root);
}

// The weapon keys of the weapon table (field 0 of every record).
std::vector<std::string> WeaponKeys(const std::filesystem::path& contentDir) {
    std::vector<std::string> keys;
    // Keys keep the table's order. Field 0 is read without a check, so every record must have at
    // least one field. The keys end up in file names and must be usable there.
    for (const auto& record : content::ReadTableRecords(contentDir / "tables" / "WeaponTemplate.txt"))
        keys.push_back(record[0]);
    return keys;
}

// A rifle's side silhouette: stock, body, barrel and scope, in one colour.
std::string WeaponPicture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    constexpr int w = 256, h = 128;
    // Four bytes per pixel, red, green, blue and alpha. Starting from zero makes everything
    // outside the silhouette transparent.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 0);
    // Fills a rectangle whose right and lower edges are excluded, so the stock covers 60 by 32
    // pixels. The limits are clipped to the picture, which keeps the index below in range for any
    // rectangle.
    auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                // Rows lie one after another from y = 0 downwards. The stock's first pixel (10,
                // 60), for example, starts at byte (60 × 256 + 10) × 4 = 61480.
                std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
    };
    fill(10, 60, 70, 92);    // stock
    fill(60, 56, 160, 78);   // body
    fill(150, 62, 248, 70);  // barrel
    fill(90, 38, 150, 50);   // scope
    // Two mounts join the scope, which ends at row 50, to the body starting at row 56. Overlapping
    // parts do no harm, because each pixel is simply overwritten with the same opaque colour.
    fill(104, 50, 112, 58);
    fill(128, 50, 136, 58);
    fill(110, 78, 124, 104);  // grip
    return content::PngWriter::Encode(w, h, px);
}

}  // namespace

// Each call builds and writes a template of its own, so the panels can be built in any order; they
// share just the kit.
COLOSSUS_CONTENT_BUILDER(UiScreens) {
    UiScreensKit kit(ctx);
    BuildHomePanel(ctx, kit);
    BuildGamePanel(ctx, kit);
    BuildWinPanel(ctx, kit, game::WinPanel::kTemplateB, "WinPanel_B", false);
    BuildWinPanel(ctx, kit, game::WinPanel::kTemplateD, "WinPanel_D", true);
    BuildLosePanel(ctx, kit);
    BuildAwardTipsPanel(ctx, kit);
    BuildLevelUpAdsPanel(ctx, kit);
    BuildGuidePanel(ctx, kit);
    BuildOffLinePanel(ctx, kit);
    BuildOnlineBPanel(ctx, kit);

    // Both pictures are encoded once, before the loop, since every weapon gets the same
    // silhouette. As only the colour differs between them, the gold one covers the grey one
    // exactly when laid over it.
    const std::string fill = WeaponPicture(0xF5, 0xC5, 0x42);
    const std::string bg = WeaponPicture(0x5A, 0x63, 0x70);
    for (const std::string& key : WeaponKeys(ctx.contentDir())) {
        // Every key gets both files, so a new record in the weapon table gets its pictures without
        // a change here. A key listed twice would just write the same bytes again.
        ctx.WriteBytes("UI/Sprite/Icon/wep_fill_" + key + ".png", fill);
        ctx.WriteBytes("UI/Sprite/Icon/wep_bg_" + key + ".png", bg);
    }
}
