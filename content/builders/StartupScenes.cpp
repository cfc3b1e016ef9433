// The start-up scenes: "Application" (the application object), "LoadingScene" (the fading cover),
// "LoadingBlankScene" (the clean-up between scenes) and "GameScene" (for now the UI root), plus the
// designer settings asset "GameSetting" copied from content/.
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/GameFlowScene.h"
#include "content/builders/PlayerRig.h"
#include "content/builders/UiRoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameApplication.h"
#include "game/app/LoadingBlankScene.h"
#include "game/app/LoadingSceneFade.h"
#include "game/data/CurrencyGold.h"
#include "game/data/GameSetting.h"
#include "game/data/GoldPanel.h"

namespace {

using engine::GameObject;

// Objects are assembled without lifecycle calls: the application object must not start up inside
// the build.
GameObject* Make(content::BuildContext& ctx, const std::string& name, GameObject* parent = nullptr) {
    // A null parent makes a root object; otherwise the new object hangs under the parent's
    // transform.
    return ctx.world().CreateForBuild(name, nullptr, parent ? parent->transform() : nullptr);
}

// Adds the RectTransform itself and ties it to all four edges of the parent. With the anchors at
// opposite corners, the size delta is a difference from the parent's size, so zero means exactly
// as large.
engine::RectTransform* FullScreen(GameObject* go) {
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

// Without a parent the canvas is a root that sorts by its own order. A nested one has to override
// its parent's sorting for the order to count, hence the flag that depends on the parent.
GameObject* MakeCanvas(content::BuildContext& ctx, const std::string& name, GameObject* parent,
                       int sortingOrder) {
    GameObject* go = Make(ctx, name, parent);
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->overrideSorting = parent != nullptr;
    return go;
}

// The settings are checked with the game's own reader before they are copied, so a file the game
// would refuse stops here with its reason and nothing is written.
void BuildSettings(content::BuildContext& ctx) {
    const auto source = ctx.contentDir() / "GameSetting.json";
    std::ifstream in(source, std::ios::binary);
    // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
    // object and so fails the next test. Reaching the end of the file does not by itself make !in
    // true.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || !doc.is_object()) {
        ctx.Error("cannot read the settings asset " + source.string());
        return;
    }
    std::string error;
    // Only a trial object: its result is dropped, and the parsed document itself is what gets
    // written.
    game::GameSetting check;
    if (!check.FromJson(doc.dump(), error)) {
        ctx.Error(source.string() + ": " + error);
        return;
    }
    ctx.WriteJson(std::string(game::GameSetting::kResourcePath) + ".json", doc);
}

void BuildApplication(content::BuildContext& ctx) {
    GameObject* app = Make(ctx, "GameApplication");
    app->AddComponent<game::GameApplication>();
    ctx.WriteScene(game::GameApplication::kApplicationScene, {app});
}

void BuildLoadingScene(content::BuildContext& ctx) {
    // The high sorting order is meant to keep the cover above canvases with lower orders.
    GameObject* root = MakeCanvas(ctx, "LoadingScene", nullptr, 1000);
    root->AddComponent<game::LoadingSceneFade>();
    GameObject* image = Make(ctx, "Image", root);
    FullScreen(image);
    // White with alpha 0: the cover fills the screen but starts out invisible.
    image->AddComponent<engine::Image>()->color = glm::vec4(1, 1, 1, 0);
    ctx.WriteScene(game::GameApplication::kLoadingScene, {root});
}

void BuildBlankScene(content::BuildContext& ctx) {
    GameObject* root = Make(ctx, "LoadingBlankScene");
    root->AddComponent<game::LoadingBlankScene>();
    ctx.WriteScene(game::LoadingScene::kBlankScene, {root});
}

// The game scene holds, for now, the UI root every screen is opened under; the level's objects join it
// with the game flow.
// The gold counter in the top left corner of the main canvas: a coin and the balance, counting up,
// on a dark plate so it reads over any sky; a long balance shrinks to fit rather than vanish.
void AddGoldCounter(engine::World& world, GameObject& uiRoot) {
    engine::Transform* canvas = uiRoot.transform()->Find("Canvas");
    // Nothing has been created yet at this point, so a UI root without a "Canvas" child is left as
    // it was.
    if (!canvas) return;
    GameObject* panel = world.CreateGameObject("GoldPanel");
    panel->transform()->SetParent(canvas, false);
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    // Anchors and pivot all sit in the top left corner, so the offset is the gap to the screen
    // edges: the plate covers 24 to 364 across and 24 to 120 down.
    panelRect->SetAnchors({0, 1}, {0, 1});
    panelRect->SetPivot({0, 1});
    panelRect->SetSizeDelta({340, 96});
    panelRect->SetAnchoredPosition({24, -24});
    auto* plate = panel->AddComponent<engine::Image>();
    plate->color = glm::vec4(0.122f, 0.165f, 0.227f, 0.8f);
    // A display only: the plate, icon and number all decline raycasts, so that they do not take
    // presses.
    plate->raycastTarget = false;
    panel->AddComponent<game::GoldPanel>();

    GameObject* counter = world.CreateGameObject("CurrencyGold");
    counter->transform()->SetParent(panel->transform(), false);
    auto* counterRect = counter->AddComponent<engine::RectTransform>();
    counterRect->SetAnchors({0, 0}, {1, 1});
    counterRect->SetSizeDelta({0, 0});
    auto* gold = counter->AddComponent<game::CurrencyGold>();

    GameObject* icon = world.CreateGameObject("Icon");
    icon->transform()->SetParent(counter->transform(), false);
    auto* iconRect = icon->AddComponent<engine::RectTransform>();
    // Hung on the middle of the left edge. With a centred pivot, the 80-wide coin at 52 covers 12
    // to 92.
    iconRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    iconRect->SetSizeDelta({80, 80});
    iconRect->SetAnchoredPosition({52, 0});
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = engine::SpriteRef("UI/Game:gold_coin");
    image->raycastTarget = false;

    GameObject* number = world.CreateGameObject("Text");
    number->transform()->SetParent(counter->transform(), false);
    auto* numberRect = number->AddComponent<engine::RectTransform>();
    numberRect->SetAnchors({0, 0}, {1, 1});
    // The number is the plate less a margin: 340 - 124 = 216 wide and 96 - 8 = 88 high. Shifted
    // right by 52, with a centred pivot it spans 114 to 330, which clears the coin's right edge at
    // 92.
    numberRect->SetSizeDelta({-124, -8});
    numberRect->SetAnchoredPosition({52, 0});
    auto* text = number->AddComponent<engine::Text>();
    text->fontSize = 52;
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    text->outlineColor = glm::vec4(0.106f, 0.133f, 0.188f, 1.0f);
    text->horizontalOverflow = engine::Text::HorizontalWrap::Overflow;
    // Best fit picks a size between 20 and 52, so the largest size must stay in step with fontSize
    // above.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 20;
    text->resizeTextMaxSize = 52;
    text->SetText("0");

    // The counter gets its parts through these fields, so they are set once all three objects
    // exist.
    gold->tran_an = counter->transform();
    gold->sp_Icon = image;
    gold->tx_Currency = text;
}

void BuildGameScene(content::BuildContext& ctx) {
    GameObject* ui = content::UiRoot::Build(ctx.world());
    AddGoldCounter(ctx.world(), *ui);
    // The flow objects are added with the root list in hand, so the UI and the player rig must be
    // in it first, and the scene is written last.
    std::vector<GameObject*> roots{ui, content::PlayerRig::BuildForScene(ctx)};
    content::GameFlowScene::Add(ctx, *ui, roots);
    ctx.WriteScene("GameScene", roots);
}

}  // namespace

// Each step writes its own output. A settings failure is reported through the context and returns
// from that step alone; the scenes are still built.
COLOSSUS_CONTENT_BUILDER(StartupScenes) {
    BuildSettings(ctx);
    BuildApplication(ctx);
    BuildLoadingScene(ctx);
    BuildBlankScene(ctx);
    BuildGameScene(ctx);
}
