// The start-up scenes: "Application" (the application object), "LoadingScene" (the fading cover),
// "LoadingBlankScene" (the clean-up between scenes) and "GameScene" (for now the UI root), plus the
// designer settings asset "GameSetting" copied from content/.
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiRoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameApplication.h"
#include "game/app/GameSetting.h"
#include "game/app/LoadingBlankScene.h"
#include "game/app/LoadingSceneFade.h"

namespace {

using engine::GameObject;

// Objects are assembled without lifecycle calls: the application object must not start up inside
// the build.
GameObject* Make(content::BuildContext& ctx, const std::string& name, GameObject* parent = nullptr) {
    return ctx.world().CreateForBuild(name, nullptr, parent ? parent->transform() : nullptr);
}

engine::RectTransform* FullScreen(GameObject* go) {
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

GameObject* MakeCanvas(content::BuildContext& ctx, const std::string& name, GameObject* parent, int sortingOrder) {
    GameObject* go = Make(ctx, name, parent);
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->overrideSorting = parent != nullptr;
    return go;
}

void BuildSettings(content::BuildContext& ctx) {
    const auto source = ctx.contentDir() / "GameSetting.json";
    std::ifstream in(source, std::ios::binary);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || !doc.is_object()) {
        ctx.Error("cannot read the settings asset " + source.string());
        return;
    }
    std::string error;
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
    GameObject* root = MakeCanvas(ctx, "LoadingScene", nullptr, 1000);
    root->AddComponent<game::LoadingSceneFade>();
    GameObject* image = Make(ctx, "Image", root);
    FullScreen(image);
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
void BuildGameScene(content::BuildContext& ctx) { ctx.WriteScene("GameScene", {content::UiRoot::Build(ctx.world())}); }

}  // namespace

COLOSSUS_CONTENT_BUILDER(StartupScenes) {
    BuildSettings(ctx);
    BuildApplication(ctx);
    BuildLoadingScene(ctx);
    BuildBlankScene(ctx);
    BuildGameScene(ctx);
}
