/*
 * Lets the level command and query enemies and small humans through plain engine::Component
 * references, without depending on their classes. The methods cast the component to the type they
 * need, then forward the call or read a field. A component of another type is not an error:
 * commands do nothing, pointer queries return null, and the remaining queries give a fixed
 * fallback. The methods keep no state of their own; it all lives in the characters.
 */
#include "game/enemies/EnemyLevelCast.h"

#include "engine/core/GameObject.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/CharacterKingKong.h"
#include "game/enemies/CharacterSiren.h"
#include "game/enemies/SmallHumanController.h"

namespace game {

namespace {

// Casting a pointer rather than the reference gives null on a mismatch, where a reference cast
// would throw std::bad_cast. Callers must therefore test the result.
CharacterController* Enemy(engine::Component& c) {
    return dynamic_cast<CharacterController*>(&c);
}
const CharacterController* Enemy(const engine::Component& c) {
    return dynamic_cast<const CharacterController*>(&c);
}
SmallHumanController* Human(engine::Component& c) {
    return dynamic_cast<SmallHumanController*>(&c);
}
const SmallHumanController* Human(const engine::Component& c) {
    return dynamic_cast<const SmallHumanController*>(&c);
}

}  // namespace

// The first matching cast wins, so a class derived from one of these reports its base's kind
// unless it is tested earlier. Small humans and other components give None.
LevelCast::Kind EnemyLevelCast::EnemyKind(const engine::Component& c) const {
    if (dynamic_cast<const CharacterGiants*>(&c)) return Kind::Giant;
    if (dynamic_cast<const CharacterFly*>(&c)) return Kind::Fly;
    if (dynamic_cast<const CharacterKingKong*>(&c)) return Kind::KingKong;
    if (dynamic_cast<const CharacterSiren*>(&c)) return Kind::Siren;
    return Kind::None;
}

bool EnemyLevelCast::IsSmallHuman(const engine::Component& c) const { return Human(c) != nullptr; }

void EnemyLevelCast::StartMove(engine::Component& enemy) {
    if (auto* e = Enemy(enemy)) e->StartMove();
}

void EnemyLevelCast::SetStart(engine::Component& enemy, bool on) {
    if (auto* e = Enemy(enemy)) e->b_Start = on;
}

bool EnemyLevelCast::IsDie(const engine::Component& enemy) const {
    const auto* e = Enemy(enemy);
    // A component that is no enemy counts as dead, so a caller waiting for deaths is not held up
    // by it.
    return !e || e->b_IsDie;
}

void EnemyLevelCast::SetMove(engine::Component& enemy, bool on) {
    // b_Move is reached through three separate types. The SignPointWalker cast covers both the ape
    // and the sea creature, so a new walker of that family needs no line here.
    if (auto* g = dynamic_cast<CharacterGiants*>(&enemy)) g->b_Move = on;
    if (auto* f = dynamic_cast<CharacterFly*>(&enemy)) f->b_Move = on;
    if (auto* w = dynamic_cast<SignPointWalker*>(&enemy)) w->b_Move = on;
}

engine::Animator* EnemyLevelCast::EnemyAnimator(engine::Component& enemy) {
    auto* e = Enemy(enemy);
    return e ? e->an_CharacterAn.Get() : nullptr;
}

void EnemyLevelCast::DoAttack(engine::Component& enemy, engine::Transform* target) {
    // Only giants take an ordered attack; for other enemies the call does nothing.
    if (auto* g = dynamic_cast<CharacterGiants*>(&enemy)) g->DoAttack(target);
}

void EnemyLevelCast::DoDie(engine::Component& enemy, const glm::vec3& at) {
    if (auto* e = Enemy(enemy)) e->DoDie(at);
}

void EnemyLevelCast::AddOnDie(engine::Component& enemy, const void* owner, std::function<void()> callback) {
    if (auto* e = Enemy(enemy)) e->ED_OnDie.Add(engine::DelegateKey(owner), std::move(callback));
}

void EnemyLevelCast::AddActionComplete(engine::Component& enemy, const void* owner, std::function<void()> callback) {
    // The event passes the character, but the level's callback takes no arguments, so the wrapper
    // drops it. The callback must not be empty, since calling an empty std::function throws.
    if (auto* e = Enemy(enemy))
        e->ED_ActionComplete.Add(engine::DelegateKey(owner),
                                 [fn = std::move(callback)](CharacterController*) { fn(); });
}

void EnemyLevelCast::LookSmallHuman(engine::Component& human) {
    if (auto* h = Human(human)) h->LookSmallHuman();
}

void EnemyLevelCast::LookGiants(engine::Component& human) {
    if (auto* h = Human(human)) h->LookGiants();
}

void EnemyLevelCast::EndMovieView(engine::Component& human) {
    if (auto* h = Human(human)) h->EndMovieView();
}

void EnemyLevelCast::ReadyComplete(engine::Component&) {}

void EnemyLevelCast::HumanDoDie(engine::Component& human) {
    if (auto* h = Human(human)) h->DoDie();
}

bool EnemyLevelCast::HumanCanDie(const engine::Component& human) const {
    const auto* h = Human(human);
    // The fallbacks agree: a component that is no small human cannot die here and is reported as
    // already dead by HumanIsDie.
    return h && h->b_CanDie;
}

bool EnemyLevelCast::HumanIsDie(const engine::Component& human) const {
    const auto* h = Human(human);
    return !h || h->b_die;
}

engine::Animator* EnemyLevelCast::HumanAnimator(engine::Component& human) {
    auto* h = Human(human);
    return h ? h->an_SmallHuman.Get() : nullptr;
}

engine::PathCart* EnemyLevelCast::HumanCart(engine::Component& human) {
    auto* h = Human(human);
    return h ? h->dollyCart.Get() : nullptr;
}

float EnemyLevelCast::HumanMaxSpeed(const engine::Component& human) const {
    const auto* h = Human(human);
    // The fallback is 1 rather than 0, so a speed scaled by this value stays unchanged instead of
    // stopping.
    return h ? h->f_MaxSpeed : 1.0f;
}

}  // namespace game
