// The air strike "Entities/Prefabs/AirStrike": an AIPlaneController with eight planes (as many as the
// most live enemies of a level), each with its model, rocket muzzles and a path that passes over the
// plane's root, which the strike puts at the target. The first plane carries the strike camera; the
// scene that places the template wires the main camera (AIPlane.go_MainCamera) and the player view's
// controller field.
#include <string>
#include <vector>

#include "content/builders/BuilderRegistry.h"
#include "content/builders/EnemyBuild.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Scales.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/AIPlane.h"
#include "game/enemies/AIPlaneController.h"

namespace {

namespace eb = content::enemy_build;
constexpr int kPlanes = 8;

kit::MeshBuilder PlaneMesh() {
    kit::MeshBuilder m;
    const float len = kit::scale::kPlaneLength;
    m.SetColour(kit::Colour{0x7D8A96});
    m.PushTRS({0, 0, 0}, {90, 0, 0});
    m.Cylinder(0.9f, 0.6f, len, 10);
    m.Pop();
    m.Box({len * 0.9f, 0.25f, 2.6f});
    m.PushTranslate({0, 1.2f, -len * 0.42f});
    m.Box({0.25f, 2.2f, 1.8f});
    m.Pop();
    m.PushTranslate({0, 0.2f, -len * 0.45f});
    m.Box({4.0f, 0.2f, 1.4f});
    m.Pop();
    m.SetColour(kit::Colour{0x2B2F36});
    m.PushTranslate({0, 0.5f, len * 0.3f});
    m.Box({0.9f, 0.6f, 1.6f});
    m.Pop();
    return m;
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(AirStrike) {
    engine::World& world = ctx.world();
    const std::string meshPath = "Entities/Meshes/Plane/strike_plane";
    ctx.WriteMesh(meshPath, *PlaneMesh().Build("strike_plane"));
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = eb::Child(world, staging->transform(), "AirStrike");
    auto* strike = root->AddComponent<game::AIPlaneController>();
    for (int i = 0; i < kPlanes; ++i) {
        engine::GameObject* go = eb::Child(world, root->transform(), "AIPlane_" + std::to_string(i));
        auto* plane = go->AddComponent<game::AIPlane>();
        // Each plane comes in from behind the player over its target, a little to one side.
        const float side = static_cast<float>((i % 2) ? 1 : -1) * static_cast<float>(i / 2) * 6.0f;
        engine::GameObject* pathGo = eb::Child(world, go->transform(), "path");
        auto* path = pathGo->AddComponent<engine::CameraPath>();
        std::vector<engine::CameraPath::Waypoint> wps(3);
        wps[0].position = {side, 60, -220};
        wps[0].tangent = {0, -5, 40};
        wps[1].position = {side, 35, -40};
        wps[1].tangent = {0, -3, 40};
        wps[2].position = {side, 70, 160};
        wps[2].tangent = {0, 10, 40};
        path->SetWaypoints(wps);
        engine::GameObject* cartGo = eb::Child(world, go->transform(), "cart");
        auto* cart = cartGo->AddComponent<engine::PathCart>();
        cart->SetPath(path);
        cart->SetPositionUnits(engine::PathUnits::Distance);
        engine::GameObject* model = eb::Child(world, cartGo->transform(), "model");
        ctx.AddMesh(*model, meshPath, *PlaneMesh().Build("strike_plane"), {std::string(kit::materials::kVertexLit)});
        model->SetActive(false);
        plane->go_model = model;
        plane->tran_BulletMuzzle = eb::Child(world, cartGo->transform(), "muzzle", {0, -0.6f, 6})->transform();
        plane->tran_RocketMuzzleR = eb::Child(world, cartGo->transform(), "rocket_r", {3, -0.5f, 1})->transform();
        plane->tran_RocketMuzzleL = eb::Child(world, cartGo->transform(), "rocket_l", {-3, -0.5f, 1})->transform();
        plane->path = path;
        plane->dolly = cart;
        // Shooting starts over the approach, the camera is left behind just before the target, and
        // shooting stops once past it.
        plane->f_Dshot = 120;
        plane->f_Dlook = 170;
        plane->f_Dend = 215;
        if (i == 0) {
            engine::GameObject* cam = eb::Child(world, cartGo->transform(), "strike_camera", {0, 5, -17});
            cam->AddComponent<engine::Camera>()->SetFieldOfView(55);
            cam->SetActive(false);
            plane->go_Camera = cam;
        }
        strike->aIPlanes.emplace_back(plane);
    }
    root->SetActive(false);
    ctx.WriteTemplate("Entities/Prefabs/AirStrike", *root);
    world.DestroyImmediate(staging);
}
