// The giant ape "Entities/Prefabs/Character/kingkong", the siren "Entities/Prefabs/Character/siren"
// and the flyer "Entities/Prefabs/Character/flyer", with their animator controllers. Each is a kit
// skeleton of its plan whose parts are skinned renderers with a PropGiantsBody and a trigger collider,
// over a ragdoll of muscles named as the parts. The ape and the siren carry a "SignPoint" loop of
// marked points, the flyer its node, hover and land paths with their carts; levels move them.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/AnimationDocs.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/EnemyBuild.h"
#include "content/kit/Body.h"
#include "content/kit/Materials.h"
#include "content/kit/Palette.h"
#include "content/kit/Skeleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/JsonFieldReader.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollHitBroadcaster.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"
#include "game/data/GameLayers.h"
#include "game/enemies/AnimatorCallBack.h"
#include "game/enemies/BulletLaser.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/CharacterKingKong.h"
#include "game/enemies/CharacterSiren.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/level/SignPointAction.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace {

using content::BuildContext;
using game::BodyPart;
namespace eb = content::enemy_build;
// Picks, in BuildCreature, the body plan, the part list, the game component and the controller.
// The choices there end in a plain else, so another value added here would be built as a flyer
// until each of them is extended.
enum class Kind { Ape, Siren, Fly };

// Ties one dressed part of the kit skeleton to the object the prefab needs: where to find it, what
// to call it afterwards and how the game classes a hit on it.
struct Role {
    // Looks the part up under the instantiated body and also names its skinned mesh resource, so
    // the mesh keeps the kit's name after the object is renamed.
    std::string kitName;
    // Given both to the part and to its ragdoll muscle, which keeps the two hierarchies matching
    // by name.
    std::string name;
    // Decides hit points, layer and material as well as the hit class. Several roles may share a
    // value, as the siren's torso and tail do.
    BodyPart kind;
};

// The torso has to stay first: the first part that gets built supplies the muscle under which the
// later muscles are parented. The ape ends up with six roles, the siren with five and the flyer
// with nine.
std::vector<Role> Roles(Kind kind) {
    std::vector<Role> roles = {{kit::parts::kTorso, "Body", BodyPart::Body},
                               {kit::parts::kHead, "Head", BodyPart::Head},
                               {"LeftUpperArm", "LeftArm", BodyPart::LeftArm},
                               {"RightUpperArm", "RightArm", BodyPart::RightArm}};
    // The siren's plan has a tail where the other two have legs, so asking for thighs there would
    // only produce names that find no part.
    if (kind != Kind::Siren) {
        roles.push_back({"LeftThigh", "LeftThigh", BodyPart::LeftThigh});
        roles.push_back({"RightThigh", "RightThigh", BodyPart::RightThigh});
    } else {
        // Classed as Body, so the tail gets 40 hit points like the torso, not the 10 of a limb.
        roles.push_back({"Tail0", "Tail", BodyPart::Body});
    }
    if (kind == Kind::Fly) {
        roles.push_back({"LeftWing", "LeftWing", BodyPart::LeftWing});
        roles.push_back({"RightWing", "RightWing", BodyPart::RightWing});
        roles.push_back({kit::parts::kEyes, "Eye", BodyPart::Eye});
    }
    return roles;
}

using content::animation_docs::Event;
using content::animation_docs::Keys;
using content::animation_docs::Relay;
namespace docs = content::animation_docs;

// An animator controller under construction: parameters, clips whose curves move the bones, states
// and transitions, written as the ".controller" resource.
class Controller {
public:
    // Builds each bone's slash-separated path from its parent's finished path, so a bone "B" under
    // "A" becomes "A/B". This relies on parents coming before children in the bone list; a child
    // met first would read an empty parent path.
    explicit Controller(const kit::Skeleton& sk) {
        for (const kit::Bone& b : sk.bones())
            m_paths[b.name] = (b.parent >= 0 ? m_paths[sk.bone(b.parent).name] + "/" : "") + b.name;
    }
    // Appends without looking for duplicates, so each name should be declared once. Triggered
    // declares its own trigger, and a caller must not declare that one again.
    void Param(const std::string& name, const char* type) { m_params.push_back({{"name", name}, {"type", type}}); }
    // A rotation (Euler degrees) or position curve of a bone below the animator.
    nlohmann::json Rot(std::string_view bone, const Keys& keys) const { return Curve(bone, "rotation", keys); }
    // Values are whole local positions, not offsets: callers start from the bone's bind position
    // and add or subtract from it.
    nlohmann::json Pos(std::string_view bone, const Keys& keys) const { return Curve(bone, "position", keys); }
    // A clip and the state playing it (named alike).
    void Clip(const std::string& name, float length, bool loop, nlohmann::json curves, nlohmann::json events = {},
              const std::string& speedParameter = "") {
        // Brings the events into one form. The default argument is null and becomes an empty
        // array, and a single event that arrives as a bare object is wrapped, since a one-element
        // braced list may turn into either the element or an array depending on the compiler.
        if (!events.is_array()) events = events.is_null() ? nlohmann::json::array() : nlohmann::json::array({events});
        m_clips.push_back(docs::Clip(name, length, loop, events, curves));
        // Clip and state share the name, so that one string serves Go, Triggered and the default
        // state alike.
        nlohmann::json state = {{"name", name}, {"clip", name}, {"loop", loop}};
        // Only clips that name a parameter get a speed entry. The walking and swimming loops use
        // it with "f_speed"; the other states are written with neither key.
        if (!speedParameter.empty()) {
            state["speed"] = 2.0;
            state["speedParameter"] = speedParameter;
        }
        m_states.push_back(state);
    }
    // A transition on conditions ({parameter, mode[, threshold]}), after `exitTime` when not negative.
    void Go(const std::string& from, const std::string& to, nlohmann::json conditions, float exitTime = -1,
            float duration = 0.2f) {
        // Both ends are state names and are not checked against the states gathered so far, so a
        // misspelt name goes into the resource unnoticed. "*" as the start stands for any state.
        nlohmann::json t = {{"from", from}, {"to", to}, {"duration", duration}, {"conditions", conditions}};
        // The exit time counts in clip lengths: 1.0 on a 2 s clip is its end at 2 s. A negative
        // value leaves the key out, while 0 is still written.
        if (exitTime >= 0) t["exitTime"] = exitTime;
        // An any-state transition also covers the state it leads to, so without this a trigger
        // repeated during a move could start the same move over.
        if (from == "*") t["canTransitionToSelf"] = false;
        m_transitions.push_back(t);
    }
    // The four condition helpers build the entries that Go expects. Conditions listed together in
    // one transition must all hold, which is how the siren tells its three strikes apart.
    static nlohmann::json If(const std::string& p) { return {{"parameter", p}, {"mode", "if"}}; }
    static nlohmann::json IfNot(const std::string& p) { return {{"parameter", p}, {"mode", "ifnot"}}; }
    static nlohmann::json Less(const std::string& p, float v) { return {{"parameter", p}, {"mode", "less"}, {"threshold", v}}; }
    // Less and Greater go with the float parameters; If and IfNot test bools and triggers and
    // carry no threshold.
    static nlohmann::json Greater(const std::string& p, float v) {
        return {{"parameter", p}, {"mode", "greater"}, {"threshold", v}};
    }
    // A one-shot move started by `trigger` from any state, going back to `back` at its end.
    void Triggered(const std::string& trigger, const std::string& clip, float length, nlohmann::json curves,
                   nlohmann::json events, const std::string& back) {
        // Bundles what a one-shot needs: the trigger, the clip with its state, the way in and the
        // way out. The way out has no condition, only the exit time, so the move plays through and
        // then blends back over 0.25 s.
        Param(trigger, "trigger");
        Clip(clip, length, false, std::move(curves), std::move(events));
        Go("*", clip, {If(trigger)});
        Go(clip, back, nlohmann::json::array(), 1.0f, 0.25f);
    }
    // Writes only what has been gathered up to this call, so it comes last in each controller
    // function. The default state must be the name of a clip added before.
    void Write(BuildContext& ctx, const std::string& path, const std::string& defaultState) const {
        ctx.WriteJson(path + ".controller", {{"parameters", m_params}, {"clips", m_clips}, {"states", m_states},
                                             {"defaultState", defaultState}, {"transitions", m_transitions}});
    }

private:
    nlohmann::json Curve(std::string_view bone, const char* property, const Keys& keys) const {
        // A bone that is not in the skeleton raises no error: its bare name is written as the
        // path. A curve that moves nothing is therefore worth checking for a misspelt bone.
        const auto it = m_paths.find(std::string(bone));
        return docs::Curve(it == m_paths.end() ? std::string(bone) : it->second, property, keys);
    }
    // Bone name to path below the animator, filled once by the constructor and only read
    // afterwards.
    std::map<std::string, std::string> m_paths;
    nlohmann::json m_params = nlohmann::json::array();
    nlohmann::json m_clips = nlohmann::json::array();
    nlohmann::json m_states = nlohmann::json::array();
    // Kept in the order of the Go calls, as the other three lists keep the order in which they
    // were filled.
    nlohmann::json m_transitions = nlohmann::json::array();
};

