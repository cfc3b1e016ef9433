/*
 * Runs a controller's states as a state machine on one object. Advance takes transitions, moves
 * m_time from one exit point to the next, sends the clip events crossed on the way and at the end
 * writes the curves to the transforms. Behaviours and event receivers may call back in to play
 * another state, swap the controller or disable the animator, so Enter and ResetToDefaults raise
 * m_serial, which tells running code that its state is gone. m_values and m_behaviours run
 * parallel to the controller's parameters and states, so they are rebuilt when the controller
 * changes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(Animator);

namespace {
// These caps bound the work of one Advance: transitions taken, steps of its loop, and loop passes
// searched for events in one step. They keep transitions that lead back to each other from hanging
// the frame.
constexpr int kMaxTransitionsPerUpdate = 8;
constexpr int kMaxStepsPerUpdate = 64;
constexpr int kMaxPassesPerStep = 10000;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
    if (m_system) m_system->Unregister(this);
}

void Animator::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("controller", m_controllerRef);
    archive.Field("speed", m_speed);
    archive.Field("unscaledTime", m_unscaledTime);
    archive.Field("applyCurves", m_applyCurves);
    archive.Field("keepStateOnDisable", m_keepStateOnDisable);
    if (archive.IsReading()) {
        // Time does not run backwards here, so a negative speed from the archive becomes 0.
        if (m_speed < 0) m_speed = 0;
        // A new path takes effect when the animator is next enabled or updated.
        if (m_controller && m_controller->path() != m_controllerRef.path()) m_controller.reset();
    }
}

// The reference takes over the controller's path so that Fields writes the one in use. Clearing
// m_warned lets problems with the new controller be reported even under names already warned
// about.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    m_controller = std::move(controller);
    m_controllerRef = ResourceRef<AnimatorController>(m_controller ? m_controller->path() : std::string());
    m_warned.clear();
    MakeBehaviours();
    // Also raises m_serial, so an Advance that is sending events when the swap happens stops
    // there.
    ResetToDefaults();
}

bool Animator::SetController(std::string_view resourcePath) {
    auto loaded = Resources::Get().Load<AnimatorController>(resourcePath);
    if (!loaded) {
        Log::Warning("Animator on '" + (gameObject() ? gameObject()->name() : std::string()) +
                     "': no animator controller at '" + std::string(resourcePath) + "'");
        return false;
    }
    SetController(std::move(loaded));
    return true;
}

void Animator::MakeBehaviours() {
    m_behaviours.clear();
    if (!m_controller) return;
    // One list per state, at the state's own index; a state without behaviours keeps an empty
    // list.
    m_behaviours.resize(m_controller->states().size());
    for (std::size_t s = 0; s < m_controller->states().size(); ++s) {
        for (const StateBehaviourEntry& entry : m_controller->states()[s].behaviours) {
            std::unique_ptr<StateBehaviour> made =
                StateBehaviourRegistry::Instance().Create(entry.type, entry.fields, m_controller->path());
            if (made)
                m_behaviours[s].push_back(std::move(made));
            else
                Log::Warning(m_controller->path() + ": state behaviour '" + entry.type +
                             "' is not registered");
        }
    }
}

// Fills one value per parameter from the defaults and drops the current state. With m_state at -1,
// the next Advance enters the default state.
void Animator::ResetToDefaults() {
    m_values.clear();
    if (m_controller) {
        for (const AnimatorParameter& p : m_controller->parameters()) {
            Value v;
            v.f = p.defaultFloat;
            v.i = p.defaultInt;
            v.b = p.defaultBool;
            m_values.push_back(v);
        }
    }
    m_state = -1;
    m_time = 0;
    m_fresh = false;
    m_fromState = -1;
    // The map is keyed by clip pointers, which mean nothing once another controller is in use.
    m_curveTargets.clear();
    ++m_serial;
}

void Animator::OnEnable() {
    // Loads from the reference only when no controller is held, so one set from code survives
    // being disabled and enabled again.
    if (!m_controller && !m_controllerRef.path().empty()) {
        if (auto loaded = m_controllerRef.Get())
            SetController(std::move(loaded));
        else
            Log::Warning("Animator on '" + gameObject()->name() + "': no animator controller at '" +
                         m_controllerRef.path() + "'");
    }
    World& world = gameObject()->world();
    // Advance does not let time pass in the frame recorded here; 0 stands for being enabled
    // outside a frame.
    m_enabledFrame = world.InFrame() ? world.time().frameCount() : 0;
    m_system = &world.Service<AnimatorSystem>();
    m_system->Register(this);
}

void Animator::OnDisable() {
    if (m_system) m_system->Unregister(this);
    // The reset happens when the object itself has become inactive; switching off just this
    // component keeps state and parameters.
    if (!m_keepStateOnDisable && gameObject() && !gameObject()->activeInHierarchy()) ResetToDefaults();
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = m_controller ? m_controller->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator on '" + (gameObject() ? gameObject()->name() : std::string()) +
                     "': no state '" + std::string(state) + "' to play");
        return false;
    }
    const float length = m_controller->states()[static_cast<std::size_t>(index)].length;
    // Drops a fade in progress, so the new state shows at full weight at once.
    m_fromState = -1;
    // The start point is a share of the state's length: 0.5 in a state of length 2 starts at 1.
    // Negative values start at 0.
    Enter(index, std::max(0.0f, normalizedTime) * static_cast<double>(length));
    return true;
}

// --- parameters -----------------------------------------------------------------------------------

int Animator::Param(std::string_view name, bool numeric, AnimatorParameterType want) const {
    const int index = m_controller ? m_controller->FindParameter(name) : -1;
    const char* problem = nullptr;
    std::string detail;
    if (index < 0) {
        problem = "does not exist";
    } else {
        const AnimatorParameterType type = m_controller->parameters()[static_cast<std::size_t>(index)].type;
        // Reading a bool also accepts a trigger, so GetBool can look at one, while SetBool on a
        // trigger is refused because it asks with `numeric` set.
        const bool fits = numeric ? type == want
                                  : (type == want || (want == AnimatorParameterType::Bool &&
                                                      type == AnimatorParameterType::Trigger));
        if (!fits) {
            // Indexed by the enum's value, so the order here must follow AnimatorParameterType.
            static const char* const kNames[] = {"a float", "an int", "a bool", "a trigger"};
            detail = std::string(" (") + kNames[static_cast<int>(type)] + ", not " +
                     kNames[static_cast<int>(want)] + "); ignored";
            problem = "has another type";
        }
    }
    if (!problem) return index;
    // Warns once per name until the controller changes, as this may be called every frame. Without
    // a controller the call fails silently.
    if (m_controller && m_warned.emplace(name).second)
        Log::Warning("Animator on '" + (gameObject() ? gameObject()->name() : std::string()) +
                     "': parameter '" + std::string(name) + "' " + problem + detail);
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or
    // the defaults are restored.
    if (const int i = Param(name, true, AnimatorParameterType::Trigger); i >= 0)
        m_values[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Param(name, true, AnimatorParameterType::Trigger); i >= 0)
        m_values[static_cast<std::size_t>(i)].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Param(name, true, AnimatorParameterType::Bool); i >= 0)
        m_values[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Param(name, true, AnimatorParameterType::Int); i >= 0)
        m_values[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Param(name, true, AnimatorParameterType::Float); i >= 0)
        m_values[static_cast<std::size_t>(i)].f = value;
}
bool Animator::GetBool(std::string_view name) const {
    // A missing or unsuitable parameter reads as false; the other getters give 0 in the same way.
    const int i = Param(name, false, AnimatorParameterType::Bool);
    return i >= 0 && m_values[static_cast<std::size_t>(i)].b;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Param(name, true, AnimatorParameterType::Int);
    return i >= 0 ? m_values[static_cast<std::size_t>(i)].i : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, true, AnimatorParameterType::Float);
    return i >= 0 ? m_values[static_cast<std::size_t>(i)].f : 0.0f;
}
bool Animator::HasParameter(std::string_view name) const {
    // Unlike the getters this neither checks the type nor warns, so it suits a test for optional
    // parameters.
    return m_controller && m_controller->FindParameter(name) >= 0;
}

// --- state ------------------------------------------------------------------------------------------

std::string_view Animator::currentStateName() const {
    if (!m_controller || m_state < 0) return {};
    return m_controller->states()[static_cast<std::size_t>(m_state)].name;
}

double Animator::normalizedTime() const {
    if (!m_controller || m_state < 0) return 0;
    const float length = m_controller->states()[static_cast<std::size_t>(m_state)].length;
    // m_time is not wrapped at the end of a loop, so the result counts passes: time 3 in a state
    // of length 2 gives 1.5. A state without length counts as finished.
    return length > 0 ? m_time / length : 1.0;
}

std::shared_ptr<AnimationClip> Animator::FindClip(std::string_view name) const {
    return m_controller ? m_controller->FindClip(name) : nullptr;
}

float Animator::GetClipLength(std::string_view name) const {
    return m_controller ? m_controller->ClipLength(name) : 0.0f;
}

void Animator::Enter(int state, double time) {
    // Held here: a behaviour may swap the controller while we still read the state.
    const std::shared_ptr<AnimatorController> controller = m_controller;
    m_state = state;
    m_time = time;
    // Lets the first step also send events that lie exactly at the entry time, which FireEvents
    // would otherwise leave out.
    m_fresh = true;
    // Raised before the behaviours run, and also when the same state is entered again, so that
    // callers see a restart as a change.
    ++m_serial;
    if (static_cast<std::size_t>(state) >= m_behaviours.size()) return;
    // A copy, because a behaviour that swaps the controller clears m_behaviours during the loop
    // below.
    const auto behaviours = m_behaviours[static_cast<std::size_t>(state)];
    const AnimatorState& info = controller->states()[static_cast<std::size_t>(state)];
    for (const auto& b : behaviours)
        b->OnStateEnter(*this, info);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    using M = AnimatorCondition::Mode;
    // The conditions are joined by "and"; an empty list holds, which leaves a transition to its
    // exit time alone, if it has one.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = m_values[static_cast<std::size_t>(c.parameter)];
        const bool isInt = m_controller->parameters()[static_cast<std::size_t>(c.parameter)].type ==
                           AnimatorParameterType::Int;
        // Int parameters live in their own slot and are converted so that they can be compared
        // with the float threshold.
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case M::If:
                ok = v.b;
                break;
            case M::IfNot:
                ok = !v.b;
                break;
            case M::Greater:
                ok = number > c.threshold;
                break;
            case M::Less:
                ok = number < c.threshold;
                break;
            case M::Equals:
                // Equality works on the integer slot, with the threshold rounded to the nearest
                // whole number: 2.0 matches 2.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case M::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

int Animator::FindTransition(double exitPoint) const {
    const AnimatorState& state = m_controller->states()[static_cast<std::size_t>(m_state)];
    const double length = state.length;
    const bool looping = state.loop && length > 0;
    // The first transition that qualifies wins, so the order in which the controller lists them is
    // their priority.
    for (const int index : m_controller->TransitionsFrom(m_state)) {
        const AnimatorTransition& t = m_controller->transitions()[static_cast<std::size_t>(index)];
        // A transition without a source state skips its own target unless allowed; otherwise a
        // condition that stays true would restart that state again and again.
        if (t.from < 0 && !t.canTransitionToSelf && t.to == m_state) continue;
        if (t.hasExitTime) {
            bool reached = false;
            if (!looping) {
                // Without looping the exit time stays reached once passed, so a condition may come
                // true later and still let the transition go.
                reached = m_time >= t.exitTime * length;
            } else if (exitPoint >= 0) {
                // A looping state can leave only at the exit point where Advance has just stopped.
                // With length 2 and exit time 0.75 the points are 1.5, 3.5 and so on: at 3.5, k is
                // 1.75 - 0.75 = 1, a whole number. An exit time of 1 or more matches once, at k =
                // 0. The tolerance absorbs rounding.
                const double k = exitPoint / length - t.exitTime;
                reached =
                    k > -1e-9 && std::abs(k - std::round(k)) < 1e-9 && (t.exitTime < 1 || std::round(k) == 0);
            }
            if (!reached) continue;
        }
        if (ConditionsHold(t)) return index;
    }
    return -1;
}

double Animator::NextExitPoint() const {
    const AnimatorState& state = m_controller->states()[static_cast<std::size_t>(m_state)];
    const double length = state.length;
    const bool looping = state.loop && length > 0;
    double best = kInfinity;
    for (const int index : m_controller->TransitionsFrom(m_state)) {
        const AnimatorTransition& t = m_controller->transitions()[static_cast<std::size_t>(index)];
        if (!t.hasExitTime) continue;
        double point = t.exitTime * length;
        if (looping && t.exitTime < 1) {
            // Starts at the last pass whose exit point is not after m_time, then steps on. With
            // length 2, exit time 0.75 and m_time 3.5, k starts at 1, 3.5 is not later than now,
            // and k = 2 gives 5.5.
            double k = std::max(0.0, std::floor(m_time / length - t.exitTime));
            point = (k + t.exitTime) * length;
            while (point <= m_time) {
                k += 1;
                point = (k + t.exitTime) * length;
            }
        }
        // Strictly later, so that Advance makes progress and does not stop twice at the same
        // point.
        if (point > m_time) best = std::min(best, point);
    }
    return best;
}

// How much state time passes per second of the animator's time; it reads m_state, which Advance
// swaps for a moment to ask about a fading state.
double Animator::StateRate() const {
    const AnimatorState& state = m_controller->states()[static_cast<std::size_t>(m_state)];
    double rate = state.speed;
    if (state.speedParameterIndex >= 0)
        rate *= m_values[static_cast<std::size_t>(state.speedParameterIndex)].f;
    if (state.isBlendTree()) {
        // Normalised time: one pass of the blended clip length.
        const Blend b = BlendOf(state);
        const auto& clips = m_controller->clips();
        const float la =
            clips[static_cast<std::size_t>(state.motions[static_cast<std::size_t>(b.a)].clip)]->length();
        const float lb =
            clips[static_cast<std::size_t>(state.motions[static_cast<std::size_t>(b.b)].clip)]->length();
        // With clips of 1 and 2 seconds blended half and half the pass takes 1.5 seconds, so a
        // rate of 1 becomes about 0.67 passes per second.
        const double length = la + (lb - la) * b.t;
        rate = length > 0 ? rate / length : 0;
    }
    // Negative rates and NaN become 0, on which Advance stops before it divides by the rate.
    return rate > 0 ? rate : 0;
}

void Animator::Take(int transition) {
    const AnimatorTransition& t = m_controller->transitions()[static_cast<std::size_t>(transition)];
    // Only triggers named in this transition's own conditions are used up; others stay set for
    // later transitions.
    for (const AnimatorCondition& c : t.conditions)
        if (m_controller->parameters()[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            m_values[static_cast<std::size_t>(c.parameter)].b = false;
    if (t.duration > 0 && m_state >= 0) {
        // Saved before Enter overwrites state and time. A transition taken during a fade replaces
        // the fading state with the current one.
        m_fromState = m_state;
        m_fromTime = m_time;
        m_fadeDuration = t.duration;
        m_fadeElapsed = 0;
        // The fade gets just the part of the frame after the transition: if it is taken with 0.06
        // of 0.1 seconds left, the fade advances by 0.06.
        m_fadeShare = m_advanceRemaining;
    } else {
        m_fromState = -1;
    }
    Enter(t.to, 0);
}

float Animator::transitionProgress() const {
    // No fade counts as complete, so callers may use the result as a weight directly.
    if (m_fromState < 0 || m_fadeDuration <= 0) return 1.0f;
    return static_cast<float>(std::clamp(m_fadeElapsed / m_fadeDuration, 0.0, 1.0));
}

// Finds the two neighbouring motions around the parameter and the share of the second. Thresholds
// must ascend. With 0, 2 and 6, a parameter of 3 lies between the second and third motion, with t
// = (3 - 2) / (6 - 2) = 0.25.
Animator::Blend Animator::BlendOf(const AnimatorState& state) const {
    Blend b;
    const auto& motions = state.motions;
    if (motions.empty()) return b;
    const float p = state.blendParameterIndex >= 0
                        ? m_values[static_cast<std::size_t>(state.blendParameterIndex)].f
                        : motions.front().threshold;
    const int last = static_cast<int>(motions.size()) - 1;
    // Written as a negation so that NaN also takes this way out.
    if (!(p > motions.front().threshold)) return b;
    if (p >= motions.back().threshold) {
        b.a = b.b = last;
        return b;
    }
    for (int i = 0; i < last; ++i) {
        const float lo = motions[static_cast<std::size_t>(i)].threshold;
        const float hi = motions[static_cast<std::size_t>(i) + 1].threshold;
        if (p >= lo && p < hi) {
            b.a = i;
            b.b = i + 1;
            b.t = hi > lo ? (p - lo) / (hi - lo) : 0.0f;
            return b;
        }
    }
    return b;
}

std::vector<float> Animator::BlendWeights(std::string_view name) const {
    const int index = m_controller ? m_controller->FindState(name) : -1;
    if (index < 0) return {};
    const AnimatorState& state = m_controller->states()[static_cast<std::size_t>(index)];
    std::vector<float> weights(state.motions.size(), 0.0f);
    if (weights.empty()) return weights;
    const Blend b = BlendOf(state);
    // Added rather than assigned, as both ends can be the same motion and their shares must then
    // sum to 1.
    weights[static_cast<std::size_t>(b.a)] += 1.0f - b.t;
    weights[static_cast<std::size_t>(b.b)] += b.t;
    return weights;
}

const AnimationClip* Animator::EventClip(const AnimatorState& state, double& timeScale) const {
    timeScale = 1.0;
    if (!state.isBlendTree()) {
        return state.clip >= 0 ? m_controller->clips()[static_cast<std::size_t>(state.clip)].get() : nullptr;
    }
    const Blend b = BlendOf(state);
    // Only the motion with the larger share sends events, the first one on a tie, so that similar
    // clips do not both fire a footstep.
    const int motion = b.t > 0.5f ? b.b : b.a;
    const AnimationClip* clip =
        m_controller->clips()[static_cast<std::size_t>(state.motions[static_cast<std::size_t>(motion)].clip)]
            .get();
    // Brings event seconds into the blend tree's normalised time: 0.5 seconds in a clip of 2
    // seconds becomes 0.25.
    timeScale = clip->length() > 0 ? 1.0 / clip->length() : 1.0;
    return clip;
}

// Sends the events in the span after `from` up to and including `to`, plus `from` itself when
// `inclusive`. False means that a receiver changed the situation and the caller must stop.
bool Animator::FireEvents(double from, double to, bool inclusive) {
    const AnimatorState& state = m_controller->states()[static_cast<std::size_t>(m_state)];
    double scale = 1.0;
    const AnimationClip* eventClip = EventClip(state, scale);
    if (!eventClip) return true;
    const AnimationClip& clip = *eventClip;
    const auto& events = clip.events();
    if (events.empty()) return true;
    const double length = state.length;
    const bool looping = state.loop && length > 0;

    // Copied before any is sent: a receiver may edit the clip's list.
    std::vector<std::pair<std::string, std::string>> due;
    auto consider = [&](double at, const AnimationEvent& e) {
        // Leaving out the start keeps an event on the border of two steps from being sent in both.
        if (at > from || (inclusive && at == from)) due.emplace_back(e.functionName, e.stringParameter);
    };
    if (looping) {
        // Begins with the pass that contains `from`. With length 2, an event at 0.5 and a step
        // from 1.8 to 2.6, pass 0 gives 0.5, which is too early, and pass 1 gives 2.5, which is
        // sent.
        double pass = std::floor(from / length);
        if (pass < 0 || (inclusive && from <= 0)) pass = 0;
        for (int n = 0; pass * length <= to && n < kMaxPassesPerStep; ++n, pass += 1) {
            for (const AnimationEvent& e : events) {
                // In a loop an event past the end is pulled back to the end of the pass, as it
                // could not be reached otherwise.
                const double at = pass * length + std::min(static_cast<double>(e.time) * scale, length);
                // Events are sorted by time, so no later one of this pass can be due.
                if (at > to) break;
                consider(at, e);
            }
        }
    } else {
        for (const AnimationEvent& e : events) {
            // Time runs on past the end of a state that does not loop, so an event beyond its
            // length still fires at its own time.
            if (e.time * scale > to) break;
            consider(e.time * scale, e);
        }
    }
    if (due.empty()) return true;

    const std::uint64_t serial = m_serial;
    GameObject* go = gameObject();
    for (const auto& [function, argument] : due) {
        // The prefix keeps event names apart from parameter names, as both share m_warned.
        if (!go->SendMessage(function, argument) && m_warned.emplace("event:" + function).second)
            Log::Warning("Animator on '" + go->name() + "': no component takes the clip event '" + function +
                         "'");
        // Once a receiver has entered a state, reset, disabled or destroyed the animator, the
        // remaining events belong to a playback that is over and are dropped.
        if (m_serial != serial || !isActiveAndEnabled() || IsDestroying()) return false;
    }
    return true;
}

// Moves the playback on by one frame. Each round of the loop either takes a transition or runs to
// the next exit point or the frame's end, so a single frame can cross several states.
void Animator::Advance(double delta) {
    if (!m_controller || m_controller->states().empty() || !isActiveAndEnabled()) return;
    if (m_state < 0) {
        Enter(m_controller->defaultState(), 0);
        // Behaviours have run in Enter and may have undone what was checked above.
        if (!m_controller || m_state < 0 || !isActiveAndEnabled()) return;
    }
    // In the frame of enabling, transitions and curves are still handled, but no time passes;
    // events at time 0 wait for the first step that moves.
    if (m_enabledFrame != 0 && m_enabledFrame == gameObject()->world().time().frameCount()) delta = 0;
    double remaining = std::max(0.0, delta) * m_speed;
    // A fade under way runs the whole frame; one begun in it runs from the transition on.
    m_fadeShare = remaining;
    m_advanceRemaining = remaining;
    int taken = 0;
    double exitPoint = -1;
    for (int step = 0; step < kMaxStepsPerUpdate; ++step) {
        if (taken < kMaxTransitionsPerUpdate) {
            if (const int t = FindTransition(exitPoint); t >= 0) {
                m_advanceRemaining = remaining;
                Take(t);
                ++taken;
                // The new state has not stopped at an exit point of its own yet.
                exitPoint = -1;
                if (!m_controller || m_state < 0 || !isActiveAndEnabled()) return;
                continue;
            }
        }
        exitPoint = -1;
        if (remaining <= 0) break;
        const double rate = StateRate();
        if (rate <= 0) break;
        // The last step runs out the frame without stopping at exit points.
        const bool last = step == kMaxStepsPerUpdate - 1 || taken >= kMaxTransitionsPerUpdate;
        const double next = last ? kInfinity : NextExitPoint();
        const double from = m_time;
        // `remaining` is animator time and m_time is state time; the rate converts between them.
        const double end = from + remaining * rate;
        const bool atExit = next <= end;
        const double to = atExit ? next : end;
        const bool inclusive = m_fresh;
        // Cleared before events are sent, because a receiver that enters a state sets it again for
        // that state.
        m_fresh = false;
        m_time = to;
        // With 0.5 remaining, rate 2 and a stop at 1.4 on the way from 1.0, the step used (1.4 -
        // 1.0) / 2 = 0.2 and leaves 0.3.
        remaining = atExit ? std::max(0.0, remaining - (to - from) / rate) : 0;
        const std::uint64_t serial = m_serial;
        // Curves and fade wait for the next update when a receiver has changed the state.
        if (!FireEvents(from, to, inclusive) || m_serial != serial) return;
        if (atExit) exitPoint = to;
    }
    if (m_fromState >= 0) {
        const int current = m_state;
        const double time = m_time;
        // StateRate works on m_state, so the fading state is put there for the call. It goes on
        // playing through the fade but sends no events.
        m_state = m_fromState;
        m_fromTime += m_fadeShare * StateRate();
        m_state = current;
        m_time = time;
        m_fadeElapsed += m_fadeShare;
        // Checked before the curves are applied, so the frame that ends the fade already shows the
        // new state in full.
        if (m_fadeElapsed >= m_fadeDuration) m_fromState = -1;
    }
    if (m_applyCurves) ApplyCurves();
}

void Animator::ApplyCurves() {
    if (m_state < 0) return;
    if (m_fromState >= 0) {
        // The old state is written in full first and the new one mixed over it; a property that
        // only the old state animates therefore keeps the old value during the fade.
        ApplyState(m_fromState, m_fromTime, 1.0f);
        ApplyState(m_state, m_time, transitionProgress());
    } else {
        ApplyState(m_state, m_time, 1.0f);
    }
}

void Animator::ApplyState(int index, double time, float weight) {
    if (index < 0 || weight <= 0.0f) return;
    const AnimatorState& state = m_controller->states()[static_cast<std::size_t>(index)];
    const double length = state.length;
    // Time 5 in a state of length 2 samples at 1 when looping and holds the end at 2 when not.
    const double at = state.loop && length > 0 ? std::fmod(time, length) : std::min(time, length);
    const auto& clips = m_controller->clips();
    if (!state.isBlendTree()) {
        if (state.clip < 0) return;
        ApplyClip(*clips[static_cast<std::size_t>(state.clip)], static_cast<float>(at), weight);
        return;
    }
    // Normalised time: each motion at the same point of its own clip.
    const Blend b = BlendOf(state);
    const AnimationClip& first =
        *clips[static_cast<std::size_t>(state.motions[static_cast<std::size_t>(b.a)].clip)];
    ApplyClip(first, static_cast<float>(at * first.length()), weight);
    if (b.b != b.a && b.t > 0.0f) {
        const AnimationClip& second =
            *clips[static_cast<std::size_t>(state.motions[static_cast<std::size_t>(b.b)].clip)];
        // Mixed over the first motion, so at full weight the result lies b.t of the way from the
        // first to the second.
        ApplyClip(second, static_cast<float>(at * second.length()), weight * b.t);
    }
}

void Animator::ApplyClip(const AnimationClip& clip, float at, float weight) {
    if (clip.curves().empty()) return;
    // Paths are resolved once per clip and kept in the order of its curves. An object missing at
    // that moment is skipped until ResetToDefaults empties the map.
    auto found = m_curveTargets.find(&clip);
    if (found == m_curveTargets.end()) {
        std::vector<Ref<Transform>> targets;
        for (const TransformCurve& curve : clip.curves())
            targets.emplace_back(transform()->Find(curve.path));
        found = m_curveTargets.emplace(&clip, std::move(targets)).first;
    }
    // At full weight the sample replaces the value outright; below that it is mixed with what the
    // transform holds now, which is why the order of ApplyClip calls matters.
    const bool whole = weight >= 1.0f;
    for (std::size_t i = 0; i < clip.curves().size(); ++i) {
        Transform* target = found->second[i].Get();
        if (!target) continue;
        const TransformCurve& curve = clip.curves()[i];
        switch (curve.property) {
            case TransformCurve::Property::Position: {
                const glm::vec3 v = curve.SampleVector(at);
                target->SetLocalPosition(whole ? v : glm::mix(target->localPosition(), v, weight));
                break;
            }
            case TransformCurve::Property::Rotation: {
                const glm::quat q = curve.SampleRotation(at);
                target->SetLocalRotation(whole ? q : glm::slerp(target->localRotation(), q, weight));
                break;
            }
            case TransformCurve::Property::Scale: {
                const glm::vec3 v = curve.SampleVector(at);
                target->SetLocalScale(whole ? v : glm::mix(target->localScale(), v, weight));
                break;
            }
        }
    }
}

}  // namespace engine
