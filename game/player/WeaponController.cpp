/*
 * Mounts a weapon from its template row and carries out what its animation clips ask for.
 * UpdateWeapon replaces the model, finds the arms and fire points under the rig and stores the row
 * in temp_Weapon, which the firing methods read later. Clip events arrive by two routes, the relay
 * callbacks set in Start and the names matched in OnMessage, and both end in the same methods. A
 * shot clears b_CanShoot and b_Reload, and the CanShoot and ReloadEnd events set them again.
 */
#include "game/player/WeaponController.h"

#include <charconv>

#include "engine/core/Random.h"
#include "engine/core/SplitText.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/player/PlayerView.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(WeaponController);

namespace {

// The weapon with two muzzles; UpdateWeapon and FireEffect must both test this key, since it fills
// the left and right fire points instead of the single one.
constexpr const char* kJustin2 = "justin2";

// Accepts a number only if the whole trimmed text parses: " +2.5" gives 2.5, while "2.5x" and an
// empty text give 0.
float ParseNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0.0f;
}

engine::Transform* Descendant(engine::GameObject* root, std::string_view name) {
    return root ? root->transform()->FindDeep(name) : nullptr;
}

}  // namespace

void WeaponController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("sAnimationEvent", sAnimationEvent);
    archive.Field("an_Weapon", an_Weapon);
    archive.Field("b_Fps", b_Fps);
}

void WeaponController::LoadState() {
    CommonInheritTool::LoadState();
    // Both references are taken from this object, replacing whatever they held before.
    an_Weapon = GetComponent<engine::Animator>();
    sAnimationEvent = GetComponent<UGUIAnimationEvent>();
}

void WeaponController::Start() {
    if (UGUIAnimationEvent* relay = sAnimationEvent.Get()) {
        // The callbacks hold a Ref and test it on each call, so a key that fires once the Ref is
        // empty does nothing.
        engine::Ref<WeaponController> self(this);
        relay->SetCallBackEvent("EndChange", [self] {
            if (self) self->EndChange();
        });
        relay->SetCallBackEvent("DoShoting", [self] {
            if (self) self->DoShoting();
        });
        // The recoil is whatever the player view has installed when the key fires.
        relay->SetCallBackEvent("DoCameraJump", [self] {
            if (self) self->ED_DoCameraJump.Invoke();
        });
    }
}

std::array<std::optional<WeaponController::HandPose>, 2> WeaponController::ParseHandLocalData(
    const std::string& text) {
    std::vector<float> numbers;
    if (!text.empty())
        for (std::string_view part : engine::SplitText(text, ","))
            numbers.push_back(ParseNumber(part));
    std::array<std::optional<HandPose>, 2> poses;
    for (std::size_t arm = 0; arm < 2; ++arm) {
        const std::size_t at = arm * 6;
        // The left arm reads numbers 0 to 5 and the right arm 6 to 11. Eight numbers therefore
        // give a left pose only, and anything past the twelfth is ignored.
        if (numbers.size() < at + 6) continue;
        poses[arm] = HandPose{{numbers[at], numbers[at + 1], numbers[at + 2]},
                              {numbers[at + 3], numbers[at + 4], numbers[at + 5]}};
    }
    return poses;
}

void WeaponController::UpdateWeapon(const std::string& key) {
    if (WeaponTemplate::RowPtr row = WeaponTemplate::Tem(key)) UpdateWeapon(std::move(row));
}

void WeaponController::TweenWeight(engine::TwoBoneIK* ik, float to) {
    if (!ik) return;
    engine::Ref<engine::TwoBoneIK> ref(ik);
    // The start value is read from the arm itself, so the blend begins at its current weight.
    engine::Tweens::To<float>([ref] { return ref ? ref->weight() : 0.0f; },
                              [ref](float w) {
                                  if (ref) ref->SetWeight(w);
                              },
                              to, kWeightTween)
        .SetTarget(ik);
}

void WeaponController::PoseArm(engine::TwoBoneIK* ik, const HandPose& pose) {
    if (!ik) return;
    ik->transform()->SetLocalPosition(pose.position);
    ik->transform()->SetLocalEulerAngles(pose.euler);
}