namespace B = kit::bones;
// The zero rotation, used as the rest key from which one-shot moves start and to which they
// return.
const glm::vec3 Z(0.0f);
// How deep the siren stands in the sea: its walking height is the quay's, the water lies 2 below.
constexpr float kSirenSink = 6.0f;

// The giant's attack-type triggers the ape and the siren answer to (nothing in their own behaviour
// fires them): a swing of the matching arm, leg or the head, ending with "AttackComplete".
void GiantAttackTriggers(Controller& c, const std::string& back) {
    // Each entry pairs a trigger with the single bone its swing turns. The trigger names must
    // differ from those the calling controller declares itself, because nothing merges duplicates.
    const std::vector<std::pair<std::string, std::string_view>> moves = {
        {"t_slap_l", B::kLUpperArm}, {"t_slap_r", B::kRUpperArm}, {"t_pick_l", B::kLUpperArm},
        {"t_pick_r", B::kRUpperArm}, {"t_fists_l", B::kLUpperArm}, {"t_fists_r", B::kRUpperArm},
        {"t_fists_foot", B::kSpine1}, {"t_trample", B::kSpine}, {"t_laser", B::kHead}};
    // Dropping the two-character prefix gives the clip name, so "t_slap_l" plays "slap_l". The
    // shake falls at 1 s, between the far end of the swing at 0.8 s and its return at 1.2 s, and
    // the completion event sits on the clip's last instant.
    for (const auto& [trigger, bone] : moves)
        c.Triggered(trigger, trigger.substr(2), 2.0f, {c.Rot(bone, {{0, Z}, {0.8f, {-90, 0, 0}}, {1.2f, {-20, 0, 0}}, {2, Z}})},
                    {Relay(1.0f, "PlayShake"), Relay(2.0f, "AttackComplete")}, back);
}

