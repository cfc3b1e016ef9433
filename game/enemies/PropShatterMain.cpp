/*
 * Swaps a whole prop for its set of shards and makes them fly. A shot, an explosion or a giant's
 * contact goes through Break, which lets only the first one pass, raises ED_OnHit, shows the set
 * and passes the collapse to the listed props; the shot and explosion handlers then push the
 * shards and reach for neighbours. CleanAllShatter shares the swap and the passing on, but pushes
 * the shards itself and raises no event. LoadState prepares the prop and its shards beforehand,
 * and Awake may replace the set with a pooled one before the first break.
 */
#include "game/enemies/PropShatterMain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/Template.h"
#include "engine/rig/RagdollHitBroadcaster.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropShatter.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(PropShatterMain);

void PropShatterMain::Fields(engine::FieldArchive& archive) {
    PropController::Fields(archive);
    archive.Field("b_LoseHp", b_LoseHp);
    archive.Field("b_PlayerHitLoseHp", b_PlayerHitLoseHp);
    archive.Field("f_Radius", f_Radius);
    archive.Field("f_ExplosionForce", f_ExplosionForce);
    archive.Field("b_BodyShatter", b_BodyShatter);
    archive.Field("b_Broken", b_Broken);
    archive.Field("b_MaxShatter", b_MaxShatter);
    archive.Field("go_Shatter", go_Shatter);
    archive.Field("tran_Shotpoint", tran_Shotpoint);
    archive.Field("propShatterMains", propShatterMains);
    archive.Field("changeMaterial", changeMaterial);
    archive.Field("Pos", Pos);
    archive.Field("Angles", Angles);
    archive.Field("Scale", Scale);
}

void PropShatterMain::LoadForce() {
    if (engine::Transform* force = transform()->FindDeep("force")) tran_Shotpoint = force;
}

void PropShatterMain::Cancel() {
    if (auto* c = GetComponent<engine::Collider>()) c->SetIsTrigger(true);
}

void PropShatterMain::LoadState() {
    PropController::LoadState();
    b_CanPenetrate = true;
    b_TimeScale = true;
    // The sweeps below search this layer alone, so a prop left on kWholePropLayer is not reached
    // through a neighbour's break.
    HitLayer = engine::PhysicsLayers::Mask(kPropLayer);
    // The whole-prop collider may stand on the layer the projectiles know whole props by.
    if (gameObject()->layer() != kWholePropLayer) gameObject()->SetLayer(kPropLayer);
    if (!GetComponent<engine::Collider>()) {
        auto* collider = gameObject()->AddComponent<engine::MeshCollider>();
        if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh())
            collider->SetMesh(*filter->sharedMesh());
    }
    gameObject()->SetActive(true);
    // The prop moves into a new object that takes over its name and pose, and is itself renamed.
    // The new name also marks the work as done, so a second run does not wrap it again.
    // DoImpactForce counts on this extra level when it looks for the body part.
    if (gameObject()->name() != "modelChange") {
        engine::Transform* self = transform();
        engine::GameObject* wrapper = gameObject()->world().CreateGameObject(gameObject()->name());
        wrapper->transform()->SetParent(self->parent(), false);
        wrapper->transform()->SetLocalPosition(self->localPosition());
        wrapper->transform()->SetLocalRotation(self->localRotation());
        wrapper->transform()->SetLocalScale(self->localScale());
        // The index must be read while the prop is still under its old parent; after the move it
        // would be its place inside the wrapper.
        wrapper->transform()->SetSiblingIndex(self->GetSiblingIndex());
        self->SetParent(wrapper->transform(), false);
        // The wrapper already carries the pose. Left on the prop as well it would count twice: a
        // local height of 2 would become 4.
        self->SetLocalPosition(glm::vec3(0.0f));
        self->SetLocalRotation(glm::quat(1, 0, 0, 0));
        self->SetLocalScale(glm::vec3(1.0f));
        gameObject()->SetName("modelChange");
    }
    if (b_MaxShatter || !go_Shatter) return;
    for (engine::Transform* child : go_Shatter->transform()->children()) {
        engine::GameObject* shard = child->gameObject();
        if (!shard->GetComponent<engine::MeshCollider>()) {
            auto* collider = shard->AddComponent<engine::MeshCollider>();
            if (auto* filter = shard->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh())
                collider->SetMesh(*filter->sharedMesh());
        }
        auto* body = shard->GetComponent<engine::Rigidbody>();
        if (!body) body = shard->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        shard->SetLayer(kPropLayer);
        auto* piece = shard->GetComponent<PropShatter>();
        if (!piece) piece = shard->AddComponent<PropShatter>();
        // This comes after the body and collider are in place, because it works out the mass and
        // may switch the shard off for lack of volume.
        piece->LoadState();
    }
}

