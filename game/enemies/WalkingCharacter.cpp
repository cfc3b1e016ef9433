/*
 * Binds the state that walking characters share, turns their body towards a target and turns
 * attack requests into animator triggers. LoadState fills the references to the animator, body,
 * ragdoll and relay, and the turning, attack and death helpers work from those. Each attack method
 * first asks LimbLost which limbs remain and picks its trigger from that. The death helpers are
 * separate steps that nothing here calls in sequence.
 */
#include "game/enemies/WalkingCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/FieldArchive.h"
#include "engine/rig/Outline.h"
#include "game/data/Archives.h"
#include "game/enemies/PropShatterMain.h"
#include "game/services/SKUtils.h"

namespace game {

void WalkingCharacter::Fields(engine::FieldArchive& archive) {
    CharacterController::Fields(archive);
    archive.Field("s_PropShatterMain", s_PropShatterMain);
    archive.Field("sBalance", sBalance);
    archive.Field("animationEvent", animationEvent);
    archive.Field("tran_Body", tran_Body);
    archive.Field("b_Move", b_Move);
    archive.Field("i_NodeIndex", i_NodeIndex);
    archive.Field("f_Rot", f_Rot);
    archive.Field("f_SpeedSoomth", f_SpeedSoomth);
    archive.Field("f_AttackRadius", f_AttackRadius);
    archive.Field("f_AnSpeed", f_AnSpeed);
}

void WalkingCharacter::LoadState() {
    CharacterController::LoadState();
    // Emptied first so that running this step again does not list the same props twice.
    s_PropShatterMain.clear();
    for (auto* p : GetComponentsInChildren<PropShatterMain>(true))
        s_PropShatterMain.emplace_back(p);
    // Has to run before an_CharacterAn is read, because tran_Body is taken from the animator; with
    // no animator, tran_Body keeps the value it had.
    FindPartsAndAnimator();
    if (engine::Animator* an = an_CharacterAn.Get()) {
        an->SetEnabled(true);
        tran_Body = an->transform();
    }
    // These three are searched for only while empty, so references that are already set survive,
    // unlike the shatter list, which is rebuilt each time.
    if (!ragdollRoot) ragdollRoot = GetComponentInChildren<engine::RagdollRoot>(true);
    if (!animationEvent) animationEvent = GetComponentInChildren<UGUIAnimationEvent>(true);
    if (!sBalance) sBalance = GetComponentInChildren<engine::RagdollBalance>(true);
    f_Hp = kHealth;
    f_MaxHp = kHealth;
}

void WalkingCharacter::OnCreate() {
    CharacterController::OnCreate();
    // Fields does not archive this list, so it is gathered again at creation.
    skinnedMeshRenderer.clear();
    for (auto* r : GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        skinnedMeshRenderer.emplace_back(r);
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetSpeed(f_AnSpeed);
}

float WalkingCharacter::GetRot(const glm::vec3& target, float step) {
    engine::Transform* body = tran_Body.Get();
    if (!SKUtils::ContainsNaN(body->eulerAngles(), "7")) {
        const glm::vec3 d = target - body->position();
        // A target straight above or below gives no direction on the ground, so within 0.0001
        // units the heading stays as it is.
        if (d.x * d.x + d.z * d.z >= 1e-8f) {
            const float current = body->eulerAngles().y;
            // With x passed first, 0 degrees points along +z and 90 along +x.
            const float wanted = glm::degrees(std::atan2(d.x, d.z));
            // Brings the difference into -180 to 180 so the body turns the short way round: from
            // 350 to 10, -340 + 540 = 200, less 180 gives +20 rather than -340.
            const float delta = std::fmod(wanted - current + 540.0f, 360.0f) - 180.0f;
            // Covers only a fraction of the rest: with f_Rot 5 and a step of 0.02, a tenth, so 20
            // degrees left means a turn of 2. The clamp stops a long step from overshooting. Pitch
            // and roll are set to zero.
            body->SetEulerAngles(glm::vec3(0.0f, current + delta * std::clamp(step * f_Rot, 0.0f, 1.0f), 0.0f));
        }
    }
    // The angle between the facing and the target on the ground plane, 0 when aimed exactly (the
    // shared signed-angle helper answers 180 for points in line, which would never let a jump start).
    const glm::vec3 here = body->position();
    const glm::vec2 facing = glm::vec2(body->forward().x, body->forward().z);
    const glm::vec2 to = glm::vec2(target.x - here.x, target.z - here.z);
    // Normalising a vector without length would give NaN, so such a case counts as aimed.
    if (glm::length(facing) < 1e-6f || glm::length(to) < 1e-6f) return 0.0f;
    const float c = glm::dot(glm::normalize(facing), glm::normalize(to));
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. The result
    // has no sign and lies between 0 and 180.
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

void WalkingCharacter::PlayAttackAnimation(const std::string& trigger) {
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetTrigger(trigger);
}

// The right arm is used only once the left is lost; with both gone no trigger is set.
void WalkingCharacter::AttackFly() {
    if (LimbLost(BodyPart::LeftThigh) || LimbLost(BodyPart::RightThigh)) return;
    if (!LimbLost(BodyPart::LeftArm))
        PlayAttackAnimation("t_slap_l");
    else if (!LimbLost(BodyPart::RightArm))
        PlayAttackAnimation("t_slap_r");
}

void WalkingCharacter::AttackThrow() {
    if (LimbLost(BodyPart::LeftThigh) || LimbLost(BodyPart::RightThigh)) return;
    if (!LimbLost(BodyPart::LeftArm))
        PlayAttackAnimation("t_pick_l");
    else if (!LimbLost(BodyPart::RightArm))
        PlayAttackAnimation("t_pick_r");
}

// Each limb rule adds its own candidate, so an unhurt character draws from three and one with a
// single arm and one thigh left always gets that arm's fist. The test on `pick` covers an empty
// list.
void WalkingCharacter::AttackLand() {
    std::vector<std::string> candidates;
    if (!LimbLost(BodyPart::LeftThigh) && !LimbLost(BodyPart::RightThigh)) candidates.push_back("t_fists_foot");
    if (!LimbLost(BodyPart::LeftArm)) candidates.push_back("t_fists_l");
    if (!LimbLost(BodyPart::RightArm)) candidates.push_back("t_fists_r");
    if (auto pick = SKUtils::Random(candidates)) PlayAttackAnimation(*pick);
}

void WalkingCharacter::AttackHuman() {
    if (!LimbLost(BodyPart::LeftThigh) && !LimbLost(BodyPart::RightThigh)) PlayAttackAnimation("t_trample");
}

void WalkingCharacter::AttackLaser() {
    // One remaining thigh is enough here, unlike in the other leg-dependent attacks. When the
    // laser is ruled out no animation starts, so b_CanAttack is set directly.
    if ((LimbLost(BodyPart::LeftThigh) && LimbLost(BodyPart::RightThigh)) || LimbLost(BodyPart::Head)) {
        b_CanAttack = true;
        return;
    }
    PlayAttackAnimation("t_laser");
}

void WalkingCharacter::BeginDeath() {
    RecycleHud();
    if (sBalance) sBalance->SetEnabled(false);
}

void WalkingCharacter::HideOutlines() {
    // The search starts at the animator's object, so outlines elsewhere on the character are not
    // touched.
    if (tran_Body)
        for (auto* outline : tran_Body->gameObject()->GetComponentsInChildren<engine::Outline>(true))
            outline->SetEnabled(false);
}

void WalkingCharacter::LeaveRocketParts() {
    if (!Archives::IsHaveArchive(ArchivesType::RewardWeapons, "rpg"))
        Archives::AddArchiveCount(ArchivesType::WeaponDebris, "rpg", 4, "null");
}

void WalkingCharacter::CleanShatters() {
    // A prop that is gone leaves an empty reference, which is passed over.
    for (const auto& ref : s_PropShatterMain)
        if (PropShatterMain* p = ref.Get()) p->CleanAllShatter();
}

}  // namespace game
