#include "content/builders/PlayerRig.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/builders/BuildContext.h"
#include "content/builders/PlayerControllers.h"
#include "content/builders/PlayerModels.h"
#include "content/kit/Materials.h"
#include "content/kit/Palette.h"
#include "engine/fx/Mesh.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SplitText.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/rig/PostProcessVolume.h"
#include "engine/rig/TwoBoneIK.h"
#include "engine/resources/Template.h"
#include "game/enemies/AIPlaneController.h"
#include "game/player/CameraMove.h"
#include "game/player/PlayerView.h"
#include "game/player/WeaponController.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace content {

namespace {

engine::GameObject* Child(engine::World& world, const char* name, engine::GameObject* parent, glm::vec3 local = {},
                          glm::vec3 euler = {}) {
    // A null parent puts the object at the root of the world, where the local position is the
    // world position.
    engine::GameObject* go = world.CreateForBuild(name, nullptr, parent ? parent->transform() : nullptr);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

engine::Camera* AddCamera(engine::GameObject* go, float fov, float depth) {
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetFieldOfView(fov);
    // Close enough that arms and weapons a few tenths of a unit from the eye are not clipped.
    camera->SetNearClipPlane(0.05f);
    camera->SetFarClipPlane(1500.0f);
    camera->SetDepth(depth);
    return camera;
}

// One arm: shoulder → elbow → wrist bones, and the IK constraint object "arm_<side>" beside them
// whose own transform is the hand's target (posed per weapon from HandLocalData).
engine::TwoBoneIK* Arm(engine::World& world, BuildContext* ctx, engine::GameObject* rig, const char* side, float x) {
    const std::string s(side);
    // The offsets 0.28 and 0.26 are the lengths passed to ArmSegment below; if they differ, the
    // meshes no longer meet at the joints.
    engine::GameObject* upper = Child(world, ("upperarm_" + s).c_str(), rig, {x, -0.28f, -0.12f});
    engine::GameObject* fore = Child(world, ("forearm_" + s).c_str(), upper, {0, 0, 0.28f});
    engine::GameObject* hand = Child(world, ("hand_" + s).c_str(), fore, {0, 0, 0.26f});
    engine::GameObject* target = Child(world, ("arm_" + s).c_str(), rig, {x * 0.6f, -0.2f, 0.4f});
    for (engine::GameObject* bone : {upper, fore, hand}) bone->SetLayer(PlayerRig::kFpsLayer);
    if (ctx) {
        const std::string lit(kit::materials::kVertexLit);
        // Both arms use the same three mesh paths with the same contents, so the shapes must not
        // come to depend on the side.
        ctx->AddMesh(*upper, "Entities/Models/Player/upperarm", *PlayerModels::ArmSegment("upperarm", 0.28f, 0.05f, false), {lit});
        ctx->AddMesh(*fore, "Entities/Models/Player/forearm", *PlayerModels::ArmSegment("forearm", 0.26f, 0.04f, false), {lit});
        ctx->AddMesh(*hand, "Entities/Models/Player/hand", *PlayerModels::Hand("hand"), {lit});
    }
    auto* ik = target->AddComponent<engine::TwoBoneIK>();
    ik->SetBones(upper->transform(), fore->transform(), hand->transform());
    ik->SetTarget(target->transform());
    // With a weight of 0 the constraint does not move the arm until other code raises it.
    ik->SetWeight(0);
    return ik;
}

}  // namespace

// A missing table or column gives an empty list, and so a camera controller with no intros.
std::vector<int> PlayerRig::LevelIndicesOfTable(BuildContext& ctx) {
    std::vector<int> indices;
    std::ifstream in(ctx.contentDir() / "tables" / "MapTemplate.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // Records "%-%", fields "%^%"; the column order is the table's own.
    const auto columns = game::MapTemplate::ColumnInfos();
    std::size_t at = 0;
    // Records hold one field ahead of the listed columns, hence the + 1: a column at position 4 is
    // read from fields[5]. It also frees 0 to mean that the column was not found.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == "LevelIndex") at = i + 1;
    if (at == 0) return indices;
    for (std::string_view record : engine::SplitText(all, "%-%")) {
        const auto fields = engine::SplitText(record, "%^%");
        if (fields.size() <= at) continue;
        int value = -1;
        try {
            // stoi throws on text that is no number and on a number too large for an int; either
            // way the record is skipped and the rest still count.
            value = std::stoi(std::string(fields[at]));
        } catch (...) {
            continue;
        }
        if (value >= 0) indices.push_back(value);
    }
    // unique drops only neighbours that are equal, so the sort must come first: 3, 1, 3 becomes 1,
    // 3. CameraControl needs this, as it names a clip and a state after each index.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

engine::GameObject* PlayerRig::Build(engine::World& world, BuildContext* ctx, const std::vector<int>& levelIndices) {
    std::shared_ptr<engine::AnimatorController> cameraControl;
    if (ctx) {
        cameraControl = PlayerControllers::Write(*ctx, PlayerControllers::kCameraControl,
                                                 PlayerControllers::CameraControl(levelIndices));
    } else {
        std::string error;
        cameraControl = engine::AnimatorController::FromJson(PlayerControllers::CameraControl(levelIndices),
                                                             PlayerControllers::kCameraControl, error);
    }

    engine::GameObject* rigRoot = Child(world, "PlayerRig", nullptr);
    engine::GameObject* player = Child(world, "PlayerView", rigRoot, {0, kEyeHeight, 0});
    // The aim swings only a few degrees about its offsets (the settings' CamareMaxAngle_X/Y), so the
    // rest position looks down the street at the giants' heads and bodies, 60-120 ahead, and cancels the
    // yaw offset. The platforms stay level: they hang on the view, not on this.
    engine::GameObject* aimBase = Child(world, "tran_aim_base", player);
    aimBase->transform()->SetLocalEulerAngles({kRestPitch, kRestYaw, 0});
    engine::GameObject* yaw = Child(world, "tran_rotation_y", aimBase);
    engine::GameObject* pitch = Child(world, "tran_rotation_x", yaw);
    engine::GameObject* control = Child(world, "CameraControl", pitch);
    auto* controlAnimator = control->AddComponent<engine::Animator>();
    if (cameraControl) controlAnimator->SetController(cameraControl);
    auto* cameraEvents = control->AddComponent<game::UGUIAnimationEvent>();
    engine::GameObject* shake = Child(world, "shake", control);

    // Scope mode: the main camera glides forward onto the shot camera's place when the scope rises.
    engine::GameObject* cameraGroup = Child(world, "tran_Camera", shake);
    engine::GameObject* mainGo = Child(world, "MainCamera", cameraGroup);
    mainGo->SetTag("MainCamera");
    engine::Camera* mainCamera = AddCamera(mainGo, 60, 0);
    engine::GameObject* goldFly = Child(world, "tran_GoldFly", mainGo, {0, 4, 10});
    engine::GameObject* shotGo = Child(world, "ShotCamera", cameraGroup, kShotCameraPlace);
    engine::Camera* shotCamera = AddCamera(shotGo, 20, 1);
    shotCamera->SetCullingMask(~(1 << kWeaponLayer));
    shotCamera->SetEnabled(false);
    engine::GameObject* weaponParent = Child(world, "tran_WeaponParent", cameraGroup, kWeaponMount);
    engine::GameObject* muzzle = Child(world, "tran_Muzzle", cameraGroup, {0, 0, 0.6f});
    engine::GameObject* effect = Child(world, "pa_ShotEffect", weaponParent, {0, 0.04f, 0.95f});
    // A short muzzle flash: a few flash pictures at the barrel's end, swelling as they fade.
    auto* shotEffect = effect->AddComponent<engine::ParticleSystem>();
    shotEffect->SetPlayOnAwake(false);
    shotEffect->SetLoop(false);
    shotEffect->SetDuration(0.1f);
    shotEffect->SetRateOverTime(0);
    shotEffect->SetBursts({engine::ParticleBurst{0.0f, 4, 1, 0.01f}});
    shotEffect->SetStartLifetime(0.08f);
    shotEffect->SetStartSpeed(0.8f);
    shotEffect->SetStartSize(0.22f);
    shotEffect->SetMaterialPath(std::string(kit::materials::kFxFlash));
    shotEffect->SetEndAlpha(0.0f);
    shotEffect->SetEndSize(1.6f);
    shotEffect->SetStartColor(glm::vec4(kit::palette::effects::kSparkHot.r(), kit::palette::effects::kSparkHot.g(),
                                        kit::palette::effects::kSparkHot.b(), 1));
    shotEffect->SetShape(engine::ParticleShape::Cone);
    shotEffect->SetShapeAngle(12);
    shotEffect->SetSimulationSpace(engine::ParticleSimulationSpace::World);
    shotEffect->SetMaxParticles(24);

    // First-person mode.
    engine::GameObject* fps = Child(world, "tran_Fps", shake);
    engine::GameObject* fpsCameraGo = Child(world, "FpsCamera", fps);
    engine::Camera* fpsCamera = AddCamera(fpsCameraGo, 60, 0);
    engine::GameObject* fpsRig = Child(world, "FpsRig", fpsCameraGo);
    auto* rigAnimator = fpsRig->AddComponent<engine::Animator>();
    fpsRig->AddComponent<game::UGUIAnimationEvent>();
    engine::GameObject* weaponPoint = Child(world, "weapon_point", fpsRig, {0.12f, -0.16f, 0.38f});
    weaponPoint->SetLayer(kFpsLayer);
    Arm(world, ctx, fpsRig, "left", -0.18f);
    Arm(world, ctx, fpsRig, "right", 0.18f);
    auto* weapon = fpsRig->AddComponent<game::WeaponController>();
    weapon->b_Fps = true;
    (void)rigAnimator;
    fps->SetActive(false);

    // The follow camera starts behind and above the player and is put away between follows.
    engine::GameObject* idle = Child(world, "tran_idle", player, {0, 1.5f, -3});
    engine::GameObject* followRig = Child(world, "CameraMove", rigRoot, {0, kEyeHeight + 1.5f, -3});
    auto* move = followRig->AddComponent<game::CameraMove>();
    engine::GameObject* followCameraGo = Child(world, "GameCamera", followRig);
    move->GameCamera = AddCamera(followCameraGo, 60, 2);
    // The follow trails the round and a little above its line, looking along it, so the hit is seen
    // from the shooter's side. Swinging round to the front (angle smoothing) would put the camera past
    // the target at the moment of the hit, against the giant's back; nearer than 12 m the camera ends
    // among the shoulders of a 20 m giant whose head the round reaches.
    move->MinHeight = 0.5f;
    move->MaxHeight = 3.0f;
    move->MinDistance = 3;
    move->MaxDistance = 12;
    move->b_AngleSmooth = false;
    move->Transparency = engine::ResourceRef<engine::Material>("Entities/Materials/Transparency");
    followRig->SetActive(false);

    engine::GameObject* volumeGo = Child(world, "PostProcessVolume", player);
    auto* volume = volumeGo->AddComponent<engine::PostProcessVolume>();
    volume->SetIsGlobal(true);

    // Platforms under the player for levels of camera type 1 (aircraft), 2 (car) and 3 (rooftop).
    engine::GameObject* air = Child(world, "tran_AirPlanel", player, {0, -1.6f, 0});
    engine::GameObject* car = Child(world, "tran_CarPlanel", player, {0, -1.4f, 0});
    engine::GameObject* city = Child(world, "tran_CityPlanel", player, {0, -1.7f, 0});
    for (engine::GameObject* platform : {air, car, city}) platform->SetActive(false);
    if (ctx) {
        const std::string lit(kit::materials::kVertexLit);
        ctx->AddMesh(*air, "Entities/Models/Player/platform_aircraft", *PlayerModels::AircraftFloor(), {lit});
        ctx->AddMesh(*car, "Entities/Models/Player/platform_car", *PlayerModels::CarRoof(), {lit});
        ctx->AddMesh(*city, "Entities/Models/Player/platform_rooftop", *PlayerModels::Rooftop(), {lit});
    }

    auto* view = player->AddComponent<game::PlayerView>();
    view->volume = volume;
    view->MainCamera = mainCamera;
    view->ShotCamera = shotCamera;
    view->FpsCamera = fpsCamera;
    view->tran_Camera = cameraGroup->transform();
    view->tran_WeaponParent = weaponParent->transform();
    view->tran_idle = idle->transform();
    view->tran_Muzzle = muzzle->transform();
    view->tran_rotation_y = yaw->transform();
    view->tran_rotation_x = pitch->transform();
    view->tran_AirPlanel = air->transform();
    view->tran_CarPlanel = car->transform();
    view->tran_CityPlanel = city->transform();
    view->tran_Fps = fps->transform();
    view->sCameraMove = move;
    view->an_FpsWeapon = rigAnimator;
    view->an_CameraControl = controlAnimator;
    view->pa_ShotEffect = shotEffect;
    view->event_Camera = cameraEvents;
    view->weaponController = weapon;
    view->tran_GoldFly = goldFly->transform();
    // Gold flies to the top-left corner of the view, where the gold counter is.
    view->f_top = 0.9f;
    view->f_down = 0.9f;
    view->f_left = 0.8f;
    view->f_right = 0.8f;
    // The detonator's air strike rides with the rig (its planes fly their paths from the player's post).
    if (ctx) {
        if (auto strike = world.resources().Load<engine::Template>(kAirStrike)) {
            if (engine::GameObject* go = world.Instantiate(*strike, rigRoot->transform()))
                view->aIPlaneController = go->GetComponent<game::AIPlaneController>();
        } else {
            ctx->Error(std::string("player rig: no template ") + kAirStrike);
        }
    }
    return rigRoot;
}

engine::GameObject* PlayerRig::BuildForScene(BuildContext& ctx) {
    return Build(ctx.world(), &ctx, LevelIndicesOfTable(ctx));
}

}  // namespace content
