/*
 * Owns the list of muscles and decides how strongly each follows the animation. FixedUpdate puts
 * the animated poses back, multiplies the weights of root, muscle, balance state and hits into a
 * pin and a muscle strength, and drives each enabled muscle with them. Update puts the poses back
 * again, and LateUpdate captures the new ones and blends the bodies' poses over them. The list
 * holds references that may go null, and it is kept sorted by depth, with m_orderDirty asking for
 * a new sort at the next fixed step.
 */
#include "engine/rig/RagdollRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollMuscle.h"

namespace engine {

namespace {
int DepthOf(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        ++depth;
    return depth;
}
}  // namespace

void RagdollRoot::SetPinWeight(float weight) {
    m_pinWeight = std::clamp(weight, 0.0f, 1.0f);
}

void RagdollRoot::SetMuscleWeight(float weight) {
    m_muscleWeight = std::clamp(weight, 0.0f, 1.0f);
}

void RagdollRoot::SetLyingMuscleWeight(float weight) {
    m_lyingMuscleWeight = std::clamp(weight, 0.0f, 1.0f);
}

// A dead ragdoll's fixed step returns before it computes strengths, so they are zeroed here.
void RagdollRoot::SetState(RagdollState state) {
    m_state = state;
    if (state != RagdollState::Dead) return;
    for (RagdollMuscle* m : muscles()) {
        m->SetUnpin(0.0f);
        m->m_currentPin = 0.0f;
        m->m_currentMuscle = 0.0f;
    }
}

// Root and muscle both call this when enabled, in either order, so a muscle already listed is left
// alone.
void RagdollRoot::Register(RagdollMuscle& muscle) {
    std::erase_if(m_muscles, [](const Ref<RagdollMuscle>& m) { return !m; });
    for (const auto& m : m_muscles)
        if (m.Get() == &muscle) return;
    m_muscles.emplace_back(&muscle);
    m_orderDirty = true;
}

void RagdollRoot::Unregister(RagdollMuscle& muscle) {
    std::erase_if(m_muscles, [&](const Ref<RagdollMuscle>& m) { return !m || m.Get() == &muscle; });
}

void RagdollRoot::OnEnable() {
    // Muscles that were enabled before the root.
    for (RagdollMuscle* m : GetComponentsInChildren<RagdollMuscle>())
        if (!m->m_severed && m->GetComponentInParent<RagdollRoot>() == this) {
            m->m_root = Ref<RagdollRoot>(this);
            Register(*m);
        }
}

RagdollBalance* RagdollRoot::balance() const {
    return m_balance.Get();
}

RagdollMuscle* RagdollRoot::GetMuscle(std::string_view name) const {
    for (const auto& m : m_muscles)
        if (RagdollMuscle* muscle = m.Get(); muscle && muscle->gameObject()->name() == name) return muscle;
    return nullptr;
}

// Returns a separate list without null entries, so callers can remove muscles while they walk it.
std::vector<RagdollMuscle*> RagdollRoot::muscles() const {
    std::vector<RagdollMuscle*> out;
    for (const auto& m : m_muscles)
        if (RagdollMuscle* muscle = m.Get()) out.push_back(muscle);
    return out;
}

// Climbs from a and, at each ancestor, looks for it above b, so the first match is the nearest
// common one. Two arms jointed to one chest are 1 + 1 = 2 apart, and a muscle is 0 from itself.
// Muscles with no common ancestor give -1.
int RagdollRoot::HierarchyDistance(const RagdollMuscle& a, const RagdollMuscle& b) const {
    int up = 0;
    for (const RagdollMuscle* x = &a; x; x = x->m_parent.Get(), ++up) {
        int down = 0;
        for (const RagdollMuscle* y = &b; y; y = y->m_parent.Get(), ++down)
            if (x == y) return up + down;
        if (up > 256) break;  // a cycle cannot be authored, but never loop on one
    }
    return -1;
}

void RagdollRoot::RemoveMuscle(RagdollMuscle& muscle) {
    if (muscle.m_severed) return;
    std::vector<RagdollMuscle*> cut;
    for (RagdollMuscle* m : muscles()) {
        // The walk below follows parent links, so they must be resolved before a branch can be
        // told apart.
        if (!m->m_parentFound) m->FindParentMuscle();
        for (const RagdollMuscle* x = m; x; x = x->m_parent.Get())
            if (x == &muscle) {
                cut.push_back(m);
                break;
            }
    }
    // The muscle may not be in the list, yet it still has to be cut.
    if (std::find(cut.begin(), cut.end(), &muscle) == cut.end()) cut.push_back(&muscle);

    // The joint to the parent muscle goes now (its constraint leaves the simulation at once).
    if (RagdollMuscle* parent = muscle.m_parent.Get()) {
        Rigidbody* parentBody = parent->body();
        // Only joints to the parent's body go; if the parent has no body, all joints on this
        // object do.
        for (Joint* j : muscle.gameObject()->GetComponents<Joint>())
            if (!parentBody || j->connectedBody() == parentBody) {
                j->SetEnabled(false);
                gameObject()->world().Destroy(j);
            }
    }
    for (RagdollMuscle* m : cut) {
        // The root will no longer restore this target, so a written-back pose has to be undone
        // now.
        m->RestoreAnimated();
        m->m_severed = true;
        m->m_root = Ref<RagdollRoot>();
        m->m_currentPin = 0.0f;
        m->m_currentMuscle = 0.0f;
        m->m_currentMapping = 0.0f;
        m->SetUnpin(0.0f);
        // A sleeping body would hang in place after losing its support.
        if (Rigidbody* b = m->body()) b->WakeUp();
        Unregister(*m);
    }
    // Only the cut itself loses its parent link; the muscles below keep theirs.
    muscle.m_parent = Ref<RagdollMuscle>();
}

float RagdollRoot::HitStrength(const RagdollMuscle& muscle) const {
    const RagdollBalance* b = m_balance.Get();
    if (!b) return 1.0f;
    // At a resistance of 20, an unpin of 5 leaves 0.75, and 20 or more leaves 0.
    return std::clamp(1.0f - muscle.unpin() / b->hitResistance(), 0.0f, 1.0f);
}

void RagdollRoot::RestoreTargets() {
    for (const auto& ref : m_muscles)
        if (RagdollMuscle* m = ref.Get()) m->RestoreAnimated();
}

void RagdollRoot::FixedUpdate() {
    if (m_orderDirty) {
        // Null references must go first, because the loop and the sort below use each entry
        // unchecked.
        std::erase_if(m_muscles, [](const Ref<RagdollMuscle>& m) { return !m; });
        for (const auto& ref : m_muscles) {
            RagdollMuscle* m = ref.Get();
            m->m_depth = DepthOf(m->target() ? m->target() : m->transform());
            if (!m->m_parentFound) m->FindParentMuscle();
        }
        // Parents come before children because WriteBack sets world poses: a parent written after
        // its child would carry the child away from its place.
        std::stable_sort(m_muscles.begin(), m_muscles.end(),
                         [](const auto& x, const auto& y) { return x.Get()->m_depth < y.Get()->m_depth; });
        m_orderDirty = false;
    }
    // Goals are read from the targets, so last frame's blend must be off them, or the bodies would
    // chase their own pose. It runs before the dead check, so dead ragdolls are restored too.
    RestoreTargets();
    if (isDead()) return;
    const float dt = Time::Get().deltaTime();
    if (!(dt > 0.0f)) return;
    RagdollBalance* b = m_balance.Get();
    const float allowed = b ? b->pinFactor() : 1.0f;
    for (const auto& ref : m_muscles) {
        RagdollMuscle* m = ref.Get();
        if (!m || !m->isActiveAndEnabled()) continue;
        const float strength = HitStrength(*m);
        const float pin = m_pinWeight * m->pinWeight() * allowed * strength;
        // The lying weight is a floor for the state's share: at 0.2, a body with 0.1 allowed still
        // gets 0.2, and one with 0.6 gets 0.6. The pin has no such floor.
        const float muscle =
            m_muscleWeight * m->muscleWeight() * std::max(allowed, m_lyingMuscleWeight) * strength;
        m->m_currentPin = pin;
        m->m_currentMuscle = muscle;
        if (pin > 0.0f || muscle > 0.0f) m->Drive(pin, muscle, dt);
    }
}

// A bone that the animation leaves alone would otherwise start from the blended pose and drift
// further each frame.
void RagdollRoot::Update() {
    RestoreTargets();
}

void RagdollRoot::LateUpdate() {
    // The animated pose of every target first: writing a parent back moves its children's world pose.
    for (const auto& ref : m_muscles)
        if (RagdollMuscle* m = ref.Get(); m && m->isActiveAndEnabled()) m->CaptureAnimated();
    RagdollBalance* b = m_balance.Get();
    const float allowed = b ? b->pinFactor() : 1.0f;
    for (const auto& ref : m_muscles) {
        RagdollMuscle* m = ref.Get();
        if (!m || !m->isActiveAndEnabled()) continue;
        // Computed afresh, as the state or a hit may have changed since the last fixed step. A pin
        // of 0.75 maps a quarter of the body's pose, and a dead ragdoll maps all of it.
        const float pin = isDead() ? 0.0f : m_pinWeight * m->pinWeight() * allowed * HitStrength(*m);
        m->WriteBack(std::clamp(1.0f - pin, 0.0f, 1.0f));
    }
}

void RagdollRoot::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("state", m_state);
    archive.Field("pinWeight", m_pinWeight);
    archive.Field("muscleWeight", m_muscleWeight);
    archive.Field("lyingMuscleWeight", m_lyingMuscleWeight);
}

COLOSSUS_COMPONENT(RagdollRoot);

}  // namespace engine
