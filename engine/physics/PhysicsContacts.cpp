/*
 * Decides which pairs of Bullet objects may collide and turns Bullet's manifolds into enter events
 * for components. The broadphase filter asks ShouldCollide and KeptApartAsPacked; GatherContacts
 * reads the manifolds, compares them with the pairs left in m_touching by the previous gather and
 * queues new ones in m_pending, which DeliverContacts empties. Pairs exempted as packed live in
 * m_packed, and m_packedCount holds the number per body, so the two must change together.
 */
#include "engine/physics/PhysicsWorld.h"

// Contacts: pair filtering, gathering the contacts of a step and delivering them.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

// A body used directly has one member, so the child index is ignored. Otherwise the index picks
// from members, which relies on that list staying in compound child order. An index outside it,
// such as -1, gives null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kStandaloneObject)
        return static_cast<const PhysicsColliderState*>(object->getUserPointer())->collider;
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const PhysicsBodyState*>(object->getUserPointer());
    if (body->members.empty()) return nullptr;
    if (body->direct) return body->members[0]->collider;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->members.size())
        return body->members[static_cast<std::size_t>(childIndex)]->collider;
    return nullptr;
}

bool PhysicsWorld::ShouldCollide(const btCollisionObject& a, const btCollisionObject& b) const {
    const ObjectInfo x = InfoOf(a);
    const ObjectInfo y = InfoOf(b);
    // Parts of one body, such as its simulated shape and a trigger that follows it, are kept
    // apart.
    if (x.owner && x.owner == y.owner) return false;
    if (!m_layers.AnyCollide(x.layers, y.layers)) return false;
    // A trigger pair needs a body on either side, kinematic or not, while a solid pair needs a
    // dynamic one. So a kinematic body can enter a static trigger but makes no contact with a
    // static wall.
    if (x.trigger || y.trigger) return x.hasBody || y.hasBody;
    return x.dynamic || y.dynamic;
}

// Besides answering the filter, this records a newly found pair, and a recorded pair stays exempt
// until ReleaseSeparatedPairs or ForgetPackedPairs removes it. Both bodies must have been placed
// under the same object, and at least one must have been released.
bool PhysicsWorld::KeptApartAsPacked(const btCollisionObject& a, const btCollisionObject& b) const {
    if (a.getUserIndex() != kBodyObject || b.getUserIndex() != kBodyObject) return false;
    const auto* x = static_cast<const PhysicsBodyState*>(a.getUserPointer());
    const auto* y = static_cast<const PhysicsBodyState*>(b.getUserPointer());
    constexpr std::uint64_t never = PhysicsBodyState::kNeverReleased;
    if (!x || !y || x == y || x->placedUnder == 0 || x->placedUnder != y->placedUnder ||
        (x->releasedAtStep == never && y->releasedAtStep == never))
        return false;
    const auto ax = reinterpret_cast<std::uintptr_t>(x), ay = reinterpret_cast<std::uintptr_t>(y);
    // The lower address goes first, so both argument orders give the same key.
    const PairKey key{std::min(ax, ay), std::max(ax, ay)};
    if (m_packed.count(key)) return true;
    // Only a pair that overlaps when one of them is let go starts packed; one that meets later collides.
    const std::uint64_t letGo = x->releasedAtStep == never   ? y->releasedAtStep
                                : y->releasedAtStep == never ? x->releasedAtStep
                                                             : std::max(x->releasedAtStep, y->releasedAtStep);
    // With releases at steps 10 and 14, letGo is 14: the pair can still be recorded at step count
    // 15 and collides from 16 on.
    if (m_stepCount > letGo + 1) return false;
    const auto large = [](const btCollisionObject& o) {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        const btVector3 extent = hi - lo;
        return extent[extent.maxAxis()] >= kLargePiece;
    };
    // One piece whose world box has a side of at least kLargePiece is enough to make the pair
    // collide.
    if (large(a) || large(b)) return false;
    m_packed.insert(key);
    ++m_packedCount[x];
    ++m_packedCount[y];
    return true;
}

int PhysicsWorld::manifoldCount() const {
    return m_dispatcher->getNumManifolds();
}

