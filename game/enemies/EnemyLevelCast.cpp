#include "game/enemies/EnemyLevelCast.h"

#include "engine/core/GameObject.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/CharacterKingKong.h"
#include "game/enemies/CharacterSiren.h"
#include "game/enemies/SmallHumanController.h"
#include "game/level/LevelCast.h"

namespace game {

namespace {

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

void EnemyLevelCast::Install() {
    LevelCast::Operations ops;
    ops.EnemyKind = [](const engine::Component& c) {
        if (dynamic_cast<const CharacterGiants*>(&c)) return LevelCast::Kind::Giant;
        if (dynamic_cast<const CharacterFly*>(&c)) return LevelCast::Kind::Fly;
        if (dynamic_cast<const CharacterKingKong*>(&c)) return LevelCast::Kind::KingKong;
        if (dynamic_cast<const CharacterSiren*>(&c)) return LevelCast::Kind::Siren;
        return LevelCast::Kind::None;
    };
    ops.IsSmallHuman = [](const engine::Component& c) { return Human(c) != nullptr; };

    ops.StartMove = [](engine::Component& c) {
        if (auto* e = Enemy(c)) e->StartMove();
    };
    ops.SetStart = [](engine::Component& c, bool on) {
        if (auto* e = Enemy(c)) e->b_Start = on;
    };
    ops.IsDie = [](const engine::Component& c) {
        const auto* e = Enemy(c);
        return !e || e->b_IsDie;
    };
    ops.SetMove = [](engine::Component& c, bool on) {
        if (auto* g = dynamic_cast<CharacterGiants*>(&c)) g->b_Move = on;
        if (auto* f = dynamic_cast<CharacterFly*>(&c)) f->b_Move = on;
        if (auto* w = dynamic_cast<SignPointWalker*>(&c)) w->b_Move = on;
    };
    ops.EnemyAnimator = [](engine::Component& c) -> engine::Animator* {
        auto* e = Enemy(c);
        return e ? e->an_CharacterAn.Get() : nullptr;
    };
    ops.DoAttack = [](engine::Component& c, engine::Transform* at) {
        if (auto* g = dynamic_cast<CharacterGiants*>(&c)) g->DoAttack(at);
    };
    ops.DoDie = [](engine::Component& c, const glm::vec3& at) {
        if (auto* e = Enemy(c)) e->DoDie(at);
    };
    ops.AddOnDie = [](engine::Component& c, const void* owner, std::function<void()> fn) {
        if (auto* e = Enemy(c)) e->ED_OnDie.Add(engine::DelegateKey(owner), std::move(fn));
    };
    ops.AddActionComplete = [](engine::Component& c, const void* owner, std::function<void()> fn) {
        if (auto* e = Enemy(c))
            e->ED_ActionComplete.Add(engine::DelegateKey(owner), [fn = std::move(fn)](CharacterController*) { fn(); });
    };

    ops.LookSmallHuman = [](engine::Component& c) {
        if (auto* h = Human(c)) h->LookSmallHuman();
    };
    ops.LookGiants = [](engine::Component& c) {
        if (auto* h = Human(c)) h->LookGiants();
    };
    ops.EndMovieView = [](engine::Component& c) {
        if (auto* h = Human(c)) h->EndMovieView();
    };
    ops.HumanDoDie = [](engine::Component& c) {
        if (auto* h = Human(c)) h->DoDie();
    };
    ops.HumanCanDie = [](const engine::Component& c) {
        const auto* h = Human(c);
        return h && h->b_CanDie;
    };
    ops.HumanIsDie = [](const engine::Component& c) {
        const auto* h = Human(c);
        return !h || h->b_die;
    };
    ops.HumanAnimator = [](engine::Component& c) -> engine::Animator* {
        auto* h = Human(c);
        return h ? h->an_SmallHuman.Get() : nullptr;
    };
    ops.HumanCart = [](engine::Component& c) -> engine::PathCart* {
        auto* h = Human(c);
        return h ? h->dollyCart.Get() : nullptr;
    };
    ops.HumanMaxSpeed = [](const engine::Component& c) {
        const auto* h = Human(c);
        return h ? h->f_MaxSpeed : 1.0f;
    };
    LevelCast::Install(std::move(ops));
}

}  // namespace game
