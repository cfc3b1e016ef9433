#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Callbacks.h"

namespace engine {
class Animator;
class Component;
class GameObject;
class PathCart;
class Transform;
}  // namespace engine

namespace game {

// How the level and the route reach the characters they hold: the four enemy kinds and the small
// humans. The character subsystem installs the operations for its own types (Install), so the level
// holds its characters as components and depends on no character class; tests install stand-ins.
// An operation that is not installed does nothing (and a query answers "no").
class LevelCast {
public:
    enum class Kind { None = -1, Giant = 0, Fly = 1, KingKong = 2, Siren = 3 };

    struct Operations {
        // --- recognising the cast on an object
        // The enemy kind of a component (None for anything that is not one of the four enemies).
        std::function<Kind(const engine::Component&)> EnemyKind;
        std::function<bool(const engine::Component&)> IsSmallHuman;

        // --- enemies (the character base and its four kinds)
        std::function<void(engine::Component&)> StartMove;
        std::function<void(engine::Component&, bool)> SetStart;                // b_Start
        std::function<bool(const engine::Component&)> IsDie;                    // b_IsDie
        std::function<void(engine::Component&, bool)> SetMove;                 // b_Move
        std::function<engine::Animator*(engine::Component&)> EnemyAnimator;   // an_CharacterAn
        std::function<void(engine::Component&, engine::Transform*)> DoAttack;  // humanoid giants only
        std::function<void(engine::Component&, const glm::vec3&)> DoDie;      // die where it stands
        // Adds `callback` under `owner` to the enemy's death callback (ED_OnDie) and to its
        // completed-attack callback (ED_ActionComplete).
        std::function<void(engine::Component&, const void* owner, std::function<void()>)> AddOnDie;
        std::function<void(engine::Component&, const void* owner, std::function<void()>)> AddActionComplete;

        // --- small humans
        std::function<void(engine::Component&)> LookSmallHuman;
        std::function<void(engine::Component&)> LookGiants;
        std::function<void(engine::Component&)> EndMovieView;
        std::function<void(engine::Component&)> ReadyComplete;
        std::function<void(engine::Component&)> HumanDoDie;
        std::function<bool(const engine::Component&)> HumanCanDie;  // b_CanDie
        std::function<bool(const engine::Component&)> HumanIsDie;   // b_die
        std::function<engine::Animator*(engine::Component&)> HumanAnimator;
        std::function<engine::PathCart*(engine::Component&)> HumanCart;
        std::function<float(const engine::Component&)> HumanMaxSpeed;  // f_MaxSpeed
    };

    // The installed operations (process-wide); none until the character subsystem installs its own.
    static Operations& Ops();
    static void Install(Operations ops);

    static Kind KindOf(const engine::Component& c);
    static bool IsEnemy(const engine::Component& c) { return KindOf(c) != Kind::None; }
    static bool IsHuman(const engine::Component& c);
    // The first enemy component on `go` itself, or null.
    static engine::Component* EnemyOn(const engine::GameObject& go);
    // The first enemy component in `go`'s subtree (inactive objects included), or null.
    static engine::Component* EnemyIn(const engine::GameObject& go);
};

}  // namespace game
