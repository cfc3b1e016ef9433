/*
 * This is the common base of characters with health: a pooled health bar, damage, a death that
 * runs once, lost limbs and reactions to repeated hits. Awake calls OnCreate, which takes the
 * starting health as the maximum and links the bar. TakeDamage lowers f_Hp and calls the virtual
 * CharacterDie at zero, and both base forms of that end in BaseDie, guarded by b_IsDie. TakeDamage
 * does not touch the bar; ShowHealth has to be called after it to show the new value.
 */
#include "game/enemies/CharacterController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/HPHUD.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(CharacterController);

void CharacterController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("f_Hp", f_Hp);
    archive.Field("f_MaxHp", f_MaxHp);
    archive.Field("b_HitOnShoting", b_HitOnShoting);
    archive.Field("b_CanMove", b_CanMove);
    archive.Field("b_Start", b_Start);
    archive.Field("b_IsDie", b_IsDie);
    archive.Field("b_Award", b_Award);
    archive.Field("an_CharacterAn", an_CharacterAn);
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
    archive.Field("ragdollRoot", ragdollRoot);
    archive.Field("s_PropGiantsBody", s_PropGiantsBody);
    archive.Field("tran_HUD", tran_HUD);
    archive.Field("b_CanKnockDown", b_CanKnockDown);
    archive.Field("bulletCount", bulletCount);
}

void CharacterController::Awake() {
    OnCreate();
}

void CharacterController::Start() {
    OnFirstFrame();
}

void CharacterController::OnCreate() {
    // A loaded f_MaxHp is overwritten here, so f_Hp must already hold full health when this runs.
    f_MaxHp = f_Hp;
    engine::World& world = gameObject()->world();
    engine::GameObject* canvas = world.Find(kHudCanvas);
    // A missing canvas, pool or HPHUD leaves the character without a bar, which is allowed: the
    // other methods test sHPHUD before using it.
    if (!canvas) return;
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* hud = pool ? pool->CreatePool(kHudTemplate, PoolType::None, canvas->transform()) : nullptr;
    HPHUD* bar = hud ? hud->GetComponent<HPHUD>() : nullptr;
    if (!bar) return;
    sHPHUD = bar;
    bar->HUDFollow(tran_HUD ? tran_HUD.Get() : transform());
    bar->LoadHp(static_cast<float>(f_Hp), static_cast<float>(f_Hp));
    bar->SetHUDActive(false);
    bar->SetPointctive(false);
}

void CharacterController::StartMove() {
    if (sHPHUD) sHPHUD->SetPointctive(true);
}

void CharacterController::DropOutBody(float, const glm::vec3&, float, engine::ForceMode) {}

void CharacterController::DropOutBody(BodyPart, int, const glm::vec3&, const glm::vec3&) {}

void CharacterController::CharacterDie(const glm::vec3& hitPos) {
    BaseDie(hitPos);
}

void CharacterController::CharacterDie(float, const glm::vec3& hitPos, float, engine::ForceMode) {
    BaseDie(hitPos);
}

bool CharacterController::BaseDie(const glm::vec3& hitPos) {
    if (b_IsDie) return false;
    // Set first: a death callback that hits the character again must find it dead.
    b_IsDie = true;
    EnemyFx::TapticHeavy();
    // Copying and clearing first means the handlers run once, even if one of them leads back into
    // the death code.
    engine::ED_Void onDie = ED_OnDie;
    ED_OnDie.Clear();
    onDie.Invoke();
    if (!str_EffectName.empty()) EnemyFx::Effect(str_EffectName, hitPos, nullptr, 4.0f);
    if (!str_SoundName.empty()) EnemyFx::Sound(str_SoundName, true);
    return true;
}

void CharacterController::RecycleHud() {
    if (HPHUD* bar = sHPHUD.Get()) {
        // The bar goes back to the pool and may outlive this character, so it has to stop
        // following the character's transform first.
        bar->HUDFollow(nullptr);
        if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(bar->gameObject());
    }
    sHPHUD.Reset();
}

void CharacterController::FindPartsAndAnimator() {
    s_PropGiantsBody.clear();
    for (auto* p : GetComponentsInChildren<PropGiantsBody>(true))
        s_PropGiantsBody.emplace_back(p);
    // The list of parts is rebuilt on each call, but an animator that is already assigned is kept.
    if (!an_CharacterAn) an_CharacterAn = GetComponentInChildren<engine::Animator>(true);
}

