#pragma once

namespace engine {

class Animator;
class FieldArchive;
struct AnimatorState;

// Game logic attached to a state of an animator controller (random idle variants and the like).
// The controller names the type and its field values; every animator using the controller gets its own
// instances, made when the controller is set. Register the type in its source file with
// COLOSSUS_STATE_BEHAVIOUR(Type).
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    // The behaviour's data fields, read from the controller (call the base first). Values only:
    // references to scene objects cannot live in a shared controller.
    virtual void Fields(FieldArchive& /*archive*/) {}

    // The animator has just entered the state (by a transition, Play, or as the default state at its
    // first update). The animator may be told to change state from here.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorState& /*state*/) {}
};

}  // namespace engine
