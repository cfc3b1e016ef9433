#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    // If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = -1;  // index into the controller's parameters
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 = from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    // In state lengths (normalized time). A looping state offers the exit point once per loop when it is
    // below 1 (at exitTime, 1 + exitTime, ...), once only otherwise; a state that does not loop offers it
    // from that time on.
    float exitTime = 1;
    // Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;
    // Seconds over which the pose cross-fades from the state left to the state entered; 0 = a cut.
    float duration = 0;
};

// One motion of a 1D blend tree: a clip and the parameter value at which it plays alone.
struct BlendMotion {
    int clip = -1;
    float threshold = 0;
};

struct StateBehaviourEntry {
    std::string type;
    nlohmann::json fields;
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // index into the controller's clips; -1 = no clip
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying the speed; empty = none
    int speedParameterIndex = -1;
    bool loop = false;
    float length = 1;  // the clip's length; 1 s for a state without a clip; 1 (normalised) for a blend tree
    std::vector<StateBehaviourEntry> behaviours;
    // A 1D blend tree (when `motions` is not empty): the motions in threshold order, blended by the
    // float parameter `blendParameter`. Between two thresholds the two neighbours are blended
    // linearly; below the first or above the last, that one plays alone. The state's time is
    // normalised (length 1) and runs at 1 / the blended clip length per second, so the clips stay in
    // step. Clip events come from the heaviest motion.
    std::vector<BlendMotion> motions;
    std::string blendParameter;
    int blendParameterIndex = -1;
    bool isBlendTree() const { return !motions.empty(); }
};

// An animator state machine as data, loaded from "<path>.controller" (JSON). Loaded once per path and
// shared: its clips, and the events added to them at run time, are common to every animator using it.
//
//   { "parameters": [ {"name": "Move", "type": "bool", "default": false},
//                     {"name": "f_speed", "type": "float", "default": 1}, {"name": "t_hit", "type":
//                     "trigger"} ],
//     "clips": [ {"name": "walk", "length": 1.2, "loop": true,
//                 "events": [ {"time": 0.6, "function": "PlayShake", "argument": ""} ],
//                 "curves": [ {"path": "Body/Arm", "property": "rotation",
//                              "keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 1.2, "value": [0, 90, 0]}
//                              ]} ]} ],
//     "states": [ {"name": "walk", "clip": "walk", "speed": 1, "speedParameter": "f_speed", "loop": true,
//                  "behaviours": [ {"type": "RandomIdle", "fields": {"b_Int": false}} ]},
//                 {"name": "move", "blendTree": {"parameter": "f_speed", "motions": [
//                     {"clip": "idle", "threshold": 0}, {"clip": "walk", "threshold": 1}]}} ],
//     "defaultState": "walk",
//     "transitions": [ {"from": "walk", "to": "hit", "exitTime": 0.5, "duration": 0.25,
//                       "conditions": [ {"parameter": "t_hit", "mode": "if"} ]},
//                      {"from": "*", "to": "die", "conditions": [ {"parameter": "f_speed", "mode": "less",
//                      "threshold": 0.1} ]} ] }
//
// Parameter types: float, int, bool, trigger. Condition modes: if, ifnot, greater, less, equals, notequal.
// "from": "*" is the any state. A transition with "exitTime" waits for it; one needs conditions or an
// exit time; "duration" (seconds) cross-fades the poses. A state's "loop" defaults to its clip's (its first
// motion's for a blend tree); the first state is the default one when none is
// named. Curve properties: position, rotation (Euler degrees in the file), scale.
class AnimatorController {
public:
    static std::vector<std::string> Extensions() { return {".controller"}; }
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& file,
                                                        const std::string& path, std::string& error);
    // From a document in memory (content builders, tests); null with the reason when malformed.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document, std::string path,
                                                        std::string& error);

    const std::string& path() const { return m_path; }
    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return m_clips; }
    const std::vector<AnimatorState>& states() const { return m_states; }
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    int defaultState() const { return m_defaultState; }

    // -1 when there is none of that name.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    // Null when there is no clip of that name.
    std::shared_ptr<AnimationClip> FindClip(std::string_view name) const;
    // Seconds; 0 for an unknown clip.
    float ClipLength(std::string_view name) const;

    // Transition indices in evaluation order: any-state ones first, then those of the state.
    const std::vector<int>& TransitionsFrom(int state) const;

private:
    std::string m_path;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<std::shared_ptr<AnimationClip>> m_clips;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::vector<std::vector<int>> m_transitionsByState;
    std::map<std::string, int, std::less<>> m_parameterIndex;
    std::map<std::string, int, std::less<>> m_stateIndex;
    std::map<std::string, int, std::less<>> m_clipIndex;
    int m_defaultState = -1;
};

}  // namespace engine