bool CharacterController::LimbLost(BodyPart part) const {
    const auto i = static_cast<std::size_t>(part);
    return i < m_lost.size() && m_lost[i];
}

bool CharacterController::LoseLimb(BodyPart part) {
    const auto i = static_cast<std::size_t>(part);
    // False for a part outside the table or one already lost, so a caller can tell the first loss
    // from a repeated one.
    if (i >= m_lost.size() || m_lost[i]) return false;
    m_lost[i] = true;
    return true;
}

bool CharacterController::TakeDamage(int damage, const glm::vec3& hitPos) {
    // A deadly hit is left out because BaseDie gives its own heavy haptic.
    if (damage < f_Hp) EnemyFx::TapticHeavy();
    // Listeners get the share of maximum health this hit takes, capped at what is left: with 30 of
    // 200 remaining, a hit of 50 reports 30 / 200 = 0.15. It is raised before f_Hp changes, so
    // they still see the old health.
    ED_OnHpChange.Invoke(f_MaxHp != 0 ? static_cast<float>(std::min(damage, f_Hp)) / static_cast<float>(f_MaxHp)
                                      : 0.0f);
    // The result may drop below zero, as 30 - 50 = -20 does; exactly 0 also means death.
    f_Hp -= damage;
    if (f_Hp > 0) return true;
    CharacterDie(hitPos);
    return false;
}

void CharacterController::ShowHealth() {
    if (HPHUD* bar = sHPHUD.Get()) {
        if (!bar->IsShowHUD()) bar->SetHUDActive(true);
        bar->UpdateHp(static_cast<float>(f_Hp));
    }
}

HitFeedback CharacterController::HipShootHit(int times, bool drop) {
    // Hits during the pause are not counted at all, so they do not bring the next knock-down
    // closer.
    if (!b_CanKnockDown) return HitFeedback::None;
    if (drop) {
        bulletCount = 0;
        return HitFeedback::KnockDown;
    }
    // With one hit at a time, the 5th, 10th and 15th give a twitch, and the 20th knocks down and
    // starts the count again.
    bulletCount += times;
    if (bulletCount == 5 || bulletCount == 10 || bulletCount == 15) return HitFeedback::Twitch;
    if (bulletCount == 20) {
        bulletCount = 0;
        return HitFeedback::KnockDown;
    }
    return HitFeedback::None;
}

void CharacterController::HipShootStoic() {
    b_CanKnockDown = false;
    const int serial = ++m_stoicTimer;
    EnemyFx::After(kKnockDownPause, this, [this, serial] {
        // Only the latest call may end the pause. If a second call comes while the first is
        // waiting, the first timer finds serial 1 against 2 and does nothing, so the pause lasts
        // its full time from the second call.
        if (serial == m_stoicTimer) b_CanKnockDown = true;
    });
}

void CharacterController::DoMeshGold() {
    for (const auto& ref : s_PropGiantsBody) {
        PropGiantsBody* part = ref.Get();
        if (!part) continue;
        std::shared_ptr<engine::Mesh> mesh;
        engine::Transform* place = nullptr;
        // A part's separate piece takes precedence over its skin. Its mesh and transform are taken
        // before it is hidden, because the gold copy is made from them below.
        if (engine::MeshFilter* piece = part->HitMeshFilter.Get()) {
            mesh = piece->sharedMesh();
            place = piece->transform();
            piece->gameObject()->SetActive(false);
        } else if (engine::SkinnedMeshRenderer* skin = part->MeshRenderer.Get()) {
            // A skinned mesh has to be baked in its current pose, since its shared mesh does not
            // carry the pose of the bones.
            mesh = skin->BakeMesh();
            place = skin->transform();
            skin->SetRootBone(nullptr);
            skin->SetEnabled(false);
        }
        if (mesh && place) PropGiantsBody::PopupMeshGold(mesh, *place, this);
    }
}

bool CharacterController::OnMessage(std::string_view function, std::string_view) {
    if (function == "DoMeshGold") {
        DoMeshGold();
        return true;
    }
    // False tells the caller that the message was not handled here.
    return false;
}

}  // namespace game
