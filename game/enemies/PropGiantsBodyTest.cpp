/*
 * Both hit handlers follow one path: the damage is weighed for the body part, and the hit ends
 * there if the character is gone or already dead. Otherwise the hit is shown, f_BodyHp drops by
 * the weighted damage, and the same amount goes on to the character's DropOutBody. Neither handler
 * compares f_BodyHp with zero, so the part stays on however low it falls.
 */
#include "game/enemies/PropGiantsBodyTest.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/EnemyFx.h"
#include "game/platform/VornUtils.h"

namespace game {

COLOSSUS_COMPONENT(PropGiantsBodyTest);

void PropGiantsBodyTest::DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool,
                                       bool) {
    const int damage = DamageCalculate(f_Damage);
    CharacterController* c = Character();
    if (!c || c->b_IsDie) return;
    EnemyFx::Effect(str_EffectName, position, transform(), 5.0f);
    PlayHitSounds();
    ShowHeadTips();
    f_BodyHp -= damage;
    PushMuscle(force, 1.0f);
    // BodyPart::None reports a wound without a lost limb, so a SignPointWalker loses health here
    // but gets no slowdown and no lost-limb flag.
    c->DropOutBody(BodyPart::None, damage, position, force);
}

void PropGiantsBodyTest::DoHipShootImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage,
                                               int, bool) {
    const int damage = DamageCalculate(f_Damage);
    CharacterController* c = Character();
    if (!c || c->b_IsDie) return;
    EnemyFx::Effect(VornUtils::GetLanguage() == "chinese" ? std::string(kHipEffect) + "_cn" : kHipEffect, position,
                    nullptr, 5.0f);
    ShowHeadTips();
    f_BodyHp -= damage;
    c->DropOutBody(BodyPart::None, damage, position, force);
}

}  // namespace game