// Swaps the mounted weapon. A null row changes nothing. The row is stored before the mount point
// is looked up, so without a mount point the old model is gone and temp_Weapon already names the
// new weapon. If the pool gives no model, the arms are still set up, but the fire points looked up
// under it become null.
void WeaponController::UpdateWeapon(WeaponTemplate::RowPtr temp) {
    if (!temp) return;
    temp_Weapon = temp;
    engine::World& world = gameObject()->world();
    if (go_weapon) world.Destroy(go_weapon.Get());
    // Cleared here because the return below would otherwise leave go_weapon referring to the
    // destroyed model.
    go_weapon.Reset();

    // The first-person rig has one mount point for every weapon; a third-person holder has one per
    // prefab, so prefab "abc" needs "weapon_point_abc".
    engine::Transform* point =
        Descendant(gameObject(), b_Fps ? std::string("weapon_point") : "weapon_point_" + temp->WeaponPrefab);
    go_WeaponPoint = point ? point->gameObject() : nullptr;
    if (!point) return;

    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* model = pool ? pool->CreatePool(temp->WeaponPrefab, PoolType::Weapon, point) : nullptr;
    go_weapon = model;
    if (model) {
        // A zero offset and the identity rotation (glm takes w first) make the model sit exactly
        // on the mount point.
        model->transform()->SetLocalPosition(glm::vec3(0.0f));
        model->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        // The rig's camera draws the weapon with the arms: they share the mount point's layer.
        const int layer = point->gameObject()->layer();
        // The search starts at this component, not at the model, so the renderers of the arms get
        // the layer too.
        for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
            r->gameObject()->SetLayer(layer);
        if (engine::Transform* p = model->transform()->Find("point")) p->gameObject()->SetLayer(layer);
        model->SetLayer(layer);
    }

    // The previous weapon's arms are released before the references move on. Third-person arms are
    // separate for each prefab, so the old pair would otherwise keep its weight.
    if (two_left) two_left->SetWeight(0);
    if (two_right) two_right->SetWeight(0);

    if (b_Fps) {
        engine::Transform* left = Descendant(gameObject(), "arm_left");
        engine::Transform* right = Descendant(gameObject(), "arm_right");
        two_left = left ? left->gameObject()->GetComponent<engine::TwoBoneIK>() : nullptr;
        two_right = right ? right->gameObject()->GetComponent<engine::TwoBoneIK>() : nullptr;
        TweenWeight(two_left.Get(), temp->LeftWeight);
        TweenWeight(two_right.Get(), temp->RightWeight);
        // The row's key selects the controller: "abc" loads "Entities/Animation/Fps/fps_abc".
        if (an_Weapon) an_Weapon->SetController(kAnimationFolder + temp->key);
        if (model)
            if (engine::Collider* collider = model->GetComponentInChildren<engine::Collider>(true))
                collider->SetEnabled(false);
        const auto poses = ParseHandLocalData(temp->HandLocalData);
        // An arm without a pose in the row keeps the local position and angles it already has.
        if (poses[0]) PoseArm(two_left.Get(), *poses[0]);
        if (poses[1]) PoseArm(two_right.Get(), *poses[1]);
    } else {
        engine::Transform* left = Descendant(gameObject(), "arm_left_" + temp->WeaponPrefab);
        engine::Transform* right = Descendant(gameObject(), "arm_right_" + temp->WeaponPrefab);
        two_left = left ? left->gameObject()->GetComponent<engine::TwoBoneIK>() : nullptr;
        two_right = right ? right->gameObject()->GetComponent<engine::TwoBoneIK>() : nullptr;
        TweenWeight(two_left.Get(), temp->LeftWeight);
        TweenWeight(two_right.Get(), temp->RightWeight);
        rb_Weapon = model ? model->GetComponent<engine::Rigidbody>() : nullptr;
    }

    if (temp->key == kJustin2) {
        tran_fire_effect_left = Descendant(model, "fire_effect_1");
        tran_fire_effect_right = Descendant(model, "fire_effect_2");
        // FireEffect flips the flag before reading it, so false here makes the first shot leave
        // from the left.
        b_left = false;
    } else {
        tran_fire_effect = Descendant(model, "fire_effect");
    }
    if (engine::Transform* bead = Descendant(model, "sight_bead")) tran_sight_bead = bead;
}

