// The cost of the animator pass: state machines with clip events and curves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

// Sits on the same object as the animator and takes its clip events. It accepts just the two
// function names the clips below use, so renaming an event there means renaming it here.
class Receiver : public engine::Component {
public:
    int calls = 0;
    bool OnMessage(std::string_view function, std::string_view) override {
        if (function != "Step" && function != "Attack") return false;
        ++calls;
        return true;
    }
};

// A giant-like controller: a walk loop with two footstep events, an attack with an event and a
// trigger to reach it, a bone curve on the walk.
std::shared_ptr<engine::AnimatorController> GiantController() {
    std::string error;
    // The walk's first and last keys are equal, so the loop closes without a jump. Leaving the
    // walk needs the trigger, while the way back has an exit time and no condition, so each attack
    // returns to walking by itself.
    auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [ {"name": "Move", "type": "bool", "default": true}, {"name": "f_speed", "type": "float", "default": 1},
                      {"name": "t_slap_l", "type": "trigger"} ],
      "clips": [ {"name": "walk", "length": 0.8, "loop": true,
                  "events": [ {"time": 0.2, "function": "Step", "argument": "l"}, {"time": 0.6, "function": "Step", "argument": "r"} ],
                  "curves": [ {"path": "Body", "property": "rotation",
                               "keys": [ {"time": 0, "value": [0, -10, 0]}, {"time": 0.4, "value": [0, 10, 0]}, {"time": 0.8, "value": [0, -10, 0]} ]} ]},
                 {"name": "slap", "length": 0.5, "events": [ {"time": 0.3, "function": "Attack", "argument": "PlayShake"} ]} ],
      "states": [ {"name": "walk", "clip": "walk", "speedParameter": "f_speed"}, {"name": "slap", "clip": "slap"} ],
      "transitions": [ {"from": "walk", "to": "slap", "conditions": [ {"parameter": "t_slap_l", "mode": "if"} ]},
                       {"from": "slap", "to": "walk", "exitTime": 1} ]
    })"),
                                                  "bench/giant", error);
    return c;
}

// 20 animators sharing one controller, each firing footsteps and attacking every 2 s.
void BM_Animators20WithEvents(benchmark::State& state) {
    engine::World world;
    auto controller = GiantController();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* go = world.CreateGameObject("giant");
        // The child's name has to match the "Body" path of the walk's rotation curve, which gives
        // the curve a transform to drive.
        world.CreateGameObject("Body")->transform()->SetParent(go->transform(), false);
        go->AddComponent<Receiver>();
        auto* a = go->AddComponent<engine::Animator>();
        a->SetController(controller);
        // Speeds run from 1.0 to 1.95, so the walk cycles drift apart and the footsteps do not all
        // fall on the same frames.
        a->SetFloat("f_speed", 1.0f + 0.05f * static_cast<float>(i));
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        // At 60 steps a second, 120 frames are 2 s of simulated time. The triggers are set before
        // the step and inside the timed loop, so their cost is part of the result.
        if (++frame % 120 == 0)
            for (auto* a : animators)
                a->SetTrigger("t_slap_l");
        world.Step(1.0 / 60);
    }
    // Counts one item per animator per frame, so the reported rate is animator updates a second.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_Animators20WithEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
