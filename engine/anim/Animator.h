#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/resources/Resources.h"

namespace engine {

class AnimatorSystem;

// Plays an animator controller on its object: keeps the parameter values, the current state and its
// time, takes transitions, sends clip events and applies the clips' transform curves.
//
// Each frame (after the routines), while enabled and active, the animator advances by the frame's
// time × speed × the state's speed (× its speed parameter):
//  - the default state is entered at the first update after a controller was set (so Start code may
//    set parameters first); entering a state calls the OnStateEnter of its behaviours. An animator
//    enabled during a frame takes part in that frame's update without time passing for it;
//  - transitions are checked in order, any-state ones first: those with conditions only whenever the
//    state is checked (at the start of the update and after each exit point), those with an exit time at
//    their exit point. Taking a transition consumes the triggers of its conditions; a trigger stays set
//    until a transition consumes it or ResetTrigger. The new state starts at time 0 and receives the rest
//    of the frame's time, so a long frame runs through several states in order (at most 8 transitions
//    per update, which keeps a cycle of instant transitions from hanging the frame);
//  - clip events between the previous and the new time are sent, in time order, as
//    GameObject::SendMessage(function, argument), each exactly once per pass of the clip, however long
//    the frame: a looping state fires them again on every loop, and an event at time 0 fires when the
//    state starts. In a state that does not loop, an event placed after the clip's end fires once the
//    state has played that long; in a looping state such an event fires at the end of each pass;
//  - the transform curves of the current clip are applied to the objects at their paths below. A
//    transition with a duration cross-fades: for that many seconds (of the animator's clock) the state
//    left keeps playing underneath and the pose is the blend of the two, weighted by the time passed
//    over the duration; only the entered state sends clip events. A transition taken during a fade
//    fades from the current blend's destination state. A 1D blend tree state blends its motions by
//    its float parameter (AnimatorController).
//
// Events for a parent: clip events reach only the components on the animator's own object. Where the
// handler lives on a parent (a character's controller above its animated body), put an
// AnimationEventRelay on the animator's object: it forwards the event names it lists to the first
// component of a parent that takes them.
// A clip event that changes the state (Play, a new controller) or disables the animator ends the
// update; the rest of the frame's time is dropped.
//
// Leaving the active hierarchy resets parameters and state (the default state is entered again when
// the object comes back, as pooled objects expect) unless keepStateOnDisable. Disabling only the
// component pauses it.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void Fields(FieldArchive& archive) override;

    // --- controller
    AnimatorController* controller() const { return m_controller.get(); }
    // The resource the controller is read from (empty when set in code).
    const std::string& controllerPath() const { return m_controllerRef.path(); }
    const std::shared_ptr<AnimatorController>& sharedController() const { return m_controller; }
    // Swaps the controller: the parameters take the new defaults and its default state is entered at
    // the next update. Null leaves the animator idle.
    void SetController(std::shared_ptr<AnimatorController> controller);
    // Loads the controller at a resource path; false (the current one stays) when it cannot be loaded.
    bool SetController(std::string_view resourcePath);

    // --- playback
    float speed() const { return m_speed; }
    // Negative speeds are refused (kept at 0).
    void SetSpeed(float speed) { m_speed = speed > 0 ? speed : 0; }
    bool unscaledTime() const { return m_unscaledTime; }
    void SetUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }
    // Enters the state at once (its OnStateEnter runs now), at `normalizedTime` × its length; events
    // before that point do not fire. False, logged, for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);

    // --- parameters (by name; an unknown name or a type mismatch is logged once per name and ignored,
    // getters then yield 0 / false)
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;  // bools and triggers
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // --- state
    // The current state's name; empty before the first update and without a controller.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view name) const { return !name.empty() && currentStateName() == name; }
    // Seconds played in the current state (state speed included), and that in state lengths (a blend
    // tree's time is already in state lengths).
    double stateTime() const { return m_time; }
    double normalizedTime() const;
    // Whether a cross-fade is under way, and how far it is (0 to 1; 1 when none is).
    bool IsInTransition() const { return m_fromState >= 0; }
    float transitionProgress() const;
    // The blend weights of a blend-tree state's motions now (empty for a clip state).
    std::vector<float> BlendWeights(std::string_view state) const;

    // --- clips of the controller (shared with every animator using it)
    std::shared_ptr<AnimationClip> FindClip(std::string_view name) const;
    // Seconds; 0 for an unknown clip or without a controller.
    float GetClipLength(std::string_view name) const;

    // The per-frame step (AnimatorSystem calls it); `delta` is seconds of the animator's clock.
    void Advance(double delta);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void ResetToDefaults();
    void MakeBehaviours();
    void Enter(int state, double time);
    // The first transition that may be taken now; `exitPoint` names the exit point reached, if any.
    int FindTransition(double exitPoint) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Take(int transition);
    // Sends the events of (from, to] of the current state ([from, to] when `inclusive`). False when an
    // event changed the state or stopped the animator.
    bool FireEvents(double from, double to, bool inclusive);
    double NextExitPoint() const;
    double StateRate() const;
    void ApplyCurves();
    // Applies a state's pose at `time` with `weight` over what the transforms hold.
    void ApplyState(int state, double time, float weight);
    void ApplyClip(const AnimationClip& clip, float at, float weight);
    // The two motions of a blend tree around the parameter and the blend towards the second.
    struct Blend {
        int a = 0, b = 0;
        float t = 0;
    };
    Blend BlendOf(const AnimatorState& state) const;
    // The clip whose events a state sends, and the factor from the clip's seconds to the state's time.
    const AnimationClip* EventClip(const AnimatorState& state, double& timeScale) const;
    // Index of a parameter of the expected kind, or -1 (logged once per name).
    int Param(std::string_view name, bool numeric, AnimatorParameterType want) const;

    ResourceRef<AnimatorController> m_controllerRef;
    std::shared_ptr<AnimatorController> m_controller;
    float m_speed = 1;
    bool m_unscaledTime = false;
    bool m_applyCurves = true;
    bool m_keepStateOnDisable = false;

    std::vector<Value> m_values;
    std::vector<std::vector<std::shared_ptr<StateBehaviour>>> m_behaviours;  // per state
    int m_state = -1;
    double m_time = 0;
    bool m_fresh = false;        // the state has just been entered: an event at its start time fires
    std::uint64_t m_serial = 0;  // changes on every state entry and controller change
    int m_fromState = -1;        // the state being faded out, or -1
    double m_fromTime = 0;
    double m_fadeDuration = 0;
    double m_fadeElapsed = 0;
    double m_fadeShare = 0;         // of this update's time, what the fade runs
    double m_advanceRemaining = 0;  // this update's time not yet played when a transition is taken
    std::map<const AnimationClip*, std::vector<Ref<Transform>>> m_curveTargets;
    AnimatorSystem* m_system = nullptr;
    std::uint64_t m_enabledFrame = 0;  // the frame it was enabled in, when enabled during one
    mutable std::set<std::string, std::less<>> m_warned;
};

}  // namespace engine