// The ape: stands hunched on its knuckles (spine leaning forward, long arms to the ground), knuckle-
// walks with arms and opposite legs together, rears up to roar and beat its chest, crouches and springs
// for its jumps, lunges, and rears up to slam both fists down to attack.
void ApeController(BuildContext& ctx, const std::string& path, const kit::Skeleton& sk) {
    Controller c(sk);
    for (const char* b : {"Move", "LeftArm", "RightArm", "LeftThigh", "RightThigh", "Head"})
        c.Param(b, "bool");
    for (const char* f : {"f_speed", "f_SuddenAttack", "f_Attack"})
        c.Param(f, "float");
    // Positive pitch leans forward. The head's -25 more than undoes the spine's 18, which keeps
    // the face up while the back is bent, and `upright` tips the spine backwards for the roar, the
    // chest beating and the take-off.
    const glm::vec3 lean(18, 0, 0), arm(-40, 0, 0), face(-25, 0, 0), upright(-28, 0, 0);
    // Adds to the pitch alone, so yaw and roll of the stance pass through unchanged.
    auto offset = [](glm::vec3 v, float x) { return v + glm::vec3(x, 0, 0); };
    // First and last keys are equal, so the loop closes without a jump. The arms do not move, yet
    // they need their two equal keys: without a curve they would not be held in the knuckle
    // stance.
    c.Clip("idle", 2.4f, true,
           {c.Rot(B::kSpine, {{0, lean}, {1.2f, offset(lean, -3)}, {2.4f, lean}}),
            c.Rot(B::kLUpperArm, {{0, arm}, {2.4f, arm}}), c.Rot(B::kRUpperArm, {{0, arm}, {2.4f, arm}}),
            c.Rot(B::kHead, {{0, face}, {0.8f, face + glm::vec3(0, 15, 0)}, {1.6f, face + glm::vec3(0, -15, 0)}, {2.4f, face}})});
    // At the start the left arm is at -40 - 22 = -62 with the right thigh at -20, both swung
    // forward, and half a cycle later the other pair is. Each calf bends midway through its own
    // thigh's forward swing, the left at 0.4 s and the right at 1.2 s.
    c.Clip("walk", 1.6f, true,
           {c.Rot(B::kSpine, {{0, offset(lean, 3) + glm::vec3(0, 0, 4)}, {0.8f, offset(lean, 3) + glm::vec3(0, 0, -4)},
                              {1.6f, offset(lean, 3) + glm::vec3(0, 0, 4)}}),
            c.Rot(B::kHead, {{0, face}, {1.6f, face}}),
            c.Rot(B::kLUpperArm, {{0, offset(arm, -22)}, {0.8f, offset(arm, 22)}, {1.6f, offset(arm, -22)}}),
            c.Rot(B::kRUpperArm, {{0, offset(arm, 22)}, {0.8f, offset(arm, -22)}, {1.6f, offset(arm, 22)}}),
            c.Rot(B::kLThigh, {{0, {20, 0, 0}}, {0.8f, {-20, 0, 0}}, {1.6f, {20, 0, 0}}}),
            c.Rot(B::kRThigh, {{0, {-20, 0, 0}}, {0.8f, {20, 0, 0}}, {1.6f, {-20, 0, 0}}}),
            c.Rot(B::kLCalf, {{0, Z}, {0.4f, {30, 0, 0}}, {0.8f, Z}, {1.6f, Z}}),
            c.Rot(B::kRCalf, {{0, Z}, {0.8f, Z}, {1.2f, {30, 0, 0}}, {1.6f, Z}})},
           {}, "f_speed");
    c.Go("idle", "walk", {Controller::If("Move")});
    c.Go("walk", "idle", {Controller::IfNot("Move")});
    // Spine and both arms through the given keys (times and offsets from the stance), back to it at 2 s.
    auto body = [&](const Keys& spine, const Keys& armsL, const Keys& armsR) -> nlohmann::json {
        // Adds the stance at 0 s and 2 s around the given keys, which must be in rising order
        // strictly between those times. The values are used as they stand and the stance is not
        // added to them: a spine key of 50 means 50 degrees, not 68.
        auto from = [](glm::vec3 stance, const Keys& keys) {
            Keys k{{0, stance}};
            for (const auto& [t, v] : keys)
                k.push_back({t, v});
            k.push_back({2.0f, stance});
            return k;
        };
        // An array of three curves, to which callers append curves for the head, legs or forearms
        // before making a clip of it.
        return {c.Rot(B::kSpine, from(lean, spine)), c.Rot(B::kLUpperArm, from(arm, armsL)),
                c.Rot(B::kRUpperArm, from(arm, armsR))};
    };
    // Bends down until `take`, stretches out 0.15 s later, and bends again 0.15 s after `land`.
    // For the keys to stay in order, take + 0.2 must come before land and land + 0.15 before 2 s;
    // the later landing of 1.8 s leaves just 0.05 s to straighten up.
    auto crouchAndSpring = [&](float take, float land) -> nlohmann::json {
        nlohmann::json curves = body({{take, {50, 0, 0}}, {take + 0.15f, upright}, {land, {20, 0, 0}}, {land + 0.15f, {50, 0, 0}}},
                                     {{take, {0, 0, 0}}, {take + 0.2f, {-160, 0, -20}}, {land, {-80, 0, 0}}, {land + 0.15f, arm}},
                                     {{take, {0, 0, 0}}, {take + 0.2f, {-160, 0, 20}}, {land, {-80, 0, 0}}, {land + 0.15f, arm}});
        // body() covers only the spine and upper arms, so the legs are added here with their own
        // rest keys at both ends.
        for (std::string_view thigh : {B::kLThigh, B::kRThigh})
            curves.push_back(c.Rot(thigh, {{0, Z}, {take, {-40, 0, 0}}, {take + 0.15f, {25, 0, 0}}, {land, {-10, 0, 0}},
                                           {land + 0.15f, {-40, 0, 0}}, {2, Z}}));
        // The knees fold by 55 degrees while the thighs come forward by 40, and they are straight
        // again at the moment of the spring.
        for (std::string_view calf : {B::kLCalf, B::kRCalf})
            curves.push_back(c.Rot(calf, {{0, Z}, {take, {55, 0, 0}}, {take + 0.15f, Z}, {land + 0.15f, {55, 0, 0}}, {2, Z}}));
        return curves;
    };
    // The event times repeat the arguments by hand: the jump starts with the take-off key at 0.4 s
    // and the shake follows the landing at 1.05 s. Moving one means moving the other, or the body
    // leaves the ground out of step with its pose.
    c.Triggered("t_JumpTower", "JumpTower", 2.0f, crouchAndSpring(0.4f, 1.05f),
                {Relay(0.4f, "DoJumpTower"), Relay(1.1f, "PlayShake"), Relay(2.0f, "AnimatorComplete")}, "idle");
    // The same movement with a longer flight, from 0.3 s to 1.8 s, so nearly the whole clip is
    // spent in the air.
    c.Triggered("t_JumpPoint", "JumpPoint", 2.0f, crouchAndSpring(0.3f, 1.8f),
                {Relay(0.3f, "DoJumpPoint"), Relay(1.8f, "PlayShake"), Relay(2.0f, "AnimatorComplete")}, "idle");
    // Crouches at 0.2 s, throws both arms forward by 0.6 s and comes down at 1.0 s, which is when
    // the shake is sent.
    nlohmann::json lunge = body({{0.2f, {50, 0, 0}}, {0.6f, {15, 0, 0}}, {1.0f, {55, 0, 0}}, {1.5f, {45, 0, 0}}},
                                {{0.2f, {10, 0, 0}}, {0.6f, {-130, 0, -15}}, {1.0f, {-40, 0, 0}}, {1.5f, arm}},
                                {{0.2f, {10, 0, 0}}, {0.6f, {-130, 0, 15}}, {1.0f, {-40, 0, 0}}, {1.5f, arm}});
    lunge.push_back(c.Rot(B::kHead, {{0, face}, {0.6f, {-40, 0, 0}}, {1.0f, face}, {2, face}}));
    // The forward movement is started by the event at 0.2 s, on the crouch key. The two events at
    // 2 s are listed with the end of the attack ahead of the point's own animation.
    c.Triggered("t_SuddenAttack", "SuddenAttack", 2.0f, lunge,
                {Relay(0.2f, "DoSuddenAttack"), Relay(1.0f, "PlayShake"), Relay(2.0f, "AttackComplete"),
                 Relay(2.0f, "DoPointAnimator")}, "idle");
    // The arms are raised to -175 at 0.6 s and reach -50 at 1.0 s together with the deepest spine
    // bend, the instant at which the shake is sent.
    c.Triggered("t_Attack", "Attack", 2.0f,
                body({{0.6f, {-10, 0, 0}}, {1.0f, {55, 0, 0}}, {1.5f, {50, 0, 0}}},
                     {{0.6f, {-175, 0, -10}}, {1.0f, {-50, 0, 0}}, {1.5f, {-45, 0, 0}}},
                     {{0.6f, {-175, 0, 10}}, {1.0f, {-50, 0, 0}}, {1.5f, {-45, 0, 0}}}),
                {Relay(1.0f, "PlayShake"), Relay(2.0f, "AttackComplete")}, "idle");
    // Holds the reared-up spine from 0.4 s to 1.6 s with the arms spread to the sides by opposite
    // roll angles. The effect event at 0.5 s falls just after the pose is reached.
    nlohmann::json roar = body({{0.4f, upright}, {1.6f, upright}}, {{0.4f, {-40, 0, -75}}, {1.6f, {-50, 0, -80}}},
                               {{0.4f, {-40, 0, 75}}, {1.6f, {-50, 0, 80}}});
    roar.push_back(c.Rot(B::kHead, {{0, face}, {0.4f, {-30, 0, 0}}, {1.0f, {-35, 10, 0}}, {1.6f, {-35, -10, 0}}, {2, face}}));
    c.Triggered("t_Roar", "Roar", 2.0f, roar, {Relay(0.5f, "PlayRoarEffect"), Relay(2.0f, "AnimatorComplete")}, "idle");
    Keys beatL, beatR;
    // Seven keys per arm, 0.2 s apart, from 0.3 s (i = 0) to 1.5 s (i = 6). The arms swap poses on
    // each step, one at -80 while the other is at -45, which makes the beats alternate. All the
    // times stay below the closing key that body() puts at 2 s.
    for (int i = 0; i <= 6; ++i) {
        const float t = 0.3f + 0.2f * static_cast<float>(i);
        beatL.push_back({t, i % 2 ? glm::vec3(-80, 0, 25) : glm::vec3(-45, 0, 10)});
        beatR.push_back({t, i % 2 ? glm::vec3(-45, 0, -10) : glm::vec3(-80, 0, -25)});
    }
    nlohmann::json angry = body({{0.3f, upright}, {1.7f, upright}}, beatL, beatR);
    // The forearms stay bent from 0.3 s to 1.7 s, covering all the beats, so that the swinging
    // upper arms bring the fists to the chest.
    angry.push_back(c.Rot(B::kLForearm, {{0, Z}, {0.3f, {-70, 0, 0}}, {1.7f, {-70, 0, 0}}, {2, Z}}));
    angry.push_back(c.Rot(B::kRForearm, {{0, Z}, {0.3f, {-70, 0, 0}}, {1.7f, {-70, 0, 0}}, {2, Z}}));
    c.Triggered("t_Angry", "Angry", 2.0f, angry, {Relay(1.0f, "PlayShake"), Relay(2.0f, "AnimatorComplete")}, "idle");
    GiantAttackTriggers(c, "idle");
    c.Write(ctx, path, "idle");
}

