/*
 * Turns hits on one body part into effects, ragdoll pushes, loss of the part and damage to the
 * character. A shot is weighed by body part, taken from the part's own health and then passed on
 * through DropOutBody, either directly or by way of HitBodyForce, which first detaches the part.
 * Detaching goes through CreatBody and MeshTran for a baked mesh piece, or through CreatShatter
 * and ExplosionShatter for ready-made shards. Both ways set b_Stump before doing anything else to
 * the part, and the hit and drop methods return at once when it is set, so a part comes off once.
 */
#include "game/enemies/PropGiantsBody.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/rig/RagdollHitBroadcaster.h"
#include "game/data/GameSetting.h"
#include "game/enemies/BodyRoot.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/EnemyHooks.h"
#include "game/enemies/PropShatterMain.h"
#include "game/platform/VornUtils.h"
#include "game/ui/ParticleSystemFly.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

COLOSSUS_COMPONENT(PropGiantsBody);

void PropGiantsBody::Fields(engine::FieldArchive& archive) {
    PropController::Fields(archive);
    archive.Field("f_BodyHp", f_BodyHp);
    archive.Field("f_AddForce", f_AddForce);
    archive.Field("b_AtParent", b_AtParent);
    archive.Field("b_PopupGold", b_PopupGold);
    archive.Field("en_BodyPart", en_BodyPart);
    archive.Field("go_ForceBody", go_ForceBody);
    archive.Field("co_Collider", co_Collider);
    archive.Field("MeshRenderer", MeshRenderer);
    archive.Field("sPropCharacter", sPropCharacter);
    archive.Field("propGiantsBodies", propGiantsBodies);
    archive.Field("propShatterMains", propShatterMains);
    archive.Field("go_ShatterRoot", go_ShatterRoot);
    archive.Field("bodyRoot", bodyRoot);
    archive.Field("b_Shatter", b_Shatter);
    archive.Field("b_Stump", b_Stump);
}

void PropGiantsBody::LoadState() {
    PropController::LoadState();
    // The character is looked up afresh whatever the archive held, while the collider and skin
    // below are searched for only when the archive left them empty.
    sPropCharacter = GetComponentInParent<CharacterController>(true);
    if (!co_Collider) co_Collider = GetComponent<engine::Collider>();
    if (!MeshRenderer) MeshRenderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (CharacterController* c = Character(); c && c->ragdollRoot) {
        // The muscle is matched by object name, so renaming either the part or its ragdoll bone
        // breaks the link; a muscle read from the archive then stays in place.
        if (engine::Transform* muscle = c->ragdollRoot->transform()->FindDeep(gameObject()->name()))
            go_ForceBody = muscle->gameObject();
    }
    if (go_ShatterRoot) {
        bodyRoot = go_ShatterRoot->GetComponent<BodyRoot>();
        if (BodyRoot* root = bodyRoot.Get()) root->LoadState();
    }
}

int PropGiantsBody::DamageCalculate(BodyPart part, int damage) {
    float m = 1.0f;
    switch (part) {
        case BodyPart::Body: m = 0.7f; break;
        case BodyPart::LeftArm:
        case BodyPart::RightArm:
        case BodyPart::LeftThigh:
        case BodyPart::RightThigh:
        case BodyPart::LeftWing:
        case BodyPart::RightWing: m = 0.8f; break;
        case BodyPart::Head:
        case BodyPart::Eye: m = 1.8f; break;
        case BodyPart::None: return damage;
    }
    // Single precision, as the designers' numbers were tuned: 10 × 0.7 gives 7.
    return static_cast<int>(static_cast<float>(damage) * m);
}

bool PropGiantsBody::CharacterDead() const {
    // A part without a character counts as dead.
    CharacterController* c = Character();
    return !c || c->b_IsDie;
}

bool PropGiantsBody::CanKillGiants(int damage) const {
    CharacterController* c = Character();
    return c && DamageCalculate(damage) >= c->f_Hp;
}

void PropGiantsBody::PlayHitSounds() {
    if (!str_SoundName.empty()) EnemyFx::Sound(str_SoundName, true);
    EnemyFx::Sound("hit_enemy");
}

void PropGiantsBody::ShowHeadTips() {
    if (en_BodyPart == BodyPart::Eye) {
        CharacterController* c = Character();
        // The eye counts only while the animator's b_openEye is true; a hit on a closed eye shows
        // no tip at all.
        if (c && c->an_CharacterAn && c->an_CharacterAn->GetBool("b_openEye"))
            UGUITipsPanel::PopupShotTips("@EyeShot", false, false, false);
    } else if (en_BodyPart == BodyPart::Head) {
        UGUITipsPanel::PopupShotTips("@HeadShot", true, false, false);
    }
}

