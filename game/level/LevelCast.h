#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Callbacks.h"
#include "game/data/Seam.h"

namespace engine {
class Animator;
class Component;
class GameObject;
class PathCart;
class Transform;
}  // namespace engine

namespace game {

// How the level and the route reach the characters they hold: the four enemy kinds and the small
// humans. The character subsystem implements it for its own types and the program's wiring installs
// that one implementation into each world, so the level holds its characters as components and
// depends on no character class; tests of the level install stand-ins. Without one installed the
// level's characters do nothing (and every query answers "no").
class LevelCast : public Seam<LevelCast> {
public:
    enum class Kind { None = -1, Giant = 0, Fly = 1, KingKong = 2, Siren = 3 };

    // --- recognising the cast on an object
    // The enemy kind of a component (None for anything that is not one of the four enemies).
    virtual Kind EnemyKind(const engine::Component& c) const = 0;
    virtual bool IsSmallHuman(const engine::Component& c) const = 0;

    // --- enemies (the character base and its four kinds)
    virtual void StartMove(engine::Component& enemy) = 0;
    virtual void SetStart(engine::Component& enemy, bool on) = 0;  // b_Start
    // b_IsDie; anything that is not an enemy counts as dead.
    virtual bool IsDie(const engine::Component& enemy) const = 0;
    virtual void SetMove(engine::Component& enemy, bool on) = 0;                    // b_Move
    virtual engine::Animator* EnemyAnimator(engine::Component& enemy) = 0;          // an_CharacterAn
    virtual void DoAttack(engine::Component& enemy, engine::Transform* target) = 0;  // humanoid giants only
    virtual void DoDie(engine::Component& enemy, const glm::vec3& at) = 0;          // die where it stands
    // Adds `callback` under `owner` to the enemy's death callback (ED_OnDie) and to its
    // completed-attack callback (ED_ActionComplete).
    virtual void AddOnDie(engine::Component& enemy, const void* owner, std::function<void()> callback) = 0;
    virtual void AddActionComplete(engine::Component& enemy, const void* owner, std::function<void()> callback) = 0;

    // --- small humans
    virtual void LookSmallHuman(engine::Component& human) = 0;
    virtual void LookGiants(engine::Component& human) = 0;
    virtual void EndMovieView(engine::Component& human) = 0;
    virtual void ReadyComplete(engine::Component& human) = 0;
    virtual void HumanDoDie(engine::Component& human) = 0;
    virtual bool HumanCanDie(const engine::Component& human) const = 0;  // b_CanDie
    // b_die; anything that is not a small human counts as dead.
    virtual bool HumanIsDie(const engine::Component& human) const = 0;
    virtual engine::Animator* HumanAnimator(engine::Component& human) = 0;
    virtual engine::PathCart* HumanCart(engine::Component& human) = 0;
    virtual float HumanMaxSpeed(const engine::Component& human) const = 0;  // f_MaxSpeed

    // --- over the cast installed in the component's world
    static Kind KindOf(const engine::Component& c);
    static bool IsEnemy(const engine::Component& c) { return KindOf(c) != Kind::None; }
    static bool IsHuman(const engine::Component& c);
    // The first enemy component on `go` itself, or null.
    static engine::Component* EnemyOn(const engine::GameObject& go);
    // The first enemy component in `go`'s subtree (inactive objects included), or null.
    static engine::Component* EnemyIn(const engine::GameObject& go);
    // The cast installed in the world of `c`; null when none is.
    static LevelCast* For(const engine::Component& c);
};

}  // namespace game