// The siren: rises out of the sea when the level starts and stays sunk to the hips in it (`sink` below
// its bind pose); its tail sways as it swims; it strikes with its left arm, its right arm, or both
// ("i_Attack" 0, 1, 2).
void SirenController(BuildContext& ctx, const std::string& path, const kit::Skeleton& sk, float sink) {
    // `sink` is passed in so that the curves here and the lowered prefab in BuildCreature use one
    // depth.
    Controller c(sk);
    for (const char* b : {"Move", "LeftArm", "RightArm", "LeftThigh", "RightThigh", "Head"})
        c.Param(b, "bool");
    for (const char* f : {"f_speed", "i_Attack"})
        c.Param(f, "float");
    // Taken from the kit skeleton, which still has its bind pose. The instantiated body has
    // already been lowered, so starting from that one would subtract the depth twice.
    const glm::vec3 root = sk.bone(sk.Find(B::kRoot)).localPosition;
    // With a sink of 6 the root starts 26 below its bind height, overshoots to 5 below at 2.4 s
    // and settles at 6 below. The other clips leave the root's position alone; the end of this one
    // and the prefab's own pose agree on the depth, so it stays the same afterwards.
    c.Clip("rise", 3.0f, false,
           {c.Pos(B::kRoot, {{0, root - glm::vec3(0, sink + 20, 0)}, {2.4f, root - glm::vec3(0, sink - 1.0f, 0)},
                             {3.0f, root - glm::vec3(0, sink, 0)}}),
            c.Rot(B::kSpine, {{0, {30, 0, 0}}, {2.4f, {-12, 0, 0}}, {3, Z}}),
            c.Rot(B::kHead, {{0, {30, 0, 0}}, {2.4f, {-20, 0, 0}}, {3, Z}}),
            c.Rot(B::kLUpperArm, {{0, Z}, {2.0f, {-30, 0, -70}}, {3, Z}}),
            c.Rot(B::kRUpperArm, {{0, Z}, {2.0f, {-30, 0, 70}}, {3, Z}})});
    // Builds a looping side-to-side wave. `length` has to equal the length of the clip that uses
    // it, otherwise the end key and the loop point fall apart.
    auto sway = [&](float length, float angle) {
        nlohmann::json curves = nlohmann::json::array();
        for (int k = 0; k < sk.proportions().tailSegments; ++k) {
            // The first tail bone has the plain name and the following ones append their index,
            // starting at 1.
            const std::string bone = k == 0 ? std::string(B::kTail) : std::string(B::kTail) + std::to_string(k);
            // The swing widens towards the tip: for an angle of 8 the first segments turn by 4,
            // 5.6 and 7.2 degrees.
            const float a = angle * (0.5f + 0.2f * static_cast<float>(k));
            curves.push_back(c.Rot(bone, {{0, {0, a, 0}}, {length * 0.5f, {0, -a, 0}}, {length, {0, a, 0}}}));
        }
        // The upper spine rolls at three tenths of the angle, 2.4 degrees in the idle and 4.8 when
        // swimming, in step with the tail.
        curves.push_back(c.Rot(B::kSpine1, {{0, {0, 0, angle * 0.3f}}, {length * 0.5f, {0, 0, -angle * 0.3f}}, {length, {0, 0, angle * 0.3f}}}));
        return curves;
    };
    // The same wave serves both loops; swimming doubles the angle and takes 1.6 s where idling
    // takes 3 s. The arm curves added afterwards follow the same length and mirror each other in
    // roll.
    nlohmann::json idle = sway(3.0f, 8.0f);
    idle.push_back(c.Rot(B::kLUpperArm, {{0, {-10, 0, -20}}, {1.5f, {10, 0, -25}}, {3, {-10, 0, -20}}}));
    idle.push_back(c.Rot(B::kRUpperArm, {{0, {-10, 0, 20}}, {1.5f, {10, 0, 25}}, {3, {-10, 0, 20}}}));
    c.Clip("idle", 3.0f, true, idle);
    nlohmann::json swim = sway(1.6f, 16.0f);
    swim.push_back(c.Rot(B::kLUpperArm, {{0, {-70, 0, -10}}, {0.8f, {20, 0, -40}}, {1.6f, {-70, 0, -10}}}));
    swim.push_back(c.Rot(B::kRUpperArm, {{0, {-70, 0, 10}}, {0.8f, {20, 0, 40}}, {1.6f, {-70, 0, 10}}}));
    swim.push_back(c.Rot(B::kSpine, {{0, {12, 0, 0}}, {0.8f, {6, 0, 0}}, {1.6f, {12, 0, 0}}}));
    c.Clip("swim", 1.6f, true, swim, {}, "f_speed");
    // Has no condition, so it is taken as soon as the rise has played out. No transition leads
    // back, which makes the rise a one-time opening.
    c.Go("rise", "idle", nlohmann::json::array(), 1.0f, 0.3f);
    c.Go("idle", "swim", {Controller::If("Move")});
    c.Go("swim", "idle", {Controller::IfNot("Move")});
    // Declared once by hand because three states share this trigger. Triggered would declare it
    // again for each strike.
    c.Param("t_Attack", "trigger");
    const nlohmann::json strikeEvents = {Relay(1.0f, "PlayShake"), Relay(2.0f, "AttackComplete"), Relay(2.0f, "DoPointAnimator")};
    // The strikes differ only in which arms get a curve; the lean back at 0.6 s, the blow at 1.0 s
    // and the events are common. Each one returns to idle by itself at its end.
    auto strike = [&](const std::string& name, bool left, bool right) {
        nlohmann::json curves = {c.Rot(B::kSpine, {{0, Z}, {0.6f, {-20, 0, 0}}, {1.0f, {30, 0, 0}}, {2, Z}}),
                                 c.Rot(B::kHead, {{0, Z}, {0.6f, {-15, 0, 0}}, {1.0f, {10, 0, 0}}, {2, Z}})};
        if (left)
            curves.push_back(c.Rot(B::kLUpperArm, {{0, Z}, {0.6f, {-160, 0, -30}}, {1.0f, {-40, 0, 10}}, {2, Z}}));
        if (right)
            curves.push_back(c.Rot(B::kRUpperArm, {{0, Z}, {0.6f, {-160, 0, 30}}, {1.0f, {-40, 0, -10}}, {2, Z}}));
        c.Clip(name, 2.0f, false, curves, strikeEvents);
        c.Go(name, "idle", nlohmann::json::array(), 1.0f, 0.25f);
    };
    strike("attack_left", true, false);
    strike("attack_right", false, true);
    strike("attack_both", true, true);
    // The thresholds lie halfway between the whole numbers, so a float compares cleanly: 0 passes
    // only here, 1 lies between 0.5 and 1.5 and takes the right arm, and 2 is above 1.5 and takes
    // both.
    c.Go("*", "attack_left", {Controller::If("t_Attack"), Controller::Less("i_Attack", 0.5f)});
    c.Go("*", "attack_right", {Controller::If("t_Attack"), Controller::Greater("i_Attack", 0.5f), Controller::Less("i_Attack", 1.5f)});
    c.Go("*", "attack_both", {Controller::If("t_Attack"), Controller::Greater("i_Attack", 1.5f)});
    GiantAttackTriggers(c, "idle");
    c.Write(ctx, path, "rise");
}

