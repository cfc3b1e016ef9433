/*
 * Builds UI panels out of game objects and components, and generates the JSON animation
 * controllers that move parts of them. Constructing the kit creates an inactive holder object and
 * writes three controllers, so both are in place before a panel is begun. PanelRoot starts a panel
 * under that holder, and the widget methods then add objects to whatever parent they are given.
 * They share a few small helpers: one creates a positioned object, Image and Text give it
 * something to draw, and FitOneLine adjusts the text afterwards. Animate and Pulse attach
 * controllers, and both do nothing if the controller is null.
 */
#include "content/builders/UiScreensKit.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/UiRoot.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/data/CurrencyGold.h"
#include "game/data/GoldPanel.h"
#include "game/screens/ScreenFit.h"
#include "game/ui/ButtonEffect.h"
#include "game/ui/SliderProgressBars.h"

namespace content {

namespace {

// Used both as the name given to the parsed controller and, with ".controller" appended, as the
// path of the written JSON.
constexpr const char* kPulsePath = "UI/Animation/ScreenPulse";
constexpr const char* kPagePath = "UI/Animation/HomePage";

// Scales x and y equally and keeps z at 1, so s = 1.15 gives the value [1.15, 1.15, 1].
nlohmann::json ScaleKey(float time, float s) {
    return {{"time", time}, {"value", {s, s, 1}}};
}

nlohmann::json PulseDocument() {
    using nlohmann::json;
    // The last key sits at the clip's length and repeats the first value, so the loop restarts
    // without a jump: 1 at 0 s, 1.15 at 0.25 s, 1 again at 0.5 s.
    json clip = {{"name", "pulse"},
                 {"length", 0.5f},
                 {"loop", true},
                 {"curves",
                  {{{"path", ""},
                    {"property", "scale"},
                    {"keys", {ScaleKey(0, 1), ScaleKey(0.25f, 1.15f), ScaleKey(0.5f, 1)}}}}}};
    // The empty lists need json::array(), because empty braces would not produce a JSON array.
    return {{"parameters", json::array()},
            {"clips", {clip}},
            {"states", {{{"name", "pulse"}, {"clip", "pulse"}}}},
            {"defaultState", "pulse"},
            {"transitions", json::array()}};
}

// The home page: "idle" until "t_ready", then "ready" (the start button grows to invite the tap).
nlohmann::json PageDocument() {
    using nlohmann::json;
    // A single key holds the button at scale 1. The path has to match the name of the animated
    // object, so renaming btn_StartGame means changing both clips.
    json idle = {
        {"name", "idle"},
        {"length", 1.0f},
        {"loop", true},
        {"curves", {{{"path", "btn_StartGame"}, {"property", "scale"}, {"keys", {ScaleKey(0, 1)}}}}}};
    json ready = {{"name", "ready"},
                  {"length", 0.8f},
                  {"loop", true},
                  {"curves",
                   {{{"path", "btn_StartGame"},
                     {"property", "scale"},
                     {"keys", {ScaleKey(0, 1), ScaleKey(0.4f, 1.08f), ScaleKey(0.8f, 1)}}}}}};
    // The only transition runs from idle to ready. Once t_ready has fired, nothing in this
    // document leads back to idle.
    return {{"parameters", {{{"name", "t_ready"}, {"type", "trigger"}}}},
            {"clips", {idle, ready}},
            {"states", {{{"name", "idle"}, {"clip", "idle"}}, {{"name", "ready"}, {"clip", "ready"}}}},
            {"defaultState", "idle"},
            {"transitions",
             {{{"from", "idle"},
               {"to", "ready"},
               {"conditions", {{{"parameter", "t_ready"}, {"mode", "if"}}}}}}}};
}

// The gift shortcut: still while it counts down, pulsing once a gift can be claimed ("b_timeend").
nlohmann::json GiftDocument() {
    using nlohmann::json;
    json wait = {{"name", "wait"},
                 {"length", 1.0f},
                 {"loop", true},
                 {"curves", {{{"path", ""}, {"property", "scale"}, {"keys", {ScaleKey(0, 1)}}}}}};
    json due = {{"name", "due"},
                {"length", 0.8f},
                {"loop", true},
                {"curves",
                 {{{"path", ""},
                   {"property", "scale"},
                   {"keys", {ScaleKey(0, 1), ScaleKey(0.4f, 1.12f), ScaleKey(0.8f, 1)}}}}}};
    // b_timeend is a bool rather than a trigger, and it is tested in both directions: setting it
    // moves wait to due, and clearing it moves due back to wait.
    return {
        {"parameters", {{{"name", "b_timeend"}, {"type", "bool"}}}},
        {"clips", {wait, due}},
        {"states", {{{"name", "wait"}, {"clip", "wait"}}, {{"name", "due"}, {"clip", "due"}}}},
        {"defaultState", "wait"},
        {"transitions",
         {{{"from", "wait"}, {"to", "due"}, {"conditions", {{{"parameter", "b_timeend"}, {"mode", "if"}}}}},
          {{"from", "due"},
           {"to", "wait"},
           {"conditions", {{{"parameter", "b_timeend"}, {"mode", "ifnot"}}}}}}}};
}

// Parses the document before writing it, so JSON that the controller loader rejects is reported
// through the build context and never reaches the output. The result is then null, which callers
// must allow for.
std::shared_ptr<engine::AnimatorController> WriteController(BuildContext& ctx, const char* path,
                                                            const nlohmann::json& doc) {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(doc, path, error);
    if (!controller) {
        ctx.Error(std::string(path) + ": " + error);
        return nullptr;
    }
    ctx.WriteJson(std::string(path) + ".controller", doc);
    return controller;
}

}  // namespace

UiScreensKit::UiScreensKit(BuildContext& ctx) : m_ctx(ctx), m_world(ctx.world()) {
    m_holder = m_world.CreateGameObject("ScreensHolder");
    // Switched off before anything is parented to it, so panels are put together under an inactive
    // parent and are not live in the world while half built.
    m_holder->SetActive(false);
    m_pulse = WriteController(ctx, kPulsePath, PulseDocument());
    m_page = WriteController(ctx, kPagePath, PageDocument());
    m_gift = WriteController(ctx, "UI/Animation/GiftShortcut", GiftDocument());
}

// The kit owns the holder and removes it at once, so the world must still exist when the kit is
// destroyed.
UiScreensKit::~UiScreensKit() {
    m_world.DestroyImmediate(m_holder);
}

// Null if the page controller failed to parse in the constructor; Animate accepts that.
std::shared_ptr<engine::AnimatorController> UiScreensKit::PageController() {
    return m_page;
}

std::shared_ptr<engine::AnimatorController> UiScreensKit::GiftController() {
    return m_gift;
}

engine::GameObject* UiScreensKit::Element(const std::string& name, engine::GameObject* parent,
                                          glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                                          glm::vec2 size) {
    return UiRoot::Element(m_world, name, parent, anchorMin, anchorMax, position, size);
}

engine::GameObject* UiScreensKit::Stretch(const std::string& name, engine::GameObject* parent) {
    return UiRoot::Stretch(m_world, name, parent);
}

// The CanvasGroup on the root lets the whole panel be faded or blocked as one unit.
engine::GameObject* UiScreensKit::PanelRoot(const std::string& name) {
    engine::GameObject* root = Stretch(name, m_holder);
    root->AddComponent<engine::CanvasGroup>();
    return root;
}

// Children are laid out against a fixed, centred box of 1080 by 1920 units rather than the real
// screen size.
engine::GameObject* UiScreensKit::Content(engine::GameObject* root) {
    engine::GameObject* box = At("Content", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    box->AddComponent<game::ScreenFit>();
    return box;
}

// The sprite is a bare name inside the UI/Game sheet, so "gold_coin" becomes "UI/Game:gold_coin".
// With an empty name the image keeps its default sprite and only the colour is set.
engine::Image* UiScreensKit::Image(engine::GameObject* go, glm::vec4 colour, const std::string& sprite,
                                   bool raycast) {
    auto* image = go->AddComponent<engine::Image>();
    image->color = colour;
    image->raycastTarget = raycast;
    if (!sprite.empty()) image->sprite = engine::SpriteRef("UI/Game:" + sprite);
    return image;
}

engine::Text* UiScreensKit::Text(engine::GameObject* go, int size, glm::vec4 colour,
                                 const std::string& text) {
    auto* t = go->AddComponent<engine::Text>();
    t->fontSize = size;
    t->color = colour;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->horizontalOverflow = engine::Text::HorizontalWrap::Wrap;
    t->verticalOverflow = engine::Text::VerticalWrap::Overflow;
    // Text never takes pointer hits, so a caption lying over a button does not swallow the tap.
    t->raycastTarget = false;
    t->text = text;
    // Light text gets the dark rim, so it reads wherever it lies: on a panel or over the 3D view.
    if (glm::dot(glm::vec3(colour), glm::vec3(0.299f, 0.587f, 0.114f)) > 0.6f) {
        // The test weighs brightness and ignores alpha. Yellow (1, 1, 0) scores 0.886 and gets the
        // rim, while pure green scores 0.587 and does not.
        t->outlineColor = kOutline;
        t->outlineWidth = 2;
    }
    return t;
}

engine::GameObject* UiScreensKit::Card(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                                       glm::vec2 position, glm::vec2 size) {
    engine::GameObject* card = At(name, parent, anchor, position, size);
    Image(card, kBorder);
    // The negative size is added to the stretched parent size, so a 300 by 200 card gets a 292 by
    // 192 body and the border colour shows around it.
    engine::GameObject* body = Element("body", card, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    Image(body, kPanel);
    return card;
}

engine::GameObject* UiScreensKit::Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                                        glm::vec2 position, glm::vec2 size, int fontSize, glm::vec4 colour,
                                        const std::string& text) {
    engine::GameObject* go = At(name, parent, anchor, position, size);
    // A name starting with '@' doubles as the text when none is given: "@shop" with empty text
    // shows "@shop", while "title" with empty text stays blank.
    Text(go, fontSize, colour, text.empty() && !name.empty() && name[0] == '@' ? name : text);
    return go;
}

engine::GameObject* UiScreensKit::Button(const std::string& name, engine::GameObject* parent,
                                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                         glm::vec4 colour, const std::string& captionKey,
                                         glm::vec4 captionColour, bool video) {
    engine::GameObject* go = At(name, parent, anchor, position, size);
    // The drop edge under the face.
    engine::GameObject* edge = Element("edge", go, {0, 0}, {1, 0}, {0, -3}, {0, 6});
    // Darkens the face colour to 60 percent but forces alpha to 1, so the edge stays opaque even
    // under a translucent face.
    Image(edge, glm::vec4(glm::vec3(colour) * 0.6f, 1.0f));
    // The face must be a raycast target, since it is the graphic through which the button receives
    // taps.
    Image(go, colour, "white", true);
    go->AddComponent<engine::Button>();
    go->AddComponent<game::ButtonEffect>();
    if (video) Image(At("video", go, {0, 0.5f}, {60, 0}, {64, 64}), kWhite, "icon_video");
    if (!captionKey.empty()) {
        // With a video icon the caption moves right and narrows to clear it: on a button 400 wide
        // it is 272 wide and shifted by 44, against 376 and no shift without the icon.
        engine::GameObject* caption = Element("@" + captionKey, go, {0, 0}, {1, 1}, {video ? 44.0f : 0.0f, 0},
                                              {video ? -128.0f : -24.0f, -12.0f});
        engine::Text* text = Text(caption, size.y >= 140 ? 54 : 40, captionColour, "@" + captionKey);
        FitOneLine(*text);
    }
    return go;
}

// Call this after the font size is set, since that size becomes the upper limit. It also replaces
// the wrapping mode chosen by Text.
void UiScreensKit::FitOneLine(engine::Text& text) {
    // One line, shrinking for longer captions and translations instead of wrapping over an icon.
    text.horizontalOverflow = engine::Text::HorizontalWrap::Overflow;
    text.resizeTextForBestFit = true;
    text.resizeTextMaxSize = text.fontSize;
    // Taking the smaller value keeps the minimum from exceeding the maximum: size 66 may shrink to
    // 20, while size 16 stays at 16.
    text.resizeTextMinSize = std::min(text.fontSize, 20);
}

engine::GameObject* UiScreensKit::GoldCounter(engine::GameObject* parent, glm::vec2 position) {
    engine::GameObject* panel = Element("GoldPanel", parent, {0, 1}, {0, 1}, {0, 0}, {340, 96});
    auto* rect = panel->GetComponent<engine::RectTransform>();
    // Pivot and anchors now share the top left corner, so position is the offset between the two
    // corners; {24, -24} places the panel 24 units in and 24 down.
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition(position);
    Image(panel, glm::vec4(glm::vec3(kPanel), 0.8f));
    panel->AddComponent<game::GoldPanel>();
    engine::GameObject* counter = Stretch("CurrencyGold", panel);
    auto* gold = counter->AddComponent<game::CurrencyGold>();
    engine::GameObject* icon = At("Icon", counter, {0, 0.5f}, {52, 0}, {80, 80});
    gold->sp_Icon = Image(icon, kWhite, "gold_coin");
    engine::GameObject* number = Element("Text", counter, {0, 0}, {1, 1}, {52, 0}, {-124, -8});
    engine::Text* text = Text(number, 52, kWhite, "0");
    // Overrides the centring from Text, so the number starts beside the coin however many digits
    // it has.
    text->alignment = engine::TextAnchor::MiddleLeft;
    FitOneLine(*text);
    // The counter component is wired by hand to the icon, text and transform built here, so
    // replacing any of these objects means updating its fields too.
    gold->tran_an = counter->transform();
    gold->tx_Currency = text;
    return panel;
}

engine::GameObject* UiScreensKit::Ribbon(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                                         const std::string& key, float width) {
    engine::GameObject* ribbon = At("ribbon", parent, anchor, position, {width, 130});
    Image(At("edge", ribbon, {0.5f, 0}, {0, -4}, {width, 12}), glm::vec4(glm::vec3(kPrimary) * 0.6f, 1.0f));
    Image(ribbon, kPrimary);
    engine::GameObject* label = Element("@" + key, ribbon, {0, 0}, {1, 1}, {0, 0}, {-40, -10});
    FitOneLine(*Text(label, 66, kPrimaryText, "@" + key));
    return ribbon;
}

// The "on" image is the toggle's graphic, covering the border-coloured base when the tab is
// selected. No toggle group is assigned here, so making tabs exclude one another is left to the
// caller.
engine::Toggle* UiScreensKit::Tab(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                                  glm::vec2 position, glm::vec2 size, bool on) {
    engine::GameObject* tab = At(name, parent, anchor, position, size);
    Image(tab, kBorder, "white", true);
    engine::GameObject* mark = Stretch("on", tab);
    Image(mark, kPrimary);
    auto* toggle = tab->AddComponent<engine::Toggle>();
    toggle->isOn = on;
    toggle->graphic = mark->GetComponent<engine::Image>();
    return toggle;
}

engine::GameObject* UiScreensKit::Bar(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                                      glm::vec2 position, glm::vec2 size, glm::vec4 fill,
                                      const std::string& unit, float secondsPerUnit) {
    engine::GameObject* go = At(name, parent, anchor, position, size);
    Image(go, kDark);
    engine::GameObject* fillGo = Element("Fill", go, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    engine::Image* fillImage = Image(fillGo, fill);
    // A filled image reveals part of itself horizontally, so progress can be drawn without
    // resizing the rect or squashing the sprite.
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
    engine::GameObject* textGo = Stretch("tx_Progress", go);
    // The font size follows the bar height and is truncated: a bar 48 high gives 28.8, hence 28.
    engine::Text* text = Text(textGo, static_cast<int>(size.y * 0.6f), kWhite);
    auto* bar = go->AddComponent<game::SliderProgressBars>();
    bar->FillRect = fillImage;
    bar->tx_Progress = text;
    bar->unit = unit;
    bar->progress = 0;
    bar->TweenSpeed = secondsPerUnit;
    return go;
}

void UiScreensKit::Animate(engine::GameObject* go,
                           const std::shared_ptr<engine::AnimatorController>& controller) {
    if (controller) go->AddComponent<engine::Animator>()->SetController(controller);
}

// Attaches the pulse but leaves it stopped; the animator has to be enabled before the object
// moves. If the controller failed to parse, no Animator is added, so code that looks one up must
// cope with its absence.
void UiScreensKit::Pulse(engine::GameObject* go) {
    if (!m_pulse) return;
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(m_pulse);
    animator->SetEnabled(false);
}

}  // namespace content
