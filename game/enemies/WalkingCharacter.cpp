#include "game/enemies/WalkingCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/FieldArchive.h"
#include "engine/rig/Outline.h"
#include "game/data/Archives.h"
#include "game/enemies/PropGiantsBody.h"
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
    s_PropShatterMain.clear();
    for (auto* p : GetComponentsInChildren<PropShatterMain>(true))
        s_PropShatterMain.emplace_back(p);
    s_PropGiantsBody.clear();
    for (auto* p : GetComponentsInChildren<PropGiantsBody>(true))
        s_PropGiantsBody.emplace_back(p);
    if (!an_CharacterAn) an_CharacterAn = GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* an = an_CharacterAn.Get()) {
        an->SetEnabled(true);
        tran_Body = an->transform();
    }
    if (!ragdollRoot) ragdollRoot = GetComponentInChildren<engine::RagdollRoot>(true);
    if (!animationEvent) animationEvent = GetComponentInChildren<UGUIAnimationEvent>(true);
    if (!sBalance) sBalance = GetComponentInChildren<engine::RagdollBalance>(true);
    f_Hp = kHealth;
    f_MaxHp = kHealth;
}

void WalkingCharacter::OnCreate() {
    CharacterController::OnCreate();
    skinnedMeshRenderer.clear();
    for (auto* r : GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        skinnedMeshRenderer.emplace_back(r);
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetSpeed(f_AnSpeed);
}

void WalkingCharacter::PlayAttackAnimation(const std::string& trigger) {
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetTrigger(trigger);
}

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
    if (tran_Body)
        for (auto* outline : tran_Body->gameObject()->GetComponentsInChildren<engine::Outline>(true))
            outline->SetEnabled(false);
}

void WalkingCharacter::LeaveRocketParts() {
    if (!Archives::IsHaveArchive(ArchivesType::RewardWeapons, "rpg"))
        Archives::AddArchiveCount(ArchivesType::WeaponDebris, "rpg", 4, "null");
}

void WalkingCharacter::CleanShatters() {
    for (const auto& ref : s_PropShatterMain)
        if (PropShatterMain* p = ref.Get()) p->CleanAllShatter();
}

}  // namespace game