void PropGiantsBody::ShowLimbTips() {
    switch (en_BodyPart) {
        case BodyPart::LeftArm:
        case BodyPart::RightArm: UGUITipsPanel::PopupShotTips("@armshot", false, false, false); break;
        case BodyPart::LeftThigh:
        case BodyPart::RightThigh: UGUITipsPanel::PopupShotTips("@legshot", false, false, false); break;
        case BodyPart::LeftWing:
        case BodyPart::RightWing: UGUITipsPanel::PopupShotTips("@wingshot", false, false, false); break;
        default: break;
    }
}

void PropGiantsBody::PushMuscle(const glm::vec3& force, float scale) {
    engine::GameObject* muscle = go_ForceBody.Get();
    if (!muscle) return;
    auto* broadcaster = muscle->GetComponent<engine::RagdollHitBroadcaster>();
    if (!broadcaster) return;
    // The package's point argument takes the force vector itself: the hit lands on the muscle point
    // nearest to it.
    broadcaster->Hit(kMuscleUnpin, EnemyFx::SafeNormalize(force) * f_AddForce * scale, force);
}

// A knock-down goes through the ragdoll broadcaster at half strength and also calls the
// character's HipShootStoic. A twitch bypasses the broadcaster and gives the muscle's rigid body a
// tenth of the force as an impulse. Other feedback values do nothing here.
void PropGiantsBody::DoHitFeedback(const glm::vec3& force, HitFeedback feedback) {
    if (feedback == HitFeedback::KnockDown) {
        PushMuscle(force, 0.5f);
        if (CharacterController* c = Character()) c->HipShootStoic();
    } else if (feedback == HitFeedback::Twitch) {
        if (engine::GameObject* muscle = go_ForceBody.Get())
            if (auto* body = muscle->GetComponent<engine::Rigidbody>())
                body->AddForce(force * 0.1f, engine::ForceMode::Impulse);
    }
}

// Handles a scoped hit. Whichever branch is taken below, the weighted damage reaches the character
// once: through HitBodyForce when the part comes off, otherwise through DropOutBody with
// BodyPart::None.
void PropGiantsBody::DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool,
                                   bool) {
    if (b_Stump) return;
    const int damage = DamageCalculate(f_Damage);
    CharacterController* c = Character();
    if (!c || c->b_IsDie) return;

    // The award effect replaces the part's own effect, even when the part has none set.
    if (c->b_Award) {
        EnemyFx::Effect(kAwardEffect, position, transform(), 5.0f);
    } else if (!str_EffectName.empty()) {
        const std::string name =
            VornUtils::GetLanguage() == "chinese" ? str_EffectName + "_cn" : str_EffectName;
        EnemyFx::Effect(name, position, transform(), 5.0f);
    }
    PlayHitSounds();
    ShowHeadTips();

    f_BodyHp -= damage;
    // This branch is a part lost by a character whose health exceeds this hit. An arm with 10
    // health hit for 20 takes 16 and falls to -6; with 100 health left on the character, the arm
    // comes off and the limb tip shows. The torso is excluded, so its own health running out never
    // detaches it here.
    if (f_BodyHp <= 0 && en_BodyPart != BodyPart::Body && damage < c->f_Hp) {
        ShowLimbTips();
        HitBodyForce(force, position, damage);
        PushMuscle(force, 1.0f);
        return;
    }
    PushMuscle(force, 1.0f);
    // Reached with the part used up only when the hit is also enough to kill; the part still comes
    // off, but no limb tip is shown.
    if (en_BodyPart != BodyPart::Body && f_BodyHp <= 0)
        HitBodyForce(force, position, damage);
    else
        c->DropOutBody(BodyPart::None, damage, position, force);
}

// Follows the same course as DoImpactForce, but the character's HipShootHit chooses the feedback,
// and the effect is the general hip-shot one instead of the part's own.
void PropGiantsBody::DoHipShootImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage,
                                           int hitTimes, bool) {
    if (b_Stump) return;
    int damage = DamageCalculate(f_Damage);
    // Weak hits round down to 0 after weighting, for example 1 on the body, so a hip shot is
    // raised to at least 1.
    if (damage < 1) damage = 1;
    CharacterController* c = Character();
    if (!c || c->b_IsDie) return;

    if (c->b_Award)
        EnemyFx::Effect(kAwardEffect, position, transform(), 5.0f);
    else
        EnemyFx::Effect(VornUtils::GetLanguage() == "chinese" ? std::string(kHipEffect) + "_cn" : kHipEffect,
                        position, nullptr, 5.0f);
    PlayHitSounds();
    ShowHeadTips();

    f_BodyHp -= damage;
    if (f_BodyHp <= 0 && en_BodyPart != BodyPart::Body && damage < c->f_Hp) {
        ShowLimbTips();
        HitBodyForce(force, position, damage);
        // A lost part asks for feedback with a hit count of 0 and true as the second argument; the
        // ordinary case below passes the real hit count and false.
        DoHitFeedback(force, c->HipShootHit(0, true));
        return;
    }
    DoHitFeedback(force, c->HipShootHit(hitTimes, false));
    if (en_BodyPart != BodyPart::Body && f_BodyHp <= 0)
        HitBodyForce(force, position, damage);
    else
        c->DropOutBody(BodyPart::None, damage, position, force);
}

