/*
 * Builds animator controller documents as JSON: clips with curves and timed events, the states
 * that play them, and transitions driven by named parameters. The small helpers each shape one
 * piece, and the public methods assemble the pieces into whole documents without keeping any
 * state. Write then parses such a document into a controller and stores the JSON. States, clips,
 * parameters, object paths and event functions are tied together only by their strings, so a
 * rename must be made everywhere the string appears.
 */
#include "content/builders/PlayerControllers.h"

#include "content/builders/AnimationDocs.h"
#include "content/builders/BuildContext.h"
#include "engine/anim/AnimatorController.h"
#include "game/ui/UGUIAnimationEvent.h"

#include <iterator>
#include <string>
#include <vector>

namespace content {

namespace {

using nlohmann::json;

using animation_docs::Clip;
using animation_docs::Relay;
json Direct(float time, const char* function) {
    return animation_docs::Event(time, function);
}
json Key(float time, float x, float y, float z) {
    return animation_docs::Key(time, {x, y, z});
}
json Param(const char* name, const char* type) {
    return {{"name", name}, {"type", type}};
}
json State(const char* name, const char* clip) {
    return {{"name", name}, {"clip", clip}};
}
// The transition waits on its conditions alone and carries no exit time, so it can cut a clip
// short. Where two conditions are listed, such as for leaving "aim", they are meant to hold
// together.
json When(const char* from, const char* to, json conditions) {
    return {{"from", from}, {"to", to}, {"conditions", conditions}};
}
// Exit time is a fraction of the clip, not seconds: 1.0 is the end of a 0.15 s shot as well as of
// a 4.2 s intro. The empty condition list makes the hand-over depend on playback alone.
json AtEnd(const char* from, const char* to) {
    return {{"from", from}, {"to", to}, {"exitTime", 1.0f}, {"conditions", json::array()}};
}
// The threshold matters for a comparison such as "equals"; the "if" and "ifnot" conditions here
// leave it at 0.
json Cond(const char* parameter, const char* mode, float threshold = 0) {
    return {{"parameter", parameter}, {"mode", mode}, {"threshold", threshold}};
}
// A curve of the local position of the object at `path` (relative to the animator's object).
json Move(const char* path, json keys) {
    return {{"path", path}, {"property", "position"}, {"keys", keys}};
}
// Rotation keys hold angles about x, y and z, unlike the offsets in Move.
json Turn(const char* path, json keys) {
    return {{"path", path}, {"property", "rotation"}, {"keys", keys}};
}

}  // namespace

// The curves use an empty path, so they move the animator's own object. The moving clips finish at
// the zero offset that idle holds, so the return to idle does not jump.
json PlayerControllers::ScopeWeapon() {
    json clips = json::array();
    clips.push_back(Clip("idle", 1.0f, true, json::array(), {Move("", {Key(0, 0, 0, 0)})}));
    clips.push_back(Clip("pickup", 0.4f, false, json::array(), {Move("", {Key(0, 0, -0.3f, 0), Key(0.4f, 0, 0, 0)})}));
    // The event time, the last keys and the clip length all agree at 1.2, so the touch is handed
    // back just as the weapon is level again. Change them together.
    clips.push_back(Clip("reloading", 1.2f, false, {Relay(1.2f, "TouchEndChangeMagazines")},
                         {Move("", {Key(0, 0, 0, 0), Key(0.4f, 0, -0.25f, 0), Key(0.9f, 0, -0.25f, 0), Key(1.2f, 0, 0, 0)}),
                          Turn("", {Key(0, 0, 0, 0), Key(0.4f, 0, 0, 25), Key(0.9f, 0, 0, 25), Key(1.2f, 0, 0, 0)})}));
    clips.push_back(Clip("chambering", 0.6f, false, {Relay(0.6f, "TouchEndChangeMagazines")},
                         {Move("", {Key(0, 0, 0, 0), Key(0.3f, 0, -0.06f, -0.05f), Key(0.6f, 0, 0, 0)})}));
    clips.push_back(Clip("shot", 0.15f, false, json::array(),
                         {Move("", {Key(0, 0, 0, 0), Key(0.05f, 0, 0.02f, -0.12f), Key(0.15f, 0, 0, 0)})}));
    json states = json::array();
    for (const char* s : {"idle", "pickup", "reloading", "chambering", "shot"}) states.push_back(State(s, s));
    json transitions = json::array();
    // A shot and its chambering are asked for in the same frame: the shot plays first, then the
    // chambering, whose end hands touch back.
    transitions.push_back(When("*", "reloading", {Cond("t_reloading", "if")}));
    transitions.push_back(When("*", "shot", {Cond("t_shot", "if")}));
    for (const char* from : {"idle", "pickup"})
        transitions.push_back(When(from, "chambering", {Cond("t_chambering", "if")}));
    // While a shot plays, a chambering request must wait for exit time 1.0; the direct entries
    // from idle and pickup do not apply here. Both this and the plain return to idle come due at
    // that moment, and this one is listed first.
    transitions.push_back({{"from", "shot"}, {"to", "chambering"}, {"exitTime", 1.0f}, {"conditions", {Cond("t_chambering", "if")}}});
    transitions.push_back(AtEnd("pickup", "idle"));
    transitions.push_back(AtEnd("reloading", "idle"));
    transitions.push_back(AtEnd("chambering", "idle"));
    transitions.push_back(AtEnd("shot", "idle"));
    return {{"parameters", {Param("b_pickup", "bool"), Param("t_reloading", "trigger"), Param("t_chambering", "trigger"),
                            Param("t_shot", "trigger")}},
            {"clips", clips},
            {"states", states},
            {"defaultState", "idle"},
            {"transitions", transitions}};
}

// A thrown weapon plays its shot once and goes back to idle, while other weapons loop the shot for
// as long as b_shoting is set. `shotSeconds` is the length of one shot and scales the later events
// and the kick.
json PlayerControllers::FpsWeapon(bool isThrow, float shotSeconds) {
    // The floor keeps the clip from having zero length and its keys from falling together. At 0.05
    // the events still run in order: 0, 0.01, 0.04 and 0.05.
    const float shot = shotSeconds > 0.05f ? shotSeconds : 0.05f;
    json clips = json::array();
    clips.push_back(Clip("idle", 1.0f, true, json::array(), {Move("weapon_point", {Key(0, 0, 0, 0), Key(0.5f, 0, 0.01f, 0), Key(1, 0, 0, 0)})}));
    clips.push_back(Clip("aim", 0.2f, true, json::array(), {Move("weapon_point", {Key(0, 0, 0.02f, 0.05f)})}));
    // With a shot of 0.5 s, CanShoot comes at 0.4 and ReloadEnd at 0.5, while the camera jump
    // stays at 0.01 whatever the length.
    json shotEvents = {Direct(0, "DoShoting"), Relay(0.01f, "DoCameraJump"), Direct(shot * 0.8f, "CanShoot"),
                       Direct(shot, "ReloadEnd")};
    clips.push_back(Clip("shot", shot, !isThrow, shotEvents,
                         {Move("weapon_point", {Key(0, 0, 0, 0), Key(shot * 0.3f, 0, 0.01f, -0.06f), Key(shot, 0, 0, 0)})}));
    // ReloadEnd comes at 1.2, while the weapon is still rising from its lowered pose; EndChange
    // waits for the end of the clip at 1.4.
    clips.push_back(Clip("reloading", 1.4f, false, {Direct(1.2f, "ReloadEnd"), Relay(1.4f, "EndChange")},
                         {Move("weapon_point", {Key(0, 0, 0, 0), Key(0.5f, 0, -0.2f, 0), Key(1.0f, 0, -0.2f, 0), Key(1.4f, 0, 0, 0)})}));
    json states = json::array();
    for (const char* s : {"idle", "aim", "shot", "reloading"}) states.push_back(State(s, s));
    json transitions = json::array();
    transitions.push_back(When("*", "reloading", {Cond("t_reloading", "if")}));
    transitions.push_back(When("idle", "aim", {Cond("b_aim", "if")}));
    // Both flags must be clear, so releasing the aim while firing does not drop to idle first; the
    // b_shoting transition to the shot applies instead.
    transitions.push_back(When("aim", "idle", {Cond("b_aim", "ifnot"), Cond("b_shoting", "ifnot")}));
    transitions.push_back(When("aim", "shot", {Cond("b_shoting", "if")}));
    transitions.push_back(When("idle", "shot", {Cond("b_shoting", "if")}));
    // The shot returns to idle rather than to aim, and a b_aim that is still set leads from there
    // back to aim. For a thrown weapon the end of the clip decides, even if b_shoting is still
    // set.
    if (isThrow)
        transitions.push_back(AtEnd("shot", "idle"));
    else
        transitions.push_back(When("shot", "idle", {Cond("b_shoting", "ifnot")}));
    transitions.push_back(AtEnd("reloading", "idle"));
    return {{"parameters", {Param("b_aim", "bool"), Param("b_shoting", "bool"), Param("t_reloading", "trigger"),
                            Param("f_aim_jump", "float")}},
            {"clips", clips},
            {"states", states},
            {"defaultState", "idle"},
            {"transitions", transitions}};
}

// The idle clip has no curves, so the shot clip's own last key has to bring the scale back to 1.
json PlayerControllers::Crosshair() {
    json clips = json::array();
    clips.push_back(Clip("idle", 1.0f, true));
    clips.push_back(Clip("shot", 0.12f, false, json::array(),
                         {{{"path", ""}, {"property", "scale"}, {"keys", {Key(0, 1, 1, 1), Key(0.04f, 1.3f, 1.3f, 1), Key(0.12f, 1, 1, 1)}}}}));
    return {{"parameters", {Param("f_aim_jump", "float"), Param("t_shot", "trigger")}},
            {"clips", clips},
            {"states", {State("idle", "idle"), State("shot", "shot")}},
            {"defaultState", "idle"},
            {"transitions", {When("*", "shot", {Cond("t_shot", "if")}), AtEnd("shot", "idle")}}};
}

// The pulse starts and ends at scale 1, so its loop has no visible seam. The normal clip holds a
// key at scale 1, which restores the size when b_free clears in the middle of a pulse.
json PlayerControllers::RpgButton() {
    json pulse = {{{"path", ""}, {"property", "scale"}, {"keys", {Key(0, 1, 1, 1), Key(0.4f, 1.12f, 1.12f, 1), Key(0.8f, 1, 1, 1)}}}};
    return {{"parameters", {Param("b_free", "bool")}},
            {"clips", {Clip("normal", 1.0f, true, json::array(), {{{"path", ""}, {"property", "scale"}, {"keys", {Key(0, 1, 1, 1)}}}}),
                       Clip("free", 0.8f, true, json::array(), pulse)}},
            {"states", {State("normal", "normal"), State("free", "free")}},
            {"defaultState", "normal"},
            {"transitions", {When("normal", "free", {Cond("b_free", "if")}), When("free", "normal", {Cond("b_free", "ifnot")})}}};
}

// The machine waits, plays the intro whose index equals i_level, then stays in play; shakes branch
// off wait and play and come back. The indices must be distinct, since a repeated one would add a
// second clip and state under the same name.
json PlayerControllers::CameraControl(const std::vector<int>& levelIndices) {
    json clips = json::array();
    json states = json::array();
    json transitions = json::array();
    clips.push_back(Clip("wait", 1.0f, true));
    clips.push_back(Clip("play", 1.0f, true));
    // Shakes move the camera group's child "shake" so they add to the aim's rotation.
    clips.push_back(Clip("shake", 0.3f, false, json::array(),
                         {Move("shake", {Key(0, 0, 0, 0), Key(0.05f, 0.08f, 0.05f, 0), Key(0.1f, -0.08f, -0.04f, 0),
                                         Key(0.2f, 0.04f, 0.02f, 0), Key(0.3f, 0, 0, 0)})}));
    clips.push_back(Clip("fpsshake", 0.12f, false, json::array(),
                         {Move("shake", {Key(0, 0, 0, 0), Key(0.04f, 0, 0.03f, -0.02f), Key(0.12f, 0, 0, 0)})}));
    clips.push_back(Clip("shootshake", 0.15f, false, json::array(),
                         {Move("shake", {Key(0, 0, 0, 0), Key(0.05f, 0, 0.05f, -0.04f), Key(0.15f, 0, 0, 0)})}));
    clips.push_back(Clip("hitshake", 0.25f, false, json::array(),
                         {Move("shake", {Key(0, 0, 0, 0), Key(0.05f, 0.05f, -0.05f, 0), Key(0.15f, -0.04f, 0.03f, 0), Key(0.25f, 0, 0, 0)})}));
    states.push_back(State("wait", "wait"));
    states.push_back(State("play", "play"));
    // A shake returns to the state it interrupted, so that one during the home screen (a giant's step)
    // leaves the intro still to start, and none ever cuts an intro short: an intro must reach its last
    // event or play never starts. The "_wait" copies are the shakes taken while waiting.
    const char* shakes[] = {"shake", "fpsshake", "shootshake", "hitshake"};
    const char* triggers[] = {"t_shake", "t_fpsshake", "t_shootshake", "t_hitshake"};
    for (const char* s : shakes) {
        states.push_back(State(s, s));
        // Both copies play the same clip and differ only in where they return. The temporary
        // string lives until the end of this statement, by which time State has copied the name
        // into the JSON.
        states.push_back(State((std::string(s) + "_wait").c_str(), s));
    }
    // Each intro starts down on the street among the people, 8 above it and 38 ahead, looking up the
    // avenue at the giants, and rises back to the sniper's post; the events follow their order and
    // the last one hands over to play. The keys are in the aim's frame, pitched kRestPitch down: a
    // key (u, f) lies 0.98u - 0.19f above and 0.19u + 0.98f ahead of the post.
    for (int index : levelIndices) {
        const std::string name = "intro_" + std::to_string(index);
        // Even indices start to the right of the axis at x = 4 and odd ones at x = -4, with the
        // yaw mirrored to match.
        const float side = (index % 2 == 0) ? 1.0f : -1.0f;
        json events = {Relay(0.6f, "GiantsAttack"), Relay(1.6f, "LookSmallHuman"), Relay(2.8f, "LookGiants"),
                       Relay(3.8f, "StartAction"), Relay(4.2f, "EndMovieView")};
        // Worked through for the first key, u = -14.4 and f = 41.6 give 0.98u - 0.19f = -22 and
        // 0.19u + 0.98f = 38: 22 below the post and 38 ahead. The key at 1.6 s comes to 14 below
        // and 24 ahead, the one at 2.8 s to about 3 below and 8 ahead.
        json curves = {Move("shake", {Key(0, side * 4, -14.4f, 41.6f), Key(1.6f, side * 3, -9.2f, 26.3f),
                                      Key(2.8f, side * 1, -1.4f, 8.4f), Key(4.2f, 0, 0, 0)}),
                       Turn("shake", {Key(0, -8, side * -10, 0), Key(2.8f, 2, side * -3, 0), Key(4.2f, 0, 0, 0)})};
        clips.push_back({{"name", name}, {"length", 4.2f}, {"loop", false}, {"events", events}, {"curves", curves}});
        states.push_back({{"name", name}, {"clip", name}});
        // The trigger alone is not enough: an i_level that matches no listed index leaves the
        // machine in wait.
        transitions.push_back(When("wait", name.c_str(), {Cond("start", "if"), Cond("i_level", "equals", static_cast<float>(index))}));
        transitions.push_back(AtEnd(name.c_str(), "play"));
    }
    // Levels without an intro (-1) start playing at once; the game controller skips the animation.
    for (const char* base : {"wait", "play"}) {
        const std::string suffix = std::string(base) == "wait" ? "_wait" : "";
        std::vector<std::string> sources{base};
        // The sources are the base and its four shakes, so a new shake can interrupt a running
        // one, itself included. For wait, a t_hitshake during "shake_wait" leads to
        // "hitshake_wait" and then back to wait. Intros are left out of the sources on purpose of
        // the rule above.
        for (const char* s : shakes) sources.push_back(s + suffix);
        for (size_t k = 0; k < std::size(shakes); ++k)
            for (const std::string& from : sources)
                transitions.push_back(When(from.c_str(), (shakes[k] + suffix).c_str(), {Cond(triggers[k], "if")}));
        for (const char* s : shakes) transitions.push_back(AtEnd((s + suffix).c_str(), base));
    }
    return {{"parameters", {Param("i_level", "int"), Param("start", "trigger"), Param("f_shake", "float"),
                            Param("t_shake", "trigger"), Param("t_fpsshake", "trigger"), Param("t_shootshake", "trigger"),
                            Param("t_hitshake", "trigger")}},
            {"clips", clips},
            {"states", states},
            {"defaultState", "wait"},
            {"transitions", transitions}};
}

// Returns the controller parsed from `document`, or null after reporting the error through `ctx`,
// so callers must check the result. `path` has no extension; ".controller" is added for the stored
// file.
std::shared_ptr<engine::AnimatorController> PlayerControllers::Write(BuildContext& ctx, const std::string& path,
                                                                     const nlohmann::json& document) {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(document, path, error);
    // Parsing comes before writing, so a document that the animator rejects is never stored.
    if (!controller) {
        ctx.Error(path + ": " + error);
        return nullptr;
    }
    ctx.WriteJson(path + ".controller", document);
    return controller;
}

}  // namespace content
