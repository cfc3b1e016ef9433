// The route between levels: the node models of every NodePrefab of the level table ("_nomal" and
// "_finish" variants under "Entities/Prefabs/Node/"), the "Treasurechest" effect with its opening
// animation, the walker's and the intro camera's animator controllers.
#include <string>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/GameFlowScene.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"

namespace {

namespace kp = kit::palette;
using kit::MeshBuilder;
using nlohmann::json;

constexpr const char* kMeshFolder = "Entities/Meshes/Route/";

// Puts a box with its underside on `at`: a height of 3.2 lifts the centre by 1.6. The push and pop
// are paired, so the builder's transform is unchanged afterwards.
void Standing(MeshBuilder& b, const glm::vec3& size, const glm::vec3& at = glm::vec3(0)) {
    b.PushTranslate(at + glm::vec3(0, size.y * 0.5f, 0));
    b.Box(size);
    b.Pop();
}

// The model standing on a node: a tiny landmark of its style; finished ones are greyed with a flag.
void NodeModel(MeshBuilder& b, const std::string& node, bool finished) {
    const kit::Colour grey{0x9AA3AD};
    // A finished node keeps its shape and loses its colours, since each part takes its colour
    // through here. The flag calls SetColour directly and so keeps its own.
    auto tone = [&](kit::Colour c) { b.SetColour(finished ? grey : c); };
    if (node == "node_city") {
        tone(kp::city::kWallBlueGrey);
        Standing(b, {1.2f, 3.2f, 1.2f}, {-0.6f, 0, 0});
        tone(kp::city::kWallSand);
        Standing(b, {1.0f, 2.2f, 1.0f}, {0.7f, 0, 0.3f});
        tone(kp::city::kWindow);
        // The window band is 0.05 wider than the tower, so it stands out 0.025 on each side and
        // does not share a plane with the wall.
        Standing(b, {1.25f, 0.3f, 0.9f}, {-0.6f, 2.2f, 0});
    } else if (node == "node_harbor") {
        tone(kp::harbour::kCrane);
        Standing(b, {0.3f, 3.0f, 0.3f});
        // The jib lies on top of the mast and runs from z -0.4 to 2.0, so most of it reaches out
        // to one side.
        Standing(b, {0.3f, 0.3f, 2.4f}, {0, 3.0f, 0.8f});
        tone(kp::harbour::kContainerBlue);
        Standing(b, {1.0f, 0.8f, 1.8f}, {0.9f, 0, -0.4f});
    } else if (node == "node_desert") {
        tone(kp::desert::kAdobe);
        Standing(b, {1.6f, 1.2f, 1.4f});
        tone(kp::desert::kPalm);
        // The crown is centred at 2.2 and reaches down to 1.6, so it hides the top of the trunk,
        // which ends at 1.9.
        b.PushTranslate({1.1f, 2.2f, 0.6f});
        b.Sphere(0.6f, 6, 3);
        b.Pop();
        tone(kp::desert::kDoor);
        Standing(b, {0.2f, 1.9f, 0.2f}, {1.1f, 0, 0.6f});
    } else if (node == "node_boss") {
        tone(kp::character::kSkinClay);
        Standing(b, {1.6f, 2.6f, 1.2f});
        tone(kp::character::kGlow);
        // The strip spans z -0.67 to -0.57 while the body's face is at -0.6, so it is partly sunk
        // in and stands out by 0.07.
        Standing(b, {1.2f, 0.3f, 0.1f}, {0, 2.0f, -0.62f});
        tone(kp::character::kArmour);
        Standing(b, {2.0f, 0.4f, 1.5f}, {0, 2.6f, 0});
    } else {  // node_award
        // Four discs in a stack. The step of 0.32 is slightly more than the disc's 0.3, which
        // leaves a thin gap, and the two golds alternate so that the discs can be told apart. Any
        // node name not matched above ends up here too.
        for (int i = 0; i < 4; ++i) {
            tone(i % 2 ? kp::character::kGoldHighlight : kp::character::kGold);
            b.PushTranslate({0, 0.25f + 0.32f * static_cast<float>(i), 0});
            b.Cylinder(0.8f, 0.3f, 12);
            b.Pop();
        }
    }
    if (finished) {
        b.SetColour(kp::desert::kDoor);
        // The pole is 2.6 high. The flag runs from 2.0 to 2.6, flush with the pole's top, and from
        // z -0.8 to 0.1, so it starts on the pole's centre line.
        Standing(b, {0.08f, 2.6f, 0.08f}, {-1.2f, 0, -0.8f});
        b.SetColour(kp::ui::kTextOutline);
        Standing(b, {0.05f, 0.6f, 0.9f}, {-1.2f, 2.0f, -0.35f});
    }
}

// Each node name gives two templates, so the list yields ten. A new node style needs its name in
// this list and a branch in NodeModel, or it gets the stack of discs.
void WriteNodes(content::BuildContext& ctx) {
    for (const char* node : {"node_city", "node_harbor", "node_desert", "node_boss", "node_award"}) {
        for (bool finished : {false, true}) {
            const std::string name = std::string(node) + (finished ? "_finish" : "_nomal");
            // A fresh builder for each variant, so no geometry carries over from the one before.
            MeshBuilder b;
            NodeModel(b, node, finished);
            ctx.WriteMesh(kMeshFolder + name, *b.Build(name));
            engine::GameObject* go = ctx.world().CreateGameObject(name);
            kit::AttachMesh(*go, kMeshFolder + name, {std::string(kit::materials::kVertexLit)});
            ctx.WriteTemplate("Entities/Prefabs/Node/" + name, *go);
        }
    }
}

void WriteTreasureChest(content::BuildContext& ctx) {
    // Without an extension: the file is written with ".controller" added, while SetController
    // below takes the bare path.
    const std::string controller = "Effect/Animation/Treasurechest";
    // nlohmann::json reads a braced list as an object when each element is a pair that starts with
    // a string, and as an array otherwise. The extra pair of braces around a single parameter,
    // curve or transition is what makes it a list of one, so it must stay.
    json doc = {{"parameters", {{{"name", "t_open"}, {"type", "trigger"}}}},
                {"clips",
                 {{{"name", "closed"}, {"length", 1}, {"loop", true}},
                  {{"name", "open"},
                   {"length", 0.5},
                   {"curves",
                    {{{"path", "lid"},
                      {"property", "rotation"},
                      {"keys", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 0.5}, {"value", {-110, 0, 0}}}}}}}}}}},
                {"states", {{{"name", "closed"}, {"clip", "closed"}}, {{"name", "open"}, {"clip", "open"}, {"loop", false}}}},
                {"defaultState", "closed"},
                {"transitions", {{{"from", "closed"}, {"to", "open"}, {"conditions", {{{"parameter", "t_open"}, {"mode", "if"}}}}}}}};
    // The trigger leads from closed to open and no transition leads back. The open state does not
    // loop, so the lid stays at its last key, -110 degrees.
    ctx.WriteJson(controller + ".controller", doc);

    MeshBuilder body, lid;
    body.SetColour(kp::desert::kDoor);
    Standing(body, {1.2f, 0.7f, 0.8f});
    body.SetColour(kp::character::kGold);
    Standing(body, {1.25f, 0.12f, 0.85f}, {0, 0.3f, 0});
    lid.SetColour(kp::desert::kDoor);
    // Modelled from the hinge: moved 0.4 forward, the lid runs from z 0 to 0.8 and its back edge
    // lies on the origin it turns about.
    Standing(lid, {1.2f, 0.3f, 0.8f}, {0, 0, 0.4f});
    lid.SetColour(kp::character::kGold);
    // The clasp spans z 0.77 to 0.87 and so stands out 0.07 in front of the lid.
    Standing(lid, {0.2f, 0.2f, 0.1f}, {0, 0.05f, 0.82f});
    ctx.WriteMesh(std::string(kMeshFolder) + "chest_body", *body.Build("chest_body"));
    ctx.WriteMesh(std::string(kMeshFolder) + "chest_lid", *lid.Build("chest_lid"));

    engine::GameObject* chest = ctx.world().CreateGameObject("Treasurechest");
    kit::AttachMesh(*chest, std::string(kMeshFolder) + "chest_body", {std::string(kit::materials::kGold)});
    // The name must stay "lid", because the open clip's curve finds the object by that path.
    engine::GameObject* hinge = ctx.world().CreateGameObject("lid");
    hinge->transform()->SetParent(chest->transform(), false);
    // The top of the body's back edge: 0.7 is the body's height and -0.4 half its depth. The
    // closed lid then covers z -0.4 to 0.4, just as the body does.
    hinge->transform()->SetLocalPosition({0, 0.7f, -0.4f});
    kit::AttachMesh(*hinge, std::string(kMeshFolder) + "chest_lid", {std::string(kit::materials::kGold)});
    chest->AddComponent<engine::Animator>()->SetController(controller);
    ctx.WriteTemplate("Effect/Prefabs/Treasurechest", *chest);
}