void PropGiantsBody::DoExplode(float force, const glm::vec3& position, float radius, engine::ForceMode mode) {
    if (b_Stump) return;
    CharacterController* c = Character();
    // The blast goes to the character as a whole: the part's multiplier and its own health play no
    // role.
    if (c && !c->b_IsDie) c->DropOutBody(force, position, radius, mode);
}

void PropGiantsBody::DoDestroy() {
    // Unlike the base method, this keeps the object alive, since the part still belongs to the
    // character; the flag is enough to make DoBulletHit ignore it.
    b_Destroy = true;
}

void PropGiantsBody::AddArrow(engine::GameObject* arrow) {
    // Arrows are kept so that CreatBody can move them onto the loose piece.
    if (arrow) lis_Arrow.emplace_back(arrow);
}

// The part is detached before the character is told, so b_Stump is already set if the character's
// reaction comes back to this part. The damage is reported even when no piece or shards could be
// made.
void PropGiantsBody::HitBodyForce(const glm::vec3& force, const glm::vec3& position, int damage) {
    if (b_Stump) return;
    if (b_Shatter) {
        if (BodyRoot* root = CreatShatter(true, b_AtParent)) root->DoExplosion(position);
    } else if (engine::Rigidbody* body = CreatBody(true, b_AtParent)) {
        body->SetIsKinematic(false);
        // As a velocity change the push ignores the piece's mass: the incoming force gives the
        // direction and 5 the speed.
        body->AddForceAtPosition(EnemyFx::SafeNormalize(force) * 5.0f, position, engine::ForceMode::VelocityChange);
    }
    if (CharacterController* c = Character()) c->DropOutBody(en_BodyPart, damage, position, force);
}

engine::Rigidbody* PropGiantsBody::HitBody() {
    if (b_Stump) return nullptr;
    if (b_Shatter) {
        // Shards have no single rigid body to hand back, so the result is null even when they were
        // dropped.
        if (BodyRoot* root = CreatShatter(false, b_AtParent)) root->DoDrop();
        return nullptr;
    }
    // Passing false leaves the child parts on the body; they are not taken along as they are in
    // HitBodyForce.
    engine::Rigidbody* body = CreatBody(false, true);
    if (!body) return nullptr;
    body->SetIsKinematic(false);
    if (engine::GameObject* muscle = go_ForceBody.Get())
        if (auto* muscleBody = muscle->GetComponent<engine::Rigidbody>()) body->SetVelocity(muscleBody->velocity());
    return body;
}

// Makes this part's piece first, because the children's pieces may be parented to it. With all
// set, the parts listed in propGiantsBodies come off too, but not the parts listed by those
// children.
engine::Rigidbody* PropGiantsBody::CreatBody(bool all, bool atParent) {
    engine::GameObject* piece = MeshTran();
    if (all) {
        for (const auto& ref : propGiantsBodies) {
            PropGiantsBody* child = ref.Get();
            if (!child || child == this || child->b_Stump) continue;
            engine::GameObject* childPiece = child->MeshTran();
            if (!childPiece) continue;
            // If this part left no piece, for instance because it turned to gold, there is nothing
            // to hang on, so each child piece gets a rigid body and falls by itself even with
            // atParent set.
            if (atParent && piece) {
                childPiece->transform()->SetParent(piece->transform(), true);
            } else {
                auto* body = childPiece->AddComponent<engine::Rigidbody>();
                body->SetIsKinematic(false);
            }
        }
    }
    // Worn props are broken before the null check, so they go even when the part leaves no piece.
    for (const auto& prop : propShatterMains)
        if (PropShatterMain* p = prop.Get()) p->CleanAllShatter();
    if (!piece) return nullptr;
    for (const auto& arrow : lis_Arrow) {
        if (engine::GameObject* a = arrow.Get()) {
            a->SetActive(true);
            // The arrow keeps its world position, so it stays stuck where it hit while following
            // the piece.
            a->transform()->SetParent(piece->transform(), true);
        }
    }
    lis_Arrow.clear();
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(false);
    DoDestroy();
    return body;
}