// The flyer: hovers with slow wing beats, flies with fast ones leaning forward, leans into its laser,
// crumples and lies when knocked down, and gets up; once a wing is gone it stands and walks.
void FlyerController(BuildContext& ctx, const std::string& path, const kit::Skeleton& sk) {
    // Unlike the other two controllers this one sends its events through Event, not Relay; the
    // flyer's body carries an AnimatorCallBack where theirs carry a UGUIAnimationEvent.
    Controller c(sk);
    for (const char* b : {"b_move", "b_openEye", "LeftArm", "RightArm", "Head"})
        c.Param(b, "bool");
    // One full wing beat: up at both ends, down at half length. The signs are mirrored between
    // left and right, and the second wing bones add a smaller turn, for 35 up and 30 down another
    // 14 and 15 degrees, so the wing bends along its span. The legs are held trailing and the
    // spine dips 4 degrees further on the downstroke.
    auto flap = [&](float length, float up, float down, float lean) -> nlohmann::json {
        return {c.Rot(B::kLWing, {{0, {0, 0, -up}}, {length * 0.5f, {0, 0, down}}, {length, {0, 0, -up}}}),
                c.Rot(B::kRWing, {{0, {0, 0, up}}, {length * 0.5f, {0, 0, -down}}, {length, {0, 0, up}}}),
                c.Rot(B::kLWing1, {{0, {0, 0, -up * 0.4f}}, {length * 0.5f, {0, 0, down * 0.5f}}, {length, {0, 0, -up * 0.4f}}}),
                c.Rot(B::kRWing1, {{0, {0, 0, up * 0.4f}}, {length * 0.5f, {0, 0, -down * 0.5f}}, {length, {0, 0, up * 0.4f}}}),
                c.Rot(B::kLThigh, {{0, {25, 0, 0}}, {length, {25, 0, 0}}}),
                c.Rot(B::kRThigh, {{0, {30, 0, 0}}, {length, {30, 0, 0}}}),
                c.Rot(B::kLCalf, {{0, {25, 0, 0}}, {length, {25, 0, 0}}}),
                c.Rot(B::kRCalf, {{0, {25, 0, 0}}, {length, {25, 0, 0}}}),
                c.Rot(B::kSpine, {{0, {lean, 0, 0}}, {length * 0.5f, {lean + 4, 0, 0}}, {length, {lean, 0, 0}}})};
    };
    // The length is given twice, to the clip and to its curves, and both must change together.
    c.Clip("hover", 0.9f, true, flap(0.9f, 35, 30, 0));
    c.Clip("fly", 0.6f, true, flap(0.6f, 40, 35, 22));
    // Wings turned down to 55 degrees and beyond, well past the 30 of a hovering downstroke. Both
    // ground clips start from a copy of these curves.
    const nlohmann::json folded = {c.Rot(B::kLWing, {{0, {0, 0, 55}}, {2, {0, 0, 60}}}),
                                   c.Rot(B::kRWing, {{0, {0, 0, -55}}, {2, {0, 0, -60}}})};
    nlohmann::json stand = folded;
    stand.push_back(c.Rot(B::kSpine1, {{0, Z}, {1, {4, 0, 0}}, {2, Z}}));
    c.Clip("stand", 2.0f, true, stand);
    nlohmann::json walk = folded;
    // The thighs swing in opposite phase. They are appended one at a time to keep the clip a flat
    // list of curves next to the wings.
    for (const nlohmann::json& leg :
         {c.Rot(B::kLThigh, {{0, {-25, 0, 0}}, {0.6f, {25, 0, 0}}, {1.2f, {-25, 0, 0}}}),
          c.Rot(B::kRThigh, {{0, {25, 0, 0}}, {0.6f, {-25, 0, 0}}, {1.2f, {25, 0, 0}}})})
        walk.push_back(leg);
    c.Clip("walk_ground", 1.2f, true, walk);
    c.Go("hover", "fly", {Controller::If("b_move")});
    c.Go("fly", "hover", {Controller::IfNot("b_move")});
    // Losing either wing grounds the flyer from both air states, four transitions in all. No exit
    // time is given, so it does not wait for the beat to finish. Moves that end in "hover" also
    // come to "stand" this way as long as the bool is still set.
    for (const char* wing : {"LeftArm", "RightArm"})
        for (const char* from : {"hover", "fly"})
            c.Go(from, "stand", {Controller::If(wing)}, -1, 0.4f);
    c.Go("stand", "walk_ground", {Controller::If("b_move")});
    c.Go("walk_ground", "stand", {Controller::IfNot("b_move")});
    // The spine and head hold their forward lean from 0.3 s to 1.7 s, and the ready and end events
    // sit on exactly these keys, so the beam's time lies within the steady part of the pose.
    c.Triggered("t_laser", "laser", 2.0f,
                {c.Rot(B::kSpine1, {{0, Z}, {0.3f, {25, 0, 0}}, {1.7f, {25, 0, 0}}, {2, Z}}),
                 c.Rot(B::kHead, {{0, Z}, {0.3f, {15, 0, 0}}, {1.7f, {15, 0, 0}}, {2, Z}}),
                 c.Rot(B::kLWing, {{0, Z}, {0.3f, {0, 0, -10}}, {1.7f, {0, 0, -15}}, {2, Z}}),
                 c.Rot(B::kRWing, {{0, Z}, {0.3f, {0, 0, 10}}, {1.7f, {0, 0, 15}}, {2, Z}})},
                {Event(0.3f, "ReadyLaser"), Event(0.6f, "DoLaser"), Event(1.7f, "EndShot"), Event(2.0f, "AttackComplete")},
                "hover");
    // Knocked down: it crumples and lies on its back near the ground until it gets up.
    const glm::vec3 root = sk.bone(sk.Find(B::kRoot)).localPosition;
    // A quarter of the bind position, so a root 4 units up would lie 1 unit up. It scales with the
    // skeleton and needs no change when the height does.
    const glm::vec3 lying = root * 0.25f;
    c.Param("t_hit", "trigger");
    // Spelt out and not made by Triggered, since it goes on to "fallen" with a short 0.1 s blend
    // and not the usual 0.25 s. Its last keys for wings, pelvis and root equal the first ones of
    // "fallen", which hides the seam.
    c.Clip("hit", 0.8f, false,
           {c.Rot(B::kLWing, {{0, Z}, {0.3f, {0, 0, -80}}, {0.8f, {0, 0, 60}}}),
            c.Rot(B::kRWing, {{0, Z}, {0.3f, {0, 0, 80}}, {0.8f, {0, 0, -60}}}),
            c.Rot(B::kPelvis, {{0, Z}, {0.8f, {-80, 0, 0}}}), c.Pos(B::kRoot, {{0, root}, {0.8f, lying}})},
           {Event(0.1f, "Getdown")});
    // No transition starts from this state by name, so it loops until an any-state trigger takes
    // over, normally the one for getting up.
    c.Clip("fallen", 2.0f, true,
           {c.Rot(B::kPelvis, {{0, {-80, 0, 0}}, {2, {-82, 0, 0}}}), c.Pos(B::kRoot, {{0, lying}, {2, lying}}),
            c.Rot(B::kLWing, {{0, {0, 0, 60}}, {2, {0, 0, 60}}}), c.Rot(B::kRWing, {{0, {0, 0, -60}}, {2, {0, 0, -60}}})});
    c.Go("*", "hit", {Controller::If("t_hit")});
    c.Go("hit", "fallen", nlohmann::json::array(), 1.0f, 0.1f);
    // Begins in the pose of "fallen" and has the root back at its bind height at 1.4 s, before the
    // wings finish closing. The event that ends the knock-down is sent only at the very end.
    c.Triggered("t_getup_land", "getup_land", 2.0f,
                {c.Rot(B::kPelvis, {{0, {-80, 0, 0}}, {1.4f, {-10, 0, 0}}, {2, Z}}),
                 c.Pos(B::kRoot, {{0, lying}, {1.4f, root}, {2, root}}),
                 c.Rot(B::kLWing, {{0, {0, 0, 60}}, {1.4f, {0, 0, -40}}, {2, Z}}),
                 c.Rot(B::kRWing, {{0, {0, 0, -60}}, {1.4f, {0, 0, 40}}, {2, Z}})},
                {Event(2.0f, "GetUp")}, "hover");
    c.Write(ctx, path, "hover");
}