// Ends the exemption of pairs whose broadphase boxes no longer overlap. A body without a
// broadphase proxy counts as separated.
void PhysicsWorld::ReleaseSeparatedPairs() {
    if (m_packed.empty()) return;
    for (auto it = m_packed.begin(); it != m_packed.end();) {
        const auto* x = reinterpret_cast<const PhysicsBodyState*>(it->a);
        const auto* y = reinterpret_cast<const PhysicsBodyState*>(it->b);
        const btBroadphaseProxy* px = x->rb->getBroadphaseHandle();
        const btBroadphaseProxy* py = y->rb->getBroadphaseHandle();
        if (px && py && TestAabbAgainstAabb2(px->m_aabbMin, px->m_aabbMax, py->m_aabbMin, py->m_aabbMax)) {
            ++it;
            continue;
        }
        // Counts that reach zero are erased, so an entry means that the body still has a packed
        // pair; ForgetPackedPairs relies on this to return early.
        for (const PhysicsBodyState* s : {x, y})
            if (--m_packedCount[s] <= 0) m_packedCount.erase(s);
        it = m_packed.erase(it);
    }
}

// The keys are raw addresses that ReleaseSeparatedPairs casts back and dereferences, so this has
// to run before the body state is destroyed.
void PhysicsWorld::ForgetPackedPairs(const PhysicsBodyState& s) {
    auto count = m_packedCount.find(&s);
    if (count == m_packedCount.end()) return;
    m_packedCount.erase(count);
    const auto self = reinterpret_cast<std::uintptr_t>(&s);
    for (auto it = m_packed.begin(); it != m_packed.end();) {
        if (it->a != self && it->b != self) {
            ++it;
            continue;
        }
        const auto* other = reinterpret_cast<const PhysicsBodyState*>(it->a == self ? it->b : it->a);
        if (auto c = m_packedCount.find(other); c != m_packedCount.end() && --c->second <= 0) m_packedCount.erase(c);
        it = m_packed.erase(it);
    }
}

// One manifold can hold points of several collider pairs when a body has several members, so
// contacts are collected by collider pair, not by manifold.
void PhysicsWorld::GatherContacts() {
    struct Pair {
        PendingContact contact;
        bool touching = false;
    };
    // Only a pair that was not touching after the last step can raise an enter event, so only such
    // pairs gather their contact points; pairs that go on touching are just kept in the set.
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs;
    // After the swap at the end of the previous gather this holds an outdated set, hence the
    // clear.
    m_touchingScratch.clear();
    std::unordered_set<PairKey, PairKeyHash>& touching = m_touchingScratch;
    const int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // The lower instance id becomes `first`. If Bullet's body 0 has id 9 and body 1 id 4,
            // the key is (4, 9) and swap is true, so the velocities trade places and the normal is
            // flipped.
            const bool swap = ca->InstanceId() > cb->InstanceId();
            const PairKey key = swap ? PairKey{cb->InstanceId(), ca->InstanceId()}
                                     : PairKey{ca->InstanceId(), cb->InstanceId()};
            // A known pair stays touching while any point remains, without the distance test a new
            // pair must pass. A resting contact that wavers around the limit therefore does not
            // enter again and again.
            if (m_touching.count(key)) {
                touching.insert(key);
                continue;
            }
            Pair& pair = pairs[key];
            Collider* first = swap ? cb : ca;
            Collider* second = swap ? ca : cb;
            if (!pair.contact.a.WasBound()) {
                pair.contact.a = Ref<Collider>(first);
                pair.contact.b = Ref<Collider>(second);
                pair.contact.trigger = trigger;
                // Takes the velocity saved in the body state, because the solver may already have
                // changed the live one. Objects without a simulated body count as at rest.
                const auto velocityOf = [](const btCollisionObject* o) {
                    return o->getUserIndex() == kBodyObject
                               ? static_cast<const PhysicsBodyState*>(o->getUserPointer())->preStepVelocity
                               : glm::vec3(0.0f);
                };
                pair.contact.velocityA = velocityOf(swap ? ob : oa);
                pair.contact.velocityB = velocityOf(swap ? oa : ob);
            }
            const float distance = pt.getDistance();
            // One close point is enough: 0.005 apart touches for a solid pair, but a trigger pair
            // needs 0 or less. A pair that never qualifies is left out of the set, so the next
            // gather tests it afresh.
            if (distance <= (trigger ? 0.0f : kContactOffset)) pair.touching = true;
            if (trigger) continue;
            // The normal points from b towards a; seen from `first` it must point towards `first`.
            const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            ContactPoint cp;
            cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.separation = distance;
            cp.thisCollider = pair.contact.a;
            cp.otherCollider = pair.contact.b;
            pair.contact.points.push_back(cp);
            pair.contact.impulseOnA += normal * pt.getAppliedImpulse();
        }
    }
    // Enter events go out in the order of their pairs' ids, not of the hash table's buckets.
    std::vector<std::pair<PairKey, Pair*>> entered;
    // The pointers stay valid because the map is not changed after this.
    for (auto& [key, pair] : pairs)
        if (pair.touching) entered.emplace_back(key, &pair);
    std::sort(entered.begin(), entered.end(), [](const auto& x, const auto& y) {
        return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b;
    });
    for (auto& [key, pair] : entered) {
        touching.insert(key);
        m_pending.push_back(std::move(pair->contact));
    }
    // Pairs without points drop out here, so they can raise a new enter event later.
    m_touching.swap(touching);
}