engine::GameObject* PropGiantsBody::MeshTran() {
    if (b_Stump) return nullptr;
    // Set before the checks below can fail: a part with no visible skin counts as off although it
    // yields no piece.
    b_Stump = true;
    if (co_Collider) co_Collider->SetEnabled(false);
    engine::SkinnedMeshRenderer* skin = MeshRenderer.Get();
    if (!skin || !skin->enabled()) return nullptr;
    // Baking freezes the current pose and has to come before the root bone is cleared and the skin
    // is switched off.
    std::shared_ptr<engine::Mesh> baked = skin->BakeMesh();
    engine::Transform* place = skin->transform();

    if (b_PopupGold) {
        PopupMeshGold(baked, *place, this);
        skin->SetRootBone(nullptr);
        skin->SetEnabled(false);
        // Null tells CreatBody that there is no piece to carry arrows, children or a rigid body.
        return nullptr;
    }

    engine::GameObject* piece = gameObject()->world().CreateGameObject(BodyPartName(en_BodyPart));
    piece->transform()->SetPositionAndRotation(place->position(), place->rotation());
    piece->transform()->SetLocalScale(place->lossyScale());
    piece->SetLayer(kLoosePieceLayer);
    auto* filter = piece->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(baked);
    auto* collider = piece->AddComponent<engine::MeshCollider>();
    collider->SetMesh(*baked);
    auto* renderer = piece->AddComponent<engine::MeshRenderer>();
    std::vector<std::shared_ptr<engine::Material>> die;
    // Entries that fail to load are skipped; if none is left, the skin's own materials are used so
    // that the piece is not without any.
    for (const auto& m : GameSetting::Instance().dieMaterial)
        if (auto loaded = m.Get()) die.push_back(loaded);
    if (die.empty()) die = skin->sharedMaterials();
    renderer->SetSharedMaterials(die);
    HitMeshFilter = filter;
    skin->SetRootBone(nullptr);
    skin->SetEnabled(false);
    return piece;
}

// Hides the part and hands back its shard root without setting it in motion; the caller decides
// whether it drops, explodes or is parented. Null means that the part was already off or has no
// shards.
BodyRoot* PropGiantsBody::ExplosionShatter() {
    if (b_Stump) return nullptr;
    b_Stump = true;
    if (co_Collider) co_Collider->SetEnabled(false);
    if (MeshRenderer) MeshRenderer->SetEnabled(false);
    return bodyRoot.Get();
}

// Releases the children's shards but returns this part's own root untouched, for HitBody to drop
// or HitBodyForce to explode.
BodyRoot* PropGiantsBody::CreatShatter(bool all, bool atParent) {
    if (all) {
        BodyRoot* leading = nullptr;
        for (const auto& ref : propGiantsBodies) {
            PropGiantsBody* child = ref.Get();
            // This part is skipped in its own list because ExplosionShatter works once per part:
            // taken here, the final call would return null.
            if (!child || child == this || child->b_Stump) continue;
            BodyRoot* root = child->ExplosionShatter();
            if (!root) continue;
            // The first child root found drops and leads the rest. With children A, B and C and
            // atParent set, A drops while B and C are hung on A and switched on; without atParent
            // all three drop separately.
            if (!leading) {
                leading = root;
                root->DoDrop();
            } else if (atParent) {
                root->transform()->SetParent(leading->transform(), true);
                root->gameObject()->SetActive(true);
            } else {
                root->DoDrop();
            }
        }
    }
    return ExplosionShatter();
}

void PropGiantsBody::PopupMeshGold(const std::shared_ptr<engine::Mesh>& mesh, engine::Transform& place,
                                   const engine::Object* owner) {
    if (!mesh) return;
    engine::GameObject* gold = EnemyFx::Effect(kGoldEffect, place.position(), nullptr, 5.0f);
    if (!gold) return;
    gold->transform()->SetRotation(place.rotation());
    gold->transform()->SetLocalScale(place.lossyScale());
    engine::ParticleSystem* ps = gold->GetComponentInChildren<engine::ParticleSystem>(true);
    if (ps) {
        // The baked mesh is the emitting shape, so the gold first appears in the outline of the
        // lost part, drifting slowly without gravity.
        ps->SetShape(engine::ParticleShape::Mesh);
        ps->SetShapeMesh(mesh);
        ps->SetStartSpeed(1.0f);
        ps->SetGravityModifier(0.0f);
    }
    if (auto* fly = gold->GetComponentInChildren<ParticleSystemFly>(true)) {
        fly->Play(EnemyHooks::GoldFlyTarget());
    }
    if (ps) {
        // The delayed step holds a Ref instead of the raw pointer, because the effect may be gone
        // when the half second is over.
        engine::Ref<engine::ParticleSystem> ref(ps);
        EnemyFx::After(0.5f, owner, [ref] {
            if (!ref) return;
            // New particles now start at speed 4 instead of 1, and gravity is switched on, so the
            // shape breaks up.
            ref->SetStartSpeed(4.0f);
            ref->SetGravityModifier(1.0f);
        });
    }
}

}  // namespace game
