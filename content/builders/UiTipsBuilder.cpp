// The tips templates "UI/Prefabs/PopupTipsPanel" and "UI/Prefabs/PopupHeadShotPanel" and their shared
// animator controller: "NoState" (pop in and hold), "outtips" (rise and leave, ending with the relay
// key "DestroyTips") and "popuptop" (one icon tip, ending with "PopupNextTop").

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/builders/AnimationDocs.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiRoot.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace {

// Writes one animator controller and the two tip panels that use it. The controller is described
// as JSON, checked by parsing it, and saved only if that works; when parsing fails, the builder
// reports the error and stops before writing anything. Both panel roots then get the same parsed
// controller, with an event relay beside the animator for the keys fired at the end of the leaving
// clips. The path below names the controller and, with ".controller" added, the document it is
// saved as.
constexpr const char* kController = "UI/Animation/PopupTips";

nlohmann::json ControllerDocument() {
    using nlohmann::json;
    namespace docs = content::animation_docs;
    json clips = json::array();
    // The lone position key holds the panel at zero for the whole clip, so only the scale moves
    // here, from 0.6 to 1.
    clips.push_back(
        {{"name", "NoState"},
         {"length", 0.2f},
         {"loop", false},
         {"curves",
          {docs::Curve("", "scale", {{0, {0.6f, 0.6f, 1}}, {0.2f, {1, 1, 1}}}),
           docs::Curve("", "position", {{0, {0, 0, 0}}})}}});
    // The relay time equals the clip length, so the key fires when the 160-unit rise is over.
    // Change both together: a longer clip alone would end the tip before it had finished rising.
    clips.push_back(docs::Clip("outtips", 0.5f, false, json::array({docs::Relay(0.5f, "DestroyTips")}),
                                        json::array({docs::Curve("", "position", {{0, {0, 0, 0}}, {0.5f, {0, 160, 0}}})})));
    clips.push_back(docs::Clip("popuptop", 1.2f, false, json::array({docs::Relay(1.2f, "PopupNextTop")}),
                                        json::array({docs::Curve("", "position", {{0, {0, 0, 0}}, {1.2f, {0, 120, 0}}})})));
    json states = json::array();
    // State and clip share one name, so a name added here needs a clip of the same name above.
    for (const char* s : {"NoState", "outtips", "popuptop"})
        states.push_back({{"name", s}, {"clip", s}});
    // With no parameters and no transitions, nothing in the document leads from "NoState" to the
    // other states; code has to play them by name.
    return {{"parameters", json::array()},
            {"clips", clips},
            {"states", states},
            {"defaultState", "NoState"},
            {"transitions", json::array()}};
}

void AddAnimator(engine::GameObject* go, const std::shared_ptr<engine::AnimatorController>& controller) {
    go->AddComponent<engine::Animator>()->SetController(controller);
    go->AddComponent<game::UGUIAnimationEvent>();
}

engine::Text* AddText(engine::GameObject* go, int size) {
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = engine::Text::HorizontalWrap::Overflow;
    text->raycastTarget = false;
    // Tips lie over the 3D view: the dark rim keeps them readable against a pale sky.
    text->outlineColor = glm::vec4(0.106f, 0.133f, 0.188f, 1.0f);
    return text;
}

engine::Image* AddImage(engine::GameObject* go, glm::vec4 colour, const std::string& sprite = {}) {
    auto* image = go->AddComponent<engine::Image>();
    image->color = colour;
    image->raycastTarget = false;
    // Without a sprite name the image keeps its default sprite and shows only the colour, as the
    // tip's backdrop does.
    if (!sprite.empty()) image->sprite = engine::SpriteRef("UI/Game:" + sprite);
    return image;
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(UiTips) {
    engine::World& world = ctx.world();
    const nlohmann::json doc = ControllerDocument();
    std::string error;
    auto controller = engine::AnimatorController::FromJson(doc, kController, error);
    if (!controller) {
        ctx.Error("tips controller: " + error);
        return;
    }
    ctx.WriteJson(std::string(kController) + ".controller", doc);

    {
        engine::GameObject* root = content::UiRoot::Element(world, "PopupTipsPanel", nullptr, {0.5f, 0.5f},
                                                            {0.5f, 0.5f}, {0, 200}, {900, 110});
        AddAnimator(root, controller);
        // The backdrop is made before the text so that it lies beneath it.
        AddImage(content::UiRoot::Stretch(world, "bg", root), {0, 0, 0, 0.6f});
        AddText(content::UiRoot::Stretch(world, "Text", root), 44);
        ctx.WriteTemplate("UI/Prefabs/PopupTipsPanel", *root);
    }
    {
        engine::GameObject* root = content::UiRoot::Element(world, "PopupHeadShotPanel", nullptr,
                                                            {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {700, 260});
        AddAnimator(root, controller);
        AddImage(content::UiRoot::Element(world, "icon", root, {0.5f, 1}, {0.5f, 1}, {0, -80}, {140, 140}),
                 glm::vec4(1), "@HeadShot");
        // The anchors span the root's width, so a width of 0 means exactly as wide as the root
        // (700), while the height stays 80.
        AddText(content::UiRoot::Element(world, "tx_tips", root, {0, 0}, {1, 0}, {0, 50}, {0, 80}), 52);
        // First the object's name in the template, then its picture. The badges share one corner
        // and start inactive, so showing two at once would overlap them.
        const std::pair<const char*, const char*> badges[] = {
            {"head", "tip_head"}, {"cirt", "tip_crit"}, {"man_2", "tip_double"}};
        for (const auto& [badge, picture] : badges) {
            engine::GameObject* go =
                content::UiRoot::Element(world, badge, root, {1, 1}, {1, 1}, {-60, -60}, {90, 90});
            AddImage(go, glm::vec4(1), picture);
            go->SetActive(false);
        }
        ctx.WriteTemplate("UI/Prefabs/PopupHeadShotPanel", *root);
    }
}