void PropShatterMain::Awake() {
    if (!go_Shatter) return;
    const std::string path = std::string(kShatterFolder) + go_Shatter->name();
    // A set with no template of its name in the shatter folder stays as it was placed in the
    // scene.
    if (!engine::Resources::Get().Exists<engine::Template>(path)) return;
    PoolManager* pool = PoolManager::Instance();
    // The pooled set goes beside the prop, not under it, because ShowShards switches the prop off
    // and would hide a set below it.
    engine::GameObject* set = pool ? pool->CreatePool(path, PoolType::None, transform()->parent()) : nullptr;
    if (!set) return;
    set->SetName(go_Shatter->name());
    set->SetActive(false);
    go_Shatter = set;
    // The set has just been switched off, so the search has to include inactive objects.
    if (std::shared_ptr<engine::Material> m = changeMaterial.Get())
        for (auto* r : set->GetComponentsInChildren<engine::MeshRenderer>(true))
            r->SetSharedMaterial(m);
}

std::vector<PropShatter*> PropShatterMain::Shards() const {
    if (!go_Shatter) return {};
    std::vector<PropShatter*> out;
    // The set is inactive until the break, so inactive shards count too; those already being
    // destroyed are left out.
    for (PropShatter* s : go_Shatter->GetComponentsInChildren<PropShatter>(true))
        if (!s->IsDestroying()) out.push_back(s);
    return out;
}

bool PropShatterMain::OwnsShard(const PropShatter& shard) const {
    // Shards of another prop can lie within reach of a sweep or blast; this test leaves them to
    // their own prop.
    return go_Shatter && shard.transform()->IsChildOf(go_Shatter->transform());
}

bool PropShatterMain::Break(Cause cause, bool loseHp) {
    if (b_Broken) return false;
    // Set before the event and the swap, so a listener or neighbour that hits this prop again from
    // inside the break gets false.
    b_Broken = true;
    // The one silent case is a shot with loseHp false on a prop whose b_PlayerHitLoseHp is false
    // too.
    if (cause != Cause::Shot || loseHp || b_PlayerHitLoseHp) ED_OnHit.Invoke();
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    ShowShards();
    PassCollapseOn();
    return true;
}

void PropShatterMain::ShowShards() {
    gameObject()->SetActive(false);
    if (go_Shatter) go_Shatter->SetActive(true);
}

void PropShatterMain::PassCollapseOn() {
    // Props may list each other. This latch, shared by Break and CleanAllShatter, ends such a ring
    // after one round.
    if (m_collapsePassed) return;
    m_collapsePassed = true;
    if (propShatterMains.empty()) return;
    auto others = propShatterMains;
    // The delay makes a row fall in turn: if A lists B and B lists C, B goes 0.05 seconds after A
    // and C after 0.10. The callback holds its own copy of the list and skips props gone by then.
    EnemyFx::After(kChainDelay, this, [others] {
        for (const auto& ref : others)
            if (PropShatterMain* p = ref.Get()) p->CleanAllShatter();
    });
}

void PropShatterMain::BlowShards(const glm::vec3& from, float force, engine::ForceMode mode) {
    for (PropShatter* shard : Shards())
        if (!shard->b_Broken) shard->DoShatterExplosionFly(from, force, mode);
}

void PropShatterMain::Feedback(const glm::vec3& position) {
    EnemyFx::TapticLight();
    EnemyFx::Sound(str_SoundName);
    EnemyFx::Effect(str_EffectName, position, nullptr, 4.0f);
}

