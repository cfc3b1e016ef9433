/*
 * Assembles the object tree that runs the game scene and writes the two meshes used by the walk
 * between levels. Add is the entry point: it writes the meshes, creates the controller, hangs the
 * city, the cart and the route under it, and stores the references in the controller's fields. A
 * player rig found among the scene's roots moves under the cart and leaves the root list, and the
 * controller is then appended as the new root. The route is built as a root of its own first, then
 * reparented with its world position kept.
 */
#include "content/builders/GameFlowScene.h"

#include <string>

#include "content/builders/BuildContext.h"
#include "content/builders/LevelScenery.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/rig/PathCart.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameController.h"
#include "game/level/MapNode.h"
#include "game/level/MapNodeController.h"

namespace content {

namespace {

namespace kp = kit::palette;
using engine::GameObject;

// Parenting without keeping the world position makes `at` an offset from the parent, wherever that
// parent stands.
GameObject* Child(engine::World& w, GameObject& parent, const std::string& name, const glm::vec3& at = {}) {
    GameObject* go = w.CreateGameObject(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
}

void WriteRouteMeshes(BuildContext& ctx) {
    kit::MeshBuilder base;
    base.SetColour(kp::city::kPavement);
    // Lifting the disc by half its 0.4 height puts its underside at 0 and its top at 0.4, the
    // height BuildRoute uses for the standing point and the box.
    base.PushTranslate({0, 0.2f, 0});
    base.Cylinder(2.4f, 2.2f, 0.4f, 16);
    base.Pop();
    base.SetColour(kp::city::kRoadMarking);
    // The dashes are centred at z 2.6, 4.6 and 6.6, leading towards the next node, which
    // BuildRoute marks 8 units ahead.
    for (int i = 1; i <= 3; ++i) {
        base.PushTranslate({0, 0.1f, 2.0f * static_cast<float>(i) + 0.6f});
        base.Box({0.5f, 0.1f, 0.9f});
        base.Pop();
    }
    ctx.WriteMesh("Entities/Meshes/Route/node_base", *base.Build("node_base"));

    kit::MeshBuilder walker;
    walker.SetColour(kp::character::kClothes[2]);
    // The pieces stack from the ground up: legs 0 to 0.6, torso 0.6 to 1.4, head 1.4 to 1.9. The
    // origin is therefore at the feet and the walker can be placed directly on a node's surface.
    walker.PushTranslate({0, 1.0f, 0});
    walker.Box({0.6f, 0.8f, 0.35f});
    walker.Pop();
    walker.SetColour(kp::character::kHumanSkins[0]);
    walker.PushTranslate({0, 1.65f, 0});
    walker.Sphere(0.25f, 8, 5);
    walker.Pop();
    walker.SetColour(kp::city::kRoad);
    for (float x : {-0.15f, 0.15f}) {
        walker.PushTranslate({x, 0.3f, 0});
        walker.Box({0.2f, 0.6f, 0.25f});
        walker.Pop();
    }
    ctx.WriteMesh("Entities/Meshes/Route/walker", *walker.Build("walker"));
}

// The route sits far from the levels with its own camera, shown only while the walk plays.
GameObject* BuildRoute(BuildContext& ctx) {
    engine::World& w = ctx.world();
    GameObject* root = w.CreateGameObject("MapNodeController");
    root->transform()->SetPosition({2000, 0, 0});
    auto* route = root->AddComponent<game::MapNodeController>();

    GameObject* node = Child(w, *root, "node");
    auto* mapNode = node->AddComponent<game::MapNode>();
    mapNode->meshRenderer =
        kit::AttachMesh(*node, "Entities/Meshes/Route/node_base", {std::string(kit::materials::kVertexLit)});
    mapNode->tran_MovePos = Child(w, *node, "pos", {0, 0.4f, 0})->transform();
    mapNode->tran_NextNode = Child(w, *node, "next", {0, 0, 8})->transform();
    mapNode->tran_TreasureBox = Child(w, *node, "box", {1.8f, 0.4f, 0})->transform();
    // The node is switched off but stays reachable through the component pointer given to the
    // route.
    node->SetActive(false);
    route->mapNode = mapNode;

    GameObject* walker = Child(w, *root, "Walker");
    auto* an = walker->AddComponent<engine::Animator>();
    an->SetController(GameFlowScene::kWalkerController);
    GameObject* body = Child(w, *walker, "Body");
    kit::AttachMesh(*body, "Entities/Meshes/Route/walker", {std::string(kit::materials::kVertexLit)});
    route->an_ch = an;

    GameObject* look = Child(w, *root, "LookAt");
    // The camera hangs on the look point, so moving that point carries the view along. From 9 up
    // and 11 back, a 35 degree pitch meets the ground about 12.9 units ahead, near z 1.9, slightly
    // past the point.
    GameObject* eye = Child(w, *look, "RouteCamera", {0, 9, -11});
    eye->transform()->SetLocalEulerAngles({35, 0, 0});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetDepth(5);
    camera->SetFieldOfView(50);
    route->tran_LookAt = look->transform();

    // The cut overlay: a canvas of the route's own above every screen, black and hidden until a cut.
    GameObject* cutCanvas = Child(w, *root, "CutCanvas");
    cutCanvas->AddComponent<engine::RectTransform>();
    cutCanvas->AddComponent<engine::Canvas>()->sortingOrder = 90;
    GameObject* cut = Child(w, *cutCanvas, "RouteCut");
    auto* rect = cut->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the overlay over its whole parent at
    // any resolution.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    cut->AddComponent<engine::Image>()->color = glm::vec4(0, 0, 0, 1);
    route->mCutScreen = cut->AddComponent<engine::CanvasGroup>();
    cut->SetActive(false);
    // Switched off last, with everything wired, so the route's camera does not draw over the game
    // until the root is activated.
    root->SetActive(false);
    return root;
}

// Looks the component up by type name, so no header of its class is needed here. The result is
// null when no such object exists or when it lacks the component; the controller's field then
// stays empty.
engine::Component* FindPlayerView(engine::World& w) {
    GameObject* found = nullptr;
    w.ForEachRoot([&](GameObject& root) {
        // The walk over the roots cannot be stopped early, so later roots are passed over once a
        // match is found and the first one wins.
        if (found) return;
        if (root.name() == "PlayerView")
            found = &root;
        else if (engine::Transform* t = root.transform()->FindDeep("PlayerView"))
            found = t->gameObject();
    });
    if (!found) return nullptr;
    for (const auto& c : found->components())
        if (c->TypeName() == "PlayerView") return c.get();
    return nullptr;
}

}  // namespace

void GameFlowScene::Add(BuildContext& ctx, GameObject& /*uiRoot*/, std::vector<GameObject*>& roots) {
    engine::World& w = ctx.world();
    WriteRouteMeshes(ctx);

    // Assembled without lifecycle calls: the controller must not start a game inside the build. The
    // pieces it is wired to are its children, since references are kept within one object tree.
    GameObject* go = w.CreateForBuild("GameController", nullptr, nullptr);
    auto* gc = go->AddComponent<game::GameController>();

    GameObject* city = Child(w, *go, "City");
    LevelScenery::DressCity(w, *city);
    gc->City = city;

    GameObject* cart = Child(w, *go, "CameraCart");
    gc->dollyCartFollow = cart->AddComponent<engine::PathCart>();
    // The player rides the cart: without a path it stays where the scene put it (the rooftop), with a
    // level's camera path (a car ride) the whole rig moves along it.
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if ((*it)->name() != "PlayerRig") continue;
        (*it)->transform()->SetParent(cart->transform(), true);
        // Once under the cart the rig is no longer a root and must leave the list. Erasing
        // invalidates the iterator, hence the break straight after; with no rig in the list the
        // cart stays empty.
        roots.erase(it);
        break;
    }

    GameObject* route = BuildRoute(ctx);
    // Keeping the world position holds the route at x 2000, whatever the controller's own
    // transform is.
    route->transform()->SetParent(go->transform(), true);
    gc->mapNodeController = route->GetComponent<game::MapNodeController>();
    gc->playerView = FindPlayerView(w);
    roots.push_back(go);
}

}  // namespace content