// Feeds the path through the animator's own field reading, as a set of fields with the one key.
// The path is given without the ".controller" ending that Write adds to the file.
void SetController(engine::Animator& a, const std::string& path) {
    const nlohmann::json fields = {{"controller", path}};
    engine::JsonFieldReader reader(fields, "creature animator");
    a.Fields(reader);
}

// Adds one stop under the holder, with the same speed and waiting time for all. The order of the
// calls is the order of the children, so inserting a point in between changes the sequence.
engine::GameObject* Point(engine::World& world, engine::Transform* holder, const glm::vec3& at,
                          game::SignPointAction::SignPointType type,
                          game::SignPointAction::AnimatorAction action = game::SignPointAction::AnimatorAction::None) {
    engine::GameObject* p = eb::Child(world, holder, "point", at);
    auto* point = p->AddComponent<game::SignPointAction>();
    point->en_SignPointType = type;
    point->en_AnimatorAction = action;
    point->f_MoveSpeed = 0.6f;
    point->f_IdleTime = 2.0f;
    return p;
}

// Gives each waypoint the same tangent whatever the direction to its neighbours, so the curve's
// shape depends on the positions alone. The caller gets the path back to hand it to a cart.
engine::CameraPath* MakePath(engine::World& world, engine::Transform* parent, const char* name,
                             const std::vector<glm::vec3>& points) {
    engine::GameObject* go = eb::Child(world, parent, name);
    auto* path = go->AddComponent<engine::CameraPath>();
    std::vector<engine::CameraPath::Waypoint> wps;
    for (const auto& p : points) {
        engine::CameraPath::Waypoint w;
        w.position = p;
        w.tangent = glm::vec3(0, 0, 3);
        wps.push_back(w);
    }
    path->SetWaypoints(wps);
    return path;
}

// The path has to be made first. The cart advances in the fixed step, in time with physics and not
// with the frame rate.
engine::PathCart* MakeCart(engine::World& world, engine::Transform* parent, const char* name,
                           engine::CameraPath* path, float speed) {
    engine::GameObject* go = eb::Child(world, parent, name);
    auto* cart = go->AddComponent<engine::PathCart>();
    cart->SetPath(path);
    cart->SetSpeed(speed);
    cart->SetUpdateMethod(engine::PathCart::UpdateMethod::FixedUpdate);
    return cart;
}