void PropShatterMain::DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool loseHp,
                                    bool) {
    if (!Break(Cause::Shot, loseHp)) return;
    if (b_BodyShatter) {
        // The direct parent is the wrapper made by LoadState, so the body part is looked for one
        // level higher.
        engine::Transform* parent = transform()->parent();
        engine::Transform* grand = parent ? parent->parent() : nullptr;
        // The blow to the part's muscle has a fixed strength: a force of length 3 or 300 gives the
        // same 4500 push along its direction.
        if (auto* part = grand ? grand->gameObject()->GetComponent<PropGiantsBody>() : nullptr)
            if (engine::GameObject* muscle = part->go_ForceBody.Get())
                if (auto* broadcaster = muscle->GetComponent<engine::RagdollHitBroadcaster>())
                    broadcaster->Hit(10.0f, EnemyFx::SafeNormalize(force) * 4500.0f, force);
        BlowShards(position, f_ExplosionForce, engine::ForceMode::Force);
    } else {
        // Break has to come first, since it switches the shards on and the sweep does not find
        // inactive colliders.
        std::vector<engine::RaycastHit> hits;
        const glm::vec3 dir = EnemyFx::SafeNormalize(force);
        // A zero force gives no direction to sweep. The prop is still replaced by its shards, but
        // none is pushed and no neighbour is reached.
        if (glm::length(dir) > 0) hits = engine::Physics::SphereCastAll(position, f_Radius, dir, 10.0f, HitLayer);
        for (const auto& hit : hits) {
            engine::Collider* c = hit.collider.Get();
            if (!c) continue;
            engine::GameObject* go = c->gameObject();
            if (auto* shard = go->GetComponent<PropShatter>()) {
                if (!shard->b_Broken && OwnsShard(*shard)) shard->DoShatterFly(force, hit.point);
            } else if (auto* other = go->GetComponent<PropShatterMain>()) {
                // The neighbour sweeps on from the same position with its own f_Radius. The
                // recursion ends because each prop sets b_Broken before it sweeps.
                if (other != this && !other->b_Broken) other->DoImpactForce(force, position, f_Damage, true, false);
            }
        }
    }
    Feedback(position);
}

void PropShatterMain::DoExplode(float force, const glm::vec3& position, float radius, engine::ForceMode mode) {
    if (!Break(Cause::Explosion, true)) return;
    if (b_BodyShatter) {
        BlowShards(position, f_ExplosionForce, engine::ForceMode::Force);
    } else {
        // Nested explosions and listeners run inside the loop, so a collider found now may be gone
        // when its turn comes.
        std::vector<engine::Ref<engine::Collider>> found;
        for (engine::Collider* c : engine::Physics::OverlapSphere(position, radius, HitLayer)) found.emplace_back(c);
        for (const auto& ref : found) {
            engine::Collider* c = ref.Get();
            if (!c) continue;
            engine::GameObject* go = c->gameObject();
            if (auto* shard = go->GetComponent<PropShatter>()) {
                // The shards get the force as a velocity change, whatever mode came in; mode is
                // only handed on to neighbours.
                if (!shard->b_Broken && OwnsShard(*shard))
                    shard->DoShatterExplosionFly(position, force, engine::ForceMode::VelocityChange);
            } else if (auto* other = go->GetComponent<PropShatterMain>()) {
                // The blast goes on from the neighbour it reached, with the same reach, so it runs
                // through a row of touching props; each breaks once, so the chain ends.
                if (other != this && !other->b_Broken)
                    other->DoExplode(force, other->transform()->position(), radius, mode);
            }
        }
    }
    Feedback(position);
}

void PropShatterMain::DoShatterFly() {
    // Contact gives neither push nor feedback: the shards appear in place, and the listed props
    // collapse after the delay.
    Break(Cause::Contact, true);
}

void PropShatterMain::CleanAllShatter() {
    ShowShards();
    PassCollapseOn();
    // Without a shot point the shards are blown from the prop's own position, which can still be
    // read though the prop is now inactive. BlowShards passes over shards already flying, so a
    // repeated call moves only those still at rest.
    const glm::vec3 from = tran_Shotpoint ? tran_Shotpoint->position() : transform()->position();
    BlowShards(from, f_ExplosionForce, engine::ForceMode::Force);
}

}  // namespace game