// The route walker's animation: idle, and a bob while it runs.
void WriteWalkerController(content::BuildContext& ctx) {
    // The bool b_run drives both directions, "if" into the run and "ifnot" back to idle. The bob
    // goes from 0 up to 0.15 and back to 0 within 0.5, and as the first and last keys are equal
    // the loop has no jump. The curve moves a child named "Body", so the walker's root keeps its
    // own position.
    json walker = {{"parameters", {{{"name", "b_run"}, {"type", "bool"}}}},
                   {"clips",
                    {{{"name", "idle"}, {"length", 1}, {"loop", true}},
                     {{"name", "run"},
                      {"length", 0.5},
                      {"loop", true},
                      {"curves",
                       {{{"path", "Body"},
                         {"property", "position"},
                         {"keys",
                          {{{"time", 0}, {"value", {0, 0, 0}}},
                           {{"time", 0.25}, {"value", {0, 0.15, 0}}},
                           {{"time", 0.5}, {"value", {0, 0, 0}}}}}}}}}}},
                   {"states", {{{"name", "idle"}, {"clip", "idle"}}, {{"name", "run"}, {"clip", "run"}}}},
                   {"defaultState", "idle"},
                   {"transitions",
                    {{{"from", "idle"}, {"to", "run"}, {"conditions", {{{"parameter", "b_run"}, {"mode", "if"}}}}},
                     {{"from", "run"}, {"to", "idle"}, {"conditions", {{{"parameter", "b_run"}, {"mode", "ifnot"}}}}}}}};
    ctx.WriteJson(std::string(content::GameFlowScene::kWalkerController) + ".controller", walker);
}

}  // namespace

// The three steps share no data, so their order is free. Within each one, the assets are written
// before the template that refers to them.
COLOSSUS_CONTENT_BUILDER(Route) {
    WriteNodes(ctx);
    WriteTreasureChest(ctx);
    WriteWalkerController(ctx);
}