void PhysicsWorld::DeliverContacts() {
    if (m_pending.empty()) return;
    std::vector<PendingContact> pending;
    // Contacts queued while callbacks run land in the emptied member and wait for the next call,
    // so the loop below never sees its list change.
    pending.swap(m_pending);

    // Targets are collected as refs before the first call, since a callback may add or remove
    // components. The body's object is added only when it differs from the collider's own, so
    // nothing is called twice.
    const auto deliver = [](Collider& self, const std::function<void(Component&)>& call) {
        std::vector<Ref<Component>> targets;
        GameObject* own = self.gameObject();
        for (const auto& c : own->components())
            targets.emplace_back(c.get());
        if (Rigidbody* body = self.attachedRigidbody(); body && body->gameObject() != own)
            for (const auto& c : body->gameObject()->components())
                targets.emplace_back(c.get());
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            // Checked right before each call, because an earlier callback may have destroyed or
            // deactivated this target.
            if (!c || c->IsDestroying() || !c->gameObject()->activeInHierarchy()) continue;
            call(*c);
        }
    };

    for (PendingContact& e : pending) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b || a->IsDestroying() || b->IsDestroying()) continue;
        if (e.trigger) {
            deliver(*a, [&](Component& c) {
                if (Collider* other = e.b.Get()) c.OnTriggerEnter(*other);
            });
            // The first side's callbacks may have destroyed either collider, so both are looked up
            // again.
            if (Collider* again = e.b.Get(); again && e.a) {
                deliver(*again, [&](Component& c) {
                    if (Collider* other = e.a.Get()) c.OnTriggerEnter(*other);
                });
            }
            continue;
        }
        // Both views are built before any callback runs, so the second side gets data the first
        // cannot alter. If A moves at (3, 0, 0) and B rests, A is told (-3, 0, 0) and B (3, 0, 0).
        Collision forA;
        forA.collider = e.b;
        forA.rigidbody = Ref<Rigidbody>(b->attachedRigidbody());
        forA.contacts = e.points;
        forA.impulse = e.impulseOnA;
        forA.relativeVelocity = e.velocityB - e.velocityA;
        Collision forB;
        forB.collider = e.a;
        forB.rigidbody = Ref<Rigidbody>(a->attachedRigidbody());
        forB.impulse = -e.impulseOnA;
        forB.relativeVelocity = e.velocityA - e.velocityB;
        forB.contacts.reserve(e.points.size());
        for (const ContactPoint& p : e.points) {
            ContactPoint q = p;
            q.normal = -p.normal;
            std::swap(q.thisCollider, q.otherCollider);
            forB.contacts.push_back(q);
        }
        deliver(*a, [&](Component& c) {
            if (e.b) c.OnCollisionEnter(forA);
        });
        if (Collider* again = e.b.Get(); again && e.a)
            deliver(*again, [&](Component& c) {
                if (e.a) c.OnCollisionEnter(forB);
            });
    }
}

}  // namespace engine