// Reading the point changes state for the two-muzzle weapon: successive calls return left, right,
// left. Call it once per shot and keep the result, or the effect and the bullet may use different
// sides.
engine::Transform* WeaponController::FireEffect() {
    if (temp_Weapon && temp_Weapon->key == kJustin2) {
        b_left = !b_left;
        return b_left ? tran_fire_effect_left.Get() : tran_fire_effect_right.Get();
    }
    return tran_fire_effect.Get();
}

engine::GameObject* WeaponController::CreationBullet() {
    if (!temp_Weapon) return nullptr;
    // Sound and haptic come before the pool is asked, so the shot is heard and felt even when no
    // bullet object is available.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(temp_Weapon->ShotSound);
    SKUtils::TapticImpact(TapticImpactType::Heavy);
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* bullet = pool ? pool->CreatePool(temp_Weapon->BulletPrefab, PoolType::Bullet) : nullptr;
    if (bullet) bullet->SetActive(true);
    return bullet;
}

void WeaponController::DoShoting() {
    b_CanShoot = false;
    b_Reload = false;
    // With b_Recordings set, only the request goes out: no sound, haptic or bullet is made here.
    if (b_Recordings) {
        ED_DoShootBullet.Invoke();
        return;
    }
    // Tested before CreationBullet, so without a subscriber no bullet is taken from the pool and
    // left unused.
    if (ED_DoShoting.Empty()) return;
    ED_DoShoting.Invoke(CreationBullet());
}

void WeaponController::CanShoot() {
    b_CanShoot = true;
}

void WeaponController::ReloadEnd() {
    b_Reload = true;
}

void WeaponController::EndChange() {
    PlayerView* view = GetComponentInParent<PlayerView>(true);
    // A weapon that is not mounted under a PlayerView falls back to searching the world for one.
    if (!view) view = gameObject()->world().FindObjectOfType<PlayerView>(true);
    if (view) view->TouchEndChangeMagazines();
}

void WeaponController::DoThrow() {
    if (!b_Fps && an_Weapon) an_Weapon->SetTrigger("t_grenade");
}

void WeaponController::DoWinIK() {
    // Frees only the left hand from its IK target, so the animation moves it; the right arm keeps
    // its weight.
    if (two_left) two_left->SetWeight(0);
}

// Throws the mounted model away with a random sideways speed and spin. A model without a rigidbody
// stays where it is. go_weapon keeps its reference, so the next UpdateWeapon still removes the
// thrown model.
void WeaponController::DiscardWeapon() {
    engine::Rigidbody* body = go_weapon ? go_weapon->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    engine::Random& random = gameObject()->world().random();
    // Must come first, since a kinematic body does not respond to forces.
    body->SetIsKinematic(false);
    const float x = static_cast<float>(random.Range(-5, 5));
    const float z = static_cast<float>(random.Range(-5, 5));
    // VelocityChange ignores mass, so light and heavy weapons both leave with an upward speed
    // change of 4.
    body->AddForce(glm::vec3(x, 4, z), engine::ForceMode::VelocityChange);
    const float a = static_cast<float>(random.Range(-60, 60));
    const float c = static_cast<float>(random.Range(-60, 60));
    body->SetAngularVelocity(glm::vec3(a, 60, c));
}

// Runs the clip event of that name and reports it as handled; the argument is not used for these.
// Other names go to the base class, whose answer is returned, so a new clip event needs its own
// branch here.
bool WeaponController::OnMessage(std::string_view function, std::string_view argument) {
    if (function == "DoShoting") DoShoting();
    else if (function == "CanShoot") CanShoot();
    else if (function == "ReloadEnd") ReloadEnd();
    else if (function == "EndChange") EndChange();
    else if (function == "DoThrow") DoThrow();
    else if (function == "DoWinIK") DoWinIK();
    else if (function == "DiscardWeapon") DiscardWeapon();
    else return CommonInheritTool::OnMessage(function, argument);
    return true;
}

}  // namespace game
