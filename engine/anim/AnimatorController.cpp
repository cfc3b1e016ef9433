/*
 * Turns an animator controller's JSON document into an AnimatorController and answers lookups by
 * name on the result. FromJson reads the sections in dependency order (parameters, clips, states,
 * transitions), so that a name used in a later section can be replaced at once by an index into a
 * list already filled. A small Parser carries the caller's error string through the readers, and
 * the first fault ends the load with a null result. Once the lists are complete, the transitions
 * are grouped by source state, which is what TransitionsFrom hands out.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Transform.h"
#include "engine/resources/Template.h"

namespace engine {

namespace {

using nlohmann::json;

// Collects the first problem of a document; every reader below returns false once one is found.
struct Parser {
    // Refers to the caller's string, so a message written here is what the caller of FromJson
    // sees. It has to be empty at the start, since a non-empty string counts as a fault already
    // found.
    std::string& error;

    // A later call leaves the stored message alone. Callers often read several fields before
    // testing them, so a parameter lacking both 'name' and 'type' reports the missing name, which
    // was read first. The result can be ignored where the caller returns null by itself.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    // An absent key yields the fallback and is no fault; nullopt means the key was there but
    // unusable, with the message already stored. Callers therefore test the optional itself, not
    // the number in it, as 0 is a valid value.
    std::optional<float> Number(const json& node, const char* key, float fallback, const std::string& where) {
        const auto it = node.find(key);
        if (it == node.end()) return fallback;
        if (!it->is_number()) {
            Fail(where + ": '" + key + "' should be a number");
            return std::nullopt;
        }
        const float v = it->get<float>();
        // Tested after narrowing to float: a number like 1e39 is finite as the double the JSON
        // holds but too large for a float, and it is refused here before it can reach the playback
        // times.
        if (!std::isfinite(v)) {
            Fail(where + ": '" + key + "' is not finite");
            return std::nullopt;
        }
        return v;
    }
    std::optional<bool> Bool(const json& node, const char* key, bool fallback, const std::string& where) {
        const auto it = node.find(key);
        if (it == node.end()) return fallback;
        if (!it->is_boolean()) {
            Fail(where + ": '" + key + "' should be true or false");
            return std::nullopt;
        }
        return it->get<bool>();
    }
    // For an optional key, absence gives an empty string rather than nullopt, so callers tell "not
    // given" (empty) from "wrong type" (nullopt). A required key only has to be present: an empty
    // text passes.
    std::optional<std::string> Text(const json& node, const char* key, const std::string& where,
                                    bool required) {
        const auto it = node.find(key);
        if (it == node.end()) {
            if (required) Fail(where + ": '" + key + "' is missing");
            return required ? std::nullopt : std::optional<std::string>(std::string());
        }
        if (!it->is_string()) {
            Fail(where + ": '" + key + "' should be a text");
            return std::nullopt;
        }
        return it->get<std::string>();
    }
    // An absent list reads as an empty one, so callers loop without a special case; null is
    // returned only for a value of the wrong type. The pointer refers into the document, or to the
    // shared empty array, so it must not outlive the document.
    const json* List(const json& node, const char* key, const std::string& where) {
        static const json kEmpty = json::array();
        const auto it = node.find(key);
        if (it == node.end()) return &kEmpty;
        if (!it->is_array()) {
            Fail(where + ": '" + key + "' should be a list");
            return nullptr;
        }
        return &*it;
    }
    // Unlike the other readers it takes no key and no fallback: 'value' has to be there with
    // exactly three numbers. The size is tested before the elements are indexed, and the order of
    // these tests matters.
    std::optional<glm::vec3> Vec3(const json& node, const std::string& where) {
        const auto it = node.find("value");
        if (it == node.end() || !it->is_array() || it->size() != 3 || !(*it)[0].is_number() ||
            !(*it)[1].is_number() || !(*it)[2].is_number()) {
            Fail(where + ": 'value' should be an array of 3 numbers");
            return std::nullopt;
        }
        return glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    }
};

// The match is exact and case-sensitive: "Float" is an unknown type. The same goes for the
// condition modes and curve properties below.
std::optional<AnimatorParameterType> ParameterType(std::string_view s) {
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "int") return AnimatorParameterType::Int;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<AnimatorCondition::Mode> ConditionMode(std::string_view s) {
    using M = AnimatorCondition::Mode;
    if (s == "if") return M::If;
    if (s == "ifnot") return M::IfNot;
    if (s == "greater") return M::Greater;
    if (s == "less") return M::Less;
    if (s == "equals") return M::Equals;
    if (s == "notequal") return M::NotEqual;
    return std::nullopt;
}

// Keeps a condition from testing a value its parameter does not have. Bools and triggers take only
// if/ifnot, ordering works on floats and ints, and equality is limited to ints, so a float
// parameter with "equals" fails the load.
bool ModeFits(AnimatorCondition::Mode mode, AnimatorParameterType type) {
    using M = AnimatorCondition::Mode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot:
            return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    return false;
}

std::optional<TransformCurve::Property> CurveProperty(std::string_view s) {
    if (s == "position") return TransformCurve::Property::Position;
    if (s == "rotation") return TransformCurve::Property::Rotation;
    if (s == "scale") return TransformCurve::Property::Scale;
    return std::nullopt;
}

}  // namespace

// Only `file` is opened; `path` is merely stored in the controller as its name. When reading
// fails, `error` is left as ReadJsonFile set it.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& file,
                                                                 const std::string& path,
                                                                 std::string& error) {
    auto document = ReadJsonFile(file, error);
    if (!document) return nullptr;
    return FromJson(*document, path, error);
}

// Returns a complete controller or null with `error` set. The half-built object is held by a local
// shared pointer, so any early return frees it and no partial controller escapes.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& document, std::string path,
                                                                 std::string& error) {
    // Needed because Fail writes only into an empty string: text left from an earlier load would
    // hide the message of this one.
    error.clear();
    Parser p{error};
    if (!document.is_object()) {
        p.Fail("a controller should be a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->m_path = std::move(path);

    // --- parameters
    const json* params = p.List(document, "parameters", "controller");
    if (!params) return nullptr;
    for (std::size_t i = 0; i < params->size(); ++i) {
        const json& node = (*params)[i];
        const std::string where = "parameter " + std::to_string(i);
        // The comma expression stores the message, drops Fail's false and returns null. The same
        // form is used for the faults found below.
        if (!node.is_object()) return p.Fail(where + " should be an object"), nullptr;
        AnimatorParameter param;
        auto name = p.Text(node, "name", where, true);
        auto typeName = p.Text(node, "type", where, true);
        if (!name || !typeName) return nullptr;
        auto type = ParameterType(*typeName);
        if (!type) return p.Fail(where + ": unknown type '" + *typeName + "'"), nullptr;
        param.name = *name;
        param.type = *type;
        // The type decides which of the default fields is filled, so it has to be known by now.
        // Without the key the parameter keeps the defaults of AnimatorParameter.
        if (const auto d = node.find("default"); d != node.end()) {
            if (param.type == AnimatorParameterType::Bool || param.type == AnimatorParameterType::Trigger) {
                if (!d->is_boolean()) return p.Fail(where + ": 'default' should be true or false"), nullptr;
                param.defaultBool = d->get<bool>();
            } else if (!d->is_number()) {
                return p.Fail(where + ": 'default' should be a number"), nullptr;
            } else if (param.type == AnimatorParameterType::Int) {
                param.defaultInt = d->get<int>();
            } else {
                param.defaultFloat = d->get<float>();
            }
        }
        // The list's size before the append is the index the new parameter will get, so emplace
        // must come before push_back. Emplace refuses a name already present, which is how
        // duplicates are found. Clips and states use the same pattern.
        if (!c->m_parameterIndex.emplace(param.name, static_cast<int>(c->m_parameters.size())).second)
            return p.Fail("parameter '" + param.name + "' is declared twice"), nullptr;
        c->m_parameters.push_back(std::move(param));
    }

    // --- clips
    const json* clips = p.List(document, "clips", "controller");
    if (!clips) return nullptr;
    for (std::size_t i = 0; i < clips->size(); ++i) {
        const json& node = (*clips)[i];
        std::string where = "clip " + std::to_string(i);
        if (!node.is_object()) return p.Fail(where + " should be an object"), nullptr;
        auto name = p.Text(node, "name", where, true);
        if (!name) return nullptr;
        where = "clip '" + *name + "'";
        auto length = p.Number(node, "length", 0, where);
        auto loop = p.Bool(node, "loop", false, where);
        if (!length || !loop) return nullptr;
        if (*length < 0) return p.Fail(where + ": negative length"), nullptr;
        auto clip = std::make_shared<AnimationClip>(*name, *length, *loop);
        const json* events = p.List(node, "events", where);
        if (!events) return nullptr;
        std::vector<AnimationEvent> list;
        for (std::size_t k = 0; k < events->size(); ++k) {
            const json& e = (*events)[k];
            const std::string ew = where + " event " + std::to_string(k);
            if (!e.is_object()) return p.Fail(ew + " should be an object"), nullptr;
            auto time = p.Number(e, "time", 0, ew);
            auto function = p.Text(e, "function", ew, true);
            auto argument = p.Text(e, "argument", ew, false);
            if (!time || !function || !argument) return nullptr;
            // Only negative times are refused. A time beyond the clip's length is accepted on
            // purpose of the playback rules: the animator still fires such an event, once the
            // state has played that long or at the end of a looping pass.
            if (*time < 0) return p.Fail(ew + ": negative time"), nullptr;
            list.push_back(AnimationEvent{*time, *function, *argument});
        }
        clip->SetEvents(std::move(list));
        const json* curves = p.List(node, "curves", where);
        if (!curves) return nullptr;
        for (std::size_t k = 0; k < curves->size(); ++k) {
            const json& cn = (*curves)[k];
            const std::string cw = where + " curve " + std::to_string(k);
            if (!cn.is_object()) return p.Fail(cw + " should be an object"), nullptr;
            // The path is optional, and an absent one is stored as an empty string; the property
            // has no default and must be named.
            auto curvePath = p.Text(cn, "path", cw, false);
            auto propName = p.Text(cn, "property", cw, true);
            if (!curvePath || !propName) return nullptr;
            auto prop = CurveProperty(*propName);
            if (!prop) return p.Fail(cw + ": unknown property '" + *propName + "'"), nullptr;
            TransformCurve curve;
            curve.path = *curvePath;
            curve.property = *prop;
            const json* keys = p.List(cn, "keys", cw);
            if (!keys) return nullptr;
            for (std::size_t q = 0; q < keys->size(); ++q) {
                const json& kn = (*keys)[q];
                const std::string kw = cw + " key " + std::to_string(q);
                if (!kn.is_object()) return p.Fail(kw + " should be an object"), nullptr;
                auto time = p.Number(kn, "time", 0, kw);
                auto value = p.Vec3(kn, kw);
                if (!time || !value) return nullptr;
                TransformCurve::Key key;
                key.time = *time;
                // Rotation keys are written as three Euler angles and converted once here, so the
                // curve holds quaternions in `rotation`. Position and scale keys use `value`
                // instead; the property therefore has to be set before the keys are read.
                if (curve.property == TransformCurve::Property::Rotation)
                    key.rotation = Transform::EulerToQuat(*value);
                else
                    key.value = *value;
                curve.keys.push_back(key);
            }
            clip->AddCurve(std::move(curve));
        }
        if (!c->m_clipIndex.emplace(*name, static_cast<int>(c->m_clips.size())).second)
            return p.Fail("clip '" + *name + "' is declared twice"), nullptr;
        c->m_clips.push_back(std::move(clip));
    }

    // --- states
    const json* states = p.List(document, "states", "controller");
    if (!states) return nullptr;
    for (std::size_t i = 0; i < states->size(); ++i) {
        const json& node = (*states)[i];
        std::string where = "state " + std::to_string(i);
        if (!node.is_object()) return p.Fail(where + " should be an object"), nullptr;
        auto name = p.Text(node, "name", where, true);
        if (!name) return nullptr;
        where = "state '" + *name + "'";
        AnimatorState state;
        state.name = *name;
        auto clipName = p.Text(node, "clip", where, false);
        auto speed = p.Number(node, "speed", 1, where);
        auto speedParameter = p.Text(node, "speedParameter", where, false);
        if (!clipName || !speed || !speedParameter) return nullptr;
        // A state may name no clip. It is then either a blend tree, read below, or a state without
        // motion, which is accepted too.
        if (!clipName->empty()) {
            // FindClip is asked first so that the iterator is dereferenced only when the name
            // exists; otherwise -1 leads to the error on the next line.
            const int clip = c->FindClip(*clipName) ? c->m_clipIndex.find(*clipName)->second : -1;
            if (clip < 0) return p.Fail(where + ": no clip '" + *clipName + "'"), nullptr;
            state.clip = clip;
            state.length = c->m_clips[static_cast<std::size_t>(clip)]->length();
        }
        if (const auto tree = node.find("blendTree"); tree != node.end()) {
            const std::string tw = where + " blend tree";
            if (!clipName->empty())
                return p.Fail(where + ": a state has a clip or a blend tree, not both"), nullptr;
            if (!tree->is_object()) return p.Fail(tw + " should be an object"), nullptr;
            auto parameter = p.Text(*tree, "parameter", tw, true);
            if (!parameter) return nullptr;
            state.blendParameter = *parameter;
            // Resolved to an index at load. The sign is tested before the type because -1, cast to
            // size_t, would index far outside the parameter list.
            state.blendParameterIndex = c->FindParameter(*parameter);
            if (state.blendParameterIndex < 0 ||
                c->m_parameters[static_cast<std::size_t>(state.blendParameterIndex)].type !=
                    AnimatorParameterType::Float)
                return p.Fail(tw + ": '" + *parameter + "' is not a float parameter"), nullptr;
            const json* motions = p.List(*tree, "motions", tw);
            if (!motions) return nullptr;
            // At least one motion is required: the loop default below takes the front motion,
            // which an empty list does not have.
            if (motions->empty()) return p.Fail(tw + " has no motions"), nullptr;
            for (std::size_t k = 0; k < motions->size(); ++k) {
                const json& mn = (*motions)[k];
                const std::string mw = tw + " motion " + std::to_string(k);
                if (!mn.is_object()) return p.Fail(mw + " should be an object"), nullptr;
                auto motionClip = p.Text(mn, "clip", mw, true);
                auto threshold = p.Number(mn, "threshold", 0, mw);
                if (!motionClip || !threshold) return nullptr;
                const auto found = c->m_clipIndex.find(*motionClip);
                if (found == c->m_clipIndex.end())
                    return p.Fail(mw + ": no clip '" + *motionClip + "'"), nullptr;
                state.motions.push_back(BlendMotion{found->second, *threshold});
            }
            // Playback looks for the two motions around the parameter, so they are put in rising
            // threshold order: 1, 0, 0.5 in the document become 0, 0.5, 1. The stable sort keeps
            // motions with equal thresholds in document order.
            std::stable_sort(
                state.motions.begin(), state.motions.end(),
                [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
            // The motions may differ in length, so a blend tree's time is counted in passes
            // instead of seconds: 0.5 is halfway through whichever clips are blended.
            state.length = 1;
        }
        // Picks the clip that supplies the loop default. For a blend tree this is the motion with
        // the lowest threshold, not the first one in the document, because the list has been
        // sorted by now.
        const int loopClip = state.isBlendTree() ? state.motions.front().clip : state.clip;
        // An explicit 'loop' on the state wins over the clip's own flag. The `loopClip >= 0` test
        // comes first so that a state without a clip defaults to false instead of indexing with a
        // negative number.
        auto loop = p.Bool(node, "loop",
                           loopClip >= 0 && c->m_clips[static_cast<std::size_t>(loopClip)]->loop(), where);
        if (!loop) return nullptr;
        state.loop = *loop;
        if (*speed < 0) return p.Fail(where + ": negative speed"), nullptr;
        state.speed = *speed;
        state.speedParameter = *speedParameter;
        // An empty name means that no parameter scales the speed. A given name must belong to a
        // float parameter, or the load fails.
        if (!state.speedParameter.empty()) {
            state.speedParameterIndex = c->FindParameter(state.speedParameter);
            if (state.speedParameterIndex < 0 ||
                c->m_parameters[static_cast<std::size_t>(state.speedParameterIndex)].type !=
                    AnimatorParameterType::Float)
                return p.Fail(where + ": speed parameter '" + state.speedParameter +
                              "' is not a float parameter"),
                       nullptr;
        }
        const json* behaviours = p.List(node, "behaviours", where);
        if (!behaviours) return nullptr;
        for (std::size_t k = 0; k < behaviours->size(); ++k) {
            const json& b = (*behaviours)[k];
            const std::string bw = where + " behaviour " + std::to_string(k);
            if (!b.is_object()) return p.Fail(bw + " should be an object"), nullptr;
            auto type = p.Text(b, "type", bw, true);
            if (!type) return nullptr;
            // Checked at load, so a misspelt type is reported with its state and position. It also
            // means that behaviour types have to be registered before a controller using them is
            // loaded.
            if (!StateBehaviourRegistry::Instance().Has(*type))
                return p.Fail(bw + ": unknown state behaviour '" + *type + "'"), nullptr;
            const auto fields = b.find("fields");
            if (fields != b.end() && !fields->is_object())
                return p.Fail(bw + ": 'fields' should be an object"), nullptr;
            // The fields are copied as JSON without looking inside; only their being an object is
            // checked. Absent fields become an empty object, so users of the entry need no null
            // case.
            state.behaviours.push_back(
                StateBehaviourEntry{*type, fields != b.end() ? *fields : json::object()});
        }
        if (!c->m_stateIndex.emplace(state.name, static_cast<int>(c->m_states.size())).second)
            return p.Fail("state '" + state.name + "' is declared twice"), nullptr;
        c->m_states.push_back(std::move(state));
    }
    // Has to follow the states, as the name is looked up among them. Without the key the first
    // state in the document is the default; with no states either, the member keeps its initial
    // value.
    if (auto it = document.find("defaultState"); it != document.end()) {
        if (!it->is_string()) return p.Fail("'defaultState' should be a text"), nullptr;
        c->m_defaultState = c->FindState(it->get<std::string>());
        if (c->m_defaultState < 0)
            return p.Fail("default state '" + it->get<std::string>() + "' does not exist"), nullptr;
    } else if (!c->m_states.empty()) {
        c->m_defaultState = 0;
    }

    // --- transitions
    const json* transitions = p.List(document, "transitions", "controller");
    if (!transitions) return nullptr;
    for (std::size_t i = 0; i < transitions->size(); ++i) {
        const json& node = (*transitions)[i];
        const std::string where = "transition " + std::to_string(i);
        if (!node.is_object()) return p.Fail(where + " should be an object"), nullptr;
        auto from = p.Text(node, "from", where, true);
        auto to = p.Text(node, "to", where, true);
        if (!from || !to) return nullptr;
        AnimatorTransition t;
        // -1 stands for any state, but FindState also returns -1 for an unknown name. That is why
        // the next line tests the text for "*" again before reporting an error, and why a state
        // named "*" cannot be addressed as a source.
        t.from = *from == "*" ? -1 : c->FindState(*from);
        if (*from != "*" && t.from < 0) return p.Fail(where + ": no state '" + *from + "'"), nullptr;
        t.to = c->FindState(*to);
        if (t.to < 0) return p.Fail(where + ": no state '" + *to + "'"), nullptr;
        // Presence matters, not the value: an exit time of 0 is a real exit point, while an absent
        // key leaves the transition to its conditions alone. The fallback of 1 passed to Number is
        // thus not reached.
        if (node.contains("exitTime")) {
            auto exit = p.Number(node, "exitTime", 1, where);
            if (!exit) return nullptr;
            if (*exit < 0) return p.Fail(where + ": negative exit time"), nullptr;
            if (t.from < 0) return p.Fail(where + ": an any-state transition takes no exit time"), nullptr;
            t.hasExitTime = true;
            t.exitTime = *exit;
        }
        // In seconds of the animator's clock. The default of 0 switches at once, without a
        // cross-fade.
        auto duration = p.Number(node, "duration", 0, where);
        if (!duration) return nullptr;
        if (*duration < 0) return p.Fail(where + ": negative duration"), nullptr;
        t.duration = *duration;
        auto toSelf = p.Bool(node, "canTransitionToSelf", true, where);
        if (!toSelf) return nullptr;
        t.canTransitionToSelf = *toSelf;
        const json* conditions = p.List(node, "conditions", where);
        if (!conditions) return nullptr;
        for (std::size_t k = 0; k < conditions->size(); ++k) {
            const json& cn = (*conditions)[k];
            const std::string cw = where + " condition " + std::to_string(k);
            if (!cn.is_object()) return p.Fail(cw + " should be an object"), nullptr;
            auto param = p.Text(cn, "parameter", cw, true);
            auto modeName = p.Text(cn, "mode", cw, true);
            // Optional and read for every mode, though if/ifnot have no use for a number. Left
            // out, it is 0, so "greater" alone means above zero.
            auto threshold = p.Number(cn, "threshold", 0, cw);
            if (!param || !modeName || !threshold) return nullptr;
            AnimatorCondition cond;
            cond.parameter = c->FindParameter(*param);
            if (cond.parameter < 0) return p.Fail(cw + ": no parameter '" + *param + "'"), nullptr;
            auto mode = ConditionMode(*modeName);
            if (!mode) return p.Fail(cw + ": unknown mode '" + *modeName + "'"), nullptr;
            // Looks up the parameter's type by index, which is valid here because a negative one
            // was refused above.
            if (!ModeFits(*mode, c->m_parameters[static_cast<std::size_t>(cond.parameter)].type))
                return p.Fail(cw + ": mode '" + *modeName + "' does not fit parameter '" + *param + "'"),
                       nullptr;
            cond.mode = *mode;
            cond.threshold = *threshold;
            t.conditions.push_back(cond);
        }
        // With neither, nothing would say when the transition is to be taken. An exit time alone
        // is enough, and so is a single condition.
        if (t.conditions.empty() && !t.hasExitTime)
            return p.Fail(where + ": needs conditions or an exit time"), nullptr;
        c->m_transitions.push_back(std::move(t));
    }
    // One list per state, empty where nothing applies, holding indices into m_transitions. Done
    // last, since it needs the final number of states and all transitions.
    c->m_transitionsByState.assign(c->m_states.size(), {});
    for (std::size_t s = 0; s < c->m_states.size(); ++s) {
        // Two passes put the any-state transitions ahead of the state's own, each group in
        // document order, which is the order the animator checks them in. With 0: A to B, 1: * to
        // C and 2: A to C, state A gets 1, 0, 2 and state B gets just 1. Merging the passes would
        // lose that priority.
        for (std::size_t i = 0; i < c->m_transitions.size(); ++i)
            if (c->m_transitions[i].from < 0) c->m_transitionsByState[s].push_back(static_cast<int>(i));
        for (std::size_t i = 0; i < c->m_transitions.size(); ++i)
            if (c->m_transitions[i].from == static_cast<int>(s))
                c->m_transitionsByState[s].push_back(static_cast<int>(i));
    }
    return c;
}

// Gives -1 for an unknown name, which callers must test before using it as an index. The indices
// stay in step with the lists because FromJson adds to both together.
int AnimatorController::FindParameter(std::string_view name) const {
    const auto it = m_parameterIndex.find(name);
    return it == m_parameterIndex.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
    const auto it = m_stateIndex.find(name);
    return it == m_stateIndex.end() ? -1 : it->second;
}

// Null for an unknown name. The shared pointer lets a caller keep the clip after the controller is
// gone.
std::shared_ptr<AnimationClip> AnimatorController::FindClip(std::string_view name) const {
    const auto it = m_clipIndex.find(name);
    return it == m_clipIndex.end() ? nullptr : m_clips[static_cast<std::size_t>(it->second)];
}

// 0 can mean an unknown clip or a clip of zero length; use FindClip where the difference matters.
float AnimatorController::ClipLength(std::string_view name) const {
    const auto clip = FindClip(name);
    return clip ? clip->length() : 0.0f;
}

// Takes any index, including the -1 of an animator that has not entered a state, and answers with
// a shared empty list when out of range. The reference otherwise points into the controller and
// lives only as long as it does.
const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
    static const std::vector<int> kNone;
    if (state < 0 || static_cast<std::size_t>(state) >= m_transitionsByState.size()) return kNone;
    return m_transitionsByState[static_cast<std::size_t>(state)];
}

}  // namespace engine
