// The level's operations over the game's own characters: the character base and its kinds, and the
// small humans.
#include "engine/anim/Animator.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/PropShatterMain.h"
#include "game/enemies/SmallHumanController.h"
#include "game/level/LevelCast.h"
#include "game/player/BulletGrenade.h"
#include "game/player/BulletLaser.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace game {

namespace {

// The level holds its characters as plain components, so each operation casts when it is called. A
// component of another class gives null, and the operation then does nothing or returns its
// fallback.
CharacterController* AsCharacter(engine::Component& c) { return dynamic_cast<CharacterController*>(&c); }
SmallHumanController* AsHuman(engine::Component& c) { return dynamic_cast<SmallHumanController*>(&c); }
const SmallHumanController* AsHuman(const engine::Component& c) {
    return dynamic_cast<const SmallHumanController*>(&c);
}

}  // namespace

// Builds a new table on each call. ReadyComplete gets no function here, so a caller has to test an
// operation before calling it, as MapController does.
LevelCast::Operations LevelCast::Defaults() {
    Operations ops;
    // The giant is the one enemy kind built so far; flyers, apes and sirens join here with their classes.
    ops.EnemyKind = [](const engine::Component& c) {
        // A component that is not a CharacterGiants gives None, and that includes a plain
        // CharacterController.
        if (dynamic_cast<const CharacterGiants*>(&c)) return Kind::Giant;
        return Kind::None;
    };
    ops.IsSmallHuman = [](const engine::Component& c) { return AsHuman(c) != nullptr; };
    ops.StartMove = [](engine::Component& c) {
        if (auto* ch = AsCharacter(c)) ch->StartMove();
    };
    ops.SetStart = [](engine::Component& c, bool v) {
        if (auto* ch = AsCharacter(c)) ch->b_Start = v;
    };
    // A component that is no character counts as not dead, so MapController::GetLiveCharacter
    // would keep it.
    ops.IsDie = [](const engine::Component& c) {
        const auto* ch = dynamic_cast<const CharacterController*>(&c);
        return ch && ch->b_IsDie;
    };
    // b_Move is reached through CharacterGiants, so this cast is narrower than the one in SetStart
    // and other characters are left as they are.
    ops.SetMove = [](engine::Component& c, bool v) {
        if (auto* g = dynamic_cast<CharacterGiants*>(&c)) g->b_Move = v;
    };
    // Null means either no character or no animator set. Bullet time skips such an enemy
    // altogether, SetMove included.
    ops.EnemyAnimator = [](engine::Component& c) -> engine::Animator* {
        auto* ch = AsCharacter(c);
        return ch ? ch->an_CharacterAn.Get() : nullptr;
    };
    ops.DoAttack = [](engine::Component& c, engine::Transform* t) {
        if (auto* g = dynamic_cast<CharacterGiants*>(&c)) g->DoAttack(t);
    };
    ops.DoDie = [](engine::Component& c, const glm::vec3& at) {
        if (auto* ch = AsCharacter(c)) ch->DoDie(at);
    };
    ops.AddOnDie = [](engine::Component& c, const void* owner, std::function<void()> f) {
        if (auto* ch = AsCharacter(c)) ch->ED_OnDie.Add(owner, std::move(f));
    };
    // ED_ActionComplete hands over the character, but the level's callback takes no argument. The
    // wrapper drops it and owns f, which must outlive this call.
    ops.AddActionComplete = [](engine::Component& c, const void* owner, std::function<void()> f) {
        if (auto* ch = AsCharacter(c))
            ch->ED_ActionComplete.Add(owner, [f = std::move(f)](CharacterController*) { f(); });
    };
    ops.LookSmallHuman = [](engine::Component& c) {
        if (auto* h = AsHuman(c)) h->LookSmallHuman();
    };
    ops.LookGiants = [](engine::Component& c) {
        if (auto* h = AsHuman(c)) h->LookGiants();
    };
    ops.EndMovieView = [](engine::Component& c) {
        if (auto* h = AsHuman(c)) h->EndMovieView();
    };
    ops.HumanDoDie = [](engine::Component& c) {
        if (auto* h = AsHuman(c)) h->DoDie();
    };
    // False for a component that is no small human, so GetLiveSmallHuman passes over it.
    ops.HumanCanDie = [](const engine::Component& c) {
        const auto* h = AsHuman(c);
        return h && h->b_CanDie;
    };
    ops.HumanIsDie = [](const engine::Component& c) {
        const auto* h = AsHuman(c);
        return h && h->b_die;
    };
    ops.HumanAnimator = [](engine::Component& c) -> engine::Animator* {
        auto* h = AsHuman(c);
        return h ? h->an_SmallHuman.Get() : nullptr;
    };
    ops.HumanCart = [](engine::Component& c) -> engine::PathCart* {
        auto* h = AsHuman(c);
        return h ? h->dollyCart.Get() : nullptr;
    };
    // The fallback of 1.0f matches the one MapController uses when this operation is unset.
    ops.HumanMaxSpeed = [](const engine::Component& c) {
        const auto* h = AsHuman(c);
        return h ? h->f_MaxSpeed : 1.0f;
    };
    return ops;
}

}  // namespace game