// Assembles one creature in a temporary hierarchy, writes its controller and template, and removes
// the hierarchy again. The order matters: the body must exist before its parts are converted, and
// everything must be attached before the template is written.
void BuildCreature(BuildContext& ctx, Kind kind) {
    engine::World& world = ctx.world();
    // Also forms the mesh folder, the controller path and the template path, so changing a name
    // here moves all the resources that others load by path.
    const std::string name = kind == Kind::Ape ? "kingkong" : kind == Kind::Siren ? "siren" : "flyer";
    engine::GameObject* staging = eb::Staging(world, "staging");
    engine::GameObject* root = eb::Child(world, staging->transform(), name);

    kit::BodyProportions p;
    kit::BodyStyle style;
    style.segments = 10;
    if (kind == Kind::Ape) {
        p.plan = kit::BodyPlan::Quadruped;
        p.height = 12.0f;
        p.hunch = 0.25f;
        // Bulky: a broad deep chest and thick arms.
        p.shoulderWidth = 0.38f;
        p.torsoDepth = 0.24f;
        p.limbThickness = 0.09f;
        p.headSize = 0.2f;
        // Fur all over: the legs in the skin's colour too.
        style.skin = kit::Colour{0x4A3B32};
        style.cloth = style.skin;
    } else if (kind == Kind::Siren) {
        p.plan = kit::BodyPlan::Tail;
        p.height = 21.0f;
        // Sea-green skin and a darker green tail: apart from the blue sea behind it.
        style.skin = kit::palette::character::kSkinMoss;
        style.cloth = kit::palette::harbour::kContainerGreen;
    } else {
        p.plan = kit::BodyPlan::Winged;
        p.height = 9.0f;
        p.wingspan = 20.0f;
        style.skin = kit::palette::character::kSkinViolet;
        style.accent = kit::Colour{0x8E6FB5};
    }
    // Kept until the end of the function: the body is instantiated from it, and the controllers
    // read bone paths and bind positions from it.
    kit::Skeleton sk = kit::Skeleton::Humanoid(p);
    kit::DressBody(sk, style);
    const std::string meshFolder = "Entities/Meshes/Creature/" + name;
    const std::string lit(kit::materials::kVertexLit);
    engine::GameObject* body = sk.Instantiate(ctx, "body", meshFolder, {lit});
    // Lowers only the instance. The skeleton keeps its bind pose, which is what SirenController
    // subtracts the depth from.
    if (kind == Kind::Siren)
        if (engine::Transform* hips = body->transform()->Find(std::string(kit::bones::kRoot)))
            hips->SetLocalPosition(hips->localPosition() - glm::vec3(0, kSirenSink, 0));
    // False keeps the local placement instead of preserving the world one.
    body->transform()->SetParent(root->transform(), false);
    auto* animator = body->AddComponent<engine::Animator>();
    const std::string controller = "Entities/Animation/Creature/" + name;
    SetController(*animator, controller);

    // A sibling of the body, so the muscles do not hang below the animated bones; each muscle is
    // linked to its bone by a target instead.
    engine::GameObject* ragdoll = eb::Child(world, root->transform(), "ragdoll");
    ragdoll->AddComponent<engine::RagdollRoot>();
    ragdoll->AddComponent<engine::RagdollBalance>();
    // Stays null until the first part is done and then holds that part's muscle for the rest of
    // the loop.
    engine::GameObject* bodyMuscle = nullptr;
    for (const Role& role : Roles(kind)) {
        engine::Transform* t = body->transform()->FindDeep(role.kitName);
        // A role whose part is absent, or has no mesh, is skipped whole: it gets neither hit body
        // nor muscle, and nothing is reported.
        if (!t) continue;
        engine::GameObject* go = t->gameObject();
        auto* filter = go->GetComponent<engine::MeshFilter>();
        // Taken before the filter is destroyed below, because the skinned copy and both colliders
        // still need the mesh.
        auto mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh) continue;
        // The plain renderer and filter have to be gone at once: the part gets a skinned renderer
        // next, and the template written at the end should not hold both.
        world.DestroyImmediate(go->GetComponent<engine::MeshRenderer>());
        world.DestroyImmediate(filter);
        go->SetName(role.name);
        eb::AddSkinnedMesh(ctx, *go, meshFolder + "/" + role.kitName, *mesh,
                           {role.kind == BodyPart::Eye ? std::string(kit::materials::kGlow) : lit});
        // Eyes and other parts sit on separate layers, and the muscles on a third, so that queries
        // and collisions can tell them apart.
        go->SetLayer(role.kind == BodyPart::Eye ? 11 : 12);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetCenter(mesh->bounds().center);
        // No side goes below 0.2: a thin part of 1.5 by 0.05 by 3 gets a box of 1.5 by 0.2 by 3,
        // which can still be hit.
        box->SetSize(glm::max(mesh->bounds().size(), glm::vec3(0.2f)));
        box->SetIsTrigger(true);
        auto* part = go->AddComponent<game::PropGiantsBody>();
        part->en_BodyPart = role.kind;
        part->str_EffectName = "bullet_hit_character";
        part->str_SoundName = "hit_enemy";
        part->f_BodyHp = role.kind == BodyPart::Body ? 40 : 10;
        // The first muscle goes directly under the ragdoll and the later ones under that first
        // muscle, whichever part happened to supply it.
        engine::Transform* parent = bodyMuscle ? bodyMuscle->transform() : ragdoll->transform();
        engine::GameObject* muscle = eb::Child(world, parent, role.name);
        // A world position, set after parenting, so the muscle starts where its part is although
        // it lives in another hierarchy.
        muscle->transform()->SetPosition(t->position());
        muscle->SetLayer(10);
        auto* rb = muscle->AddComponent<engine::Rigidbody>();
        rb->SetMass(20.0f);
        auto* mbox = muscle->AddComponent<engine::BoxCollider>();
        mbox->SetCenter(mesh->bounds().center);
        // Six tenths of the part's size, 1.2 for a side of 2, which leaves room between
        // neighbouring muscles. Unlike the part's own box this one is not made a trigger.
        mbox->SetSize(glm::max(mesh->bounds().size() * 0.6f, glm::vec3(0.2f)));
        // The target is the part's parent, the bone that the animator moves, not the part itself.
        muscle->AddComponent<engine::RagdollMuscle>()->SetTarget(t->parent());
        muscle->AddComponent<engine::RagdollHitBroadcaster>();
        if (!bodyMuscle) bodyMuscle = muscle;
    }
    engine::Transform* head = body->transform()->FindDeep(kit::bones::kHead);
    // Placed a fifth of the creature's height above the head: 2.4 for the ape, 4.2 for the siren
    // and 1.8 for the flyer. Without a head bone it hangs from the body.
    engine::GameObject* hud = eb::Child(world, head ? head : body->transform(), "tran_HUD", {0, p.height * 0.2f, 0});

    using PT = game::SignPointAction::SignPointType;
    using AA = game::SignPointAction::AnimatorAction;
    if (kind == Kind::Ape || kind == Kind::Siren) {
        // Sits on the same object as the animator, whose clips send the relayed events.
        body->AddComponent<game::UGUIAnimationEvent>();
        engine::GameObject* holder = eb::Child(world, root->transform(), "SignPoint");
        // Points at whichever of the two components is added below, so the settings they share are
        // written once after the branches.
        game::SignPointWalker* walker = nullptr;
        if (kind == Kind::Ape) {
            auto* ape = root->AddComponent<game::CharacterKingKong>();
            walker = ape;
            engine::GameObject* roar = eb::Child(world, head ? head : body->transform(), "roar", {0, 0, 2});
            auto* ps = roar->AddComponent<engine::ParticleSystem>();
            // Neither awake nor looping: the effect stays quiet until something plays it. With the
            // rate set to 0 further down, the burst is its only source of particles.
            ps->SetPlayOnAwake(false);
            ps->SetLoop(false);
            ps->SetStartColor(kit::palette::effects::kSmoke.rgba(0.5f));
            ps->SetMaterialPath(std::string(kit::materials::kFxPuff));
            ps->SetEndAlpha(0.0f);
            ps->SetEndSize(2.0f);
            ps->SetStartSize(2.0f);
            ps->SetStartSpeed(10.0f);
            ps->SetBursts({engine::ParticleBurst{0.0f, 30, 1, 0.01f}});
            ps->SetRateOverTime(0);
            ape->effect_Roar = ps;
            Point(world, holder->transform(), {0, 0, 0}, PT::Walk, AA::Roar);
            Point(world, holder->transform(), {0, 0, 25}, PT::Run);
            Point(world, holder->transform(), {15, 0, 35}, PT::JumpToPoint);
            Point(world, holder->transform(), {-10, 0, 30}, PT::SuddenAttack);
            Point(world, holder->transform(), {-5, 0, 10}, PT::Walk, AA::Angry);
            ApeController(ctx, controller, sk);
        } else {
            walker = root->AddComponent<game::CharacterSiren>();
            Point(world, holder->transform(), {0, 0, 0}, PT::Walk);
            Point(world, holder->transform(), {12, 0, 20}, PT::RandomIdle);
            Point(world, holder->transform(), {0, 0, 30}, PT::Attack);
            Point(world, holder->transform(), {-12, 0, 15}, PT::Walk);
            // Gets the same depth by which the hips were lowered above; passing another would make
            // the body jump when the first clip takes hold.
            SirenController(ctx, controller, sk, kSirenSink);
        }
        walker->str_EffectName = "giants_die";
        walker->str_SoundName = "giant_die";
        walker->tran_HUD = hud->transform();
    } else {
        auto* fly = root->AddComponent<game::CharacterFly>();
        fly->str_EffectName = "giants_die";
        fly->str_SoundName = "giant_die";
        fly->tran_HUD = hud->transform();
        // Brisk enough to keep up with its carts and climb in a few seconds.
        fly->f_Speed = 0.6f;
        fly->f_FlySpeed = 0.6f;
        auto* rb = body->AddComponent<engine::Rigidbody>();
        // Kinematic, so forces and gravity do not move the body and its position is left to code.
        rb->SetIsKinematic(true);
        rb->SetMass(200);
        fly->rg_Root = rb;
        // The feet it lands on when knocked out of the air (its parts are triggers).
        engine::GameObject* feet = eb::Child(world, body->transform(), "feet", {0, 0.4f, 0});
        feet->SetLayer(10);
        auto* feetBox = feet->AddComponent<engine::BoxCollider>();
        // For a height of 9 this is 2.7 wide and 2.25 deep. With a height of 0.8 around a centre
        // at 0.4, the underside lies level with the body's origin.
        feetBox->SetSize({p.height * 0.3f, 0.8f, p.height * 0.25f});
        auto* relay = body->AddComponent<game::AnimatorCallBack>();
        // Under the root and not the body, so wing beats and leaning do not shake the beam along
        // with the bones.
        engine::GameObject* laser = eb::Child(world, root->transform(), "laser");
        auto* beam = laser->AddComponent<game::BulletLaser>();
        beam->tran_start = eb::Child(world, laser->transform(), "start")->transform();
        beam->tran_end = eb::Child(world, laser->transform(), "end")->transform();
        beam->tran_attackPos = eb::Child(world, laser->transform(), "attackPos", {-50, 0, 0})->transform();
        auto* line = laser->AddComponent<engine::LineRenderer>();
        // The line's points are read in the laser object's own space, so moving or turning that
        // object carries the whole beam along.
        line->SetUseWorldSpace(false);
        line->SetWidth(0.4f);
        line->SetStartColor(kit::palette::effects::kLaserCore.rgba());
        line->SetEndColor(kit::palette::effects::kLaserGlow.rgba());
        beam->line = line;
        // Limits what the beam can strike to these four layers.
        beam->HitLayer = engine::PhysicsLayers::Mask(
            {game::GameLayers::Ground, game::GameLayers::Breakable, game::GameLayers::BreakableWhole, game::GameLayers::SmallHumans});
        // Stored inactive in the template, after its parts are wired up, so no beam shows until
        // something switches it on.
        laser->SetActive(false);
        relay->sBulletLaser = beam;
        engine::GameObject* aim = eb::Child(world, head ? head : body->transform(), "eye_aim", {0, 0, 0.6f});
        aim->transform()->SetLocalEulerAngles({0, 90, 30});
        relay->tran_Eye = aim->transform();
        // At the height of 28 where the node path also begins.
        fly->tran_flyTarget = eb::Child(world, root->transform(), "flyTarget", {0, 28, 0})->transform();
        fly->node_path = MakePath(world, root->transform(), "node_path", {{0, 28, 0}, {20, 30, 25}, {-15, 28, 45}});
        fly->node_Dolly = MakeCart(world, root->transform(), "node_cart", fly->node_path.Get(), 6);
        // The hover path hangs from the moving node cart, so its 1.5 unit rise and fall is added
        // to the travel along the node path. The node cart must therefore be made before it.
        fly->hover_path = MakePath(world, fly->node_Dolly->transform(), "hover_path", {{0, 0, 0}, {0, 1.5f, 0}});
        fly->hover_Dolly = MakeCart(world, fly->node_Dolly->transform(), "hover_cart", fly->hover_path.Get(), 0.5f);
        // Its points lie at height 0, for the time on the ground, and its cart runs at 2 where the
        // one in the air runs at 6.
        fly->land_path = MakePath(world, root->transform(), "land_path", {{0, 0, 10}, {12, 0, 25}, {-8, 0, 30}});
        fly->land_Dolly = MakeCart(world, root->transform(), "land_cart", fly->land_path.Get(), 2);
        FlyerController(ctx, controller, sk);
    }
    // Only the creature's root is written; the staging object above it stays out of the template.
    ctx.WriteTemplate("Entities/Prefabs/Character/" + name, *root);
    world.DestroyImmediate(staging);
}

}  // namespace

// The three builds share nothing but the context: each makes and removes its own staging hierarchy
// and writes to paths of its own, so their order does not matter.
COLOSSUS_CONTENT_BUILDER(Creatures) {
    BuildCreature(ctx, Kind::Ape);
    BuildCreature(ctx, Kind::Siren);
    BuildCreature(ctx, Kind::Fly);
}
