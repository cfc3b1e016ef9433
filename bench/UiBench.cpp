// The cost of the UI: hit-testing, the layout pass, a frame with a finger down, text layout.
#include <benchmark/benchmark.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

RectTransform* Element(World& world, const char* name, Transform* parent, glm::vec2 min, glm::vec2 max,
                       glm::vec2 pos, glm::vec2 size) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(min, max);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// A game screen's worth of UI: 20 full-screen panels (a CanvasGroup and an image each), each with a
// vertical list of 12 rows, each row an image with a button, an icon and a text: 1,000 graphics,
// five levels deep.
void BuildScreens(World& world) {
    world.Service<Screen>().SetSize(1080, 1920);
    GameObject* root = world.CreateGameObject("UICanva");
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->transform()->SetParent(root->transform(), false);
    canvas->AddComponent<Canvas>();
    for (int p = 0; p < 20; ++p) {
        RectTransform* panel = Element(world, "panel", canvas->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        panel->gameObject()->AddComponent<Image>();
        RectTransform* list =
            Element(world, "list", panel->transform(), {0.1f, 0.1f}, {0.9f, 0.9f}, {0, 0}, {0, 0});
        auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        v->spacing = 8;
        v->childForceExpandWidth = true;
        for (int r = 0; r < 12; ++r) {
            RectTransform* row =
                Element(world, "row", list->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
            row->gameObject()->AddComponent<Image>();
            row->gameObject()->AddComponent<Button>();
            Element(world, "icon", row->transform(), {0, 0.5f}, {0, 0.5f}, {60, 0}, {80, 80})
                ->gameObject()
                ->AddComponent<Image>();
            auto* t = Element(world, "tx_name", row->transform(), {0, 0}, {1, 1}, {60, 0}, {-140, 0})
                          ->gameObject()
                          ->AddComponent<Text>();
            t->text = "Row";
            t->raycastTarget = p % 2 == 0;
        }
    }
    world.Step(1.0 / 60.0);
}

void BM_RaycastAll1000Graphics(benchmark::State& state) {
    World world;
    BuildScreens(world);
    EventSystem& es = world.Service<EventSystem>();
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = es.RaycastAll({540, 1200}).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastAll1000Graphics)->Unit(benchmark::kMicrosecond);

void BM_LayoutPass1000Graphics(benchmark::State& state) {
    World world;
    BuildScreens(world);
    EventSystem& es = world.Service<EventSystem>();
    int size = 0;
    for (auto _ : state) {
        // Alternate the window between two sizes so every rectangle really moves.
        world.Service<Screen>().SetSize(1080 - (size ^= 1) * 360, 1920);
        es.UpdateLayout();
    }
}
BENCHMARK(BM_LayoutPass1000Graphics)->Unit(benchmark::kMicrosecond);

// One 1/60 s frame with a finger held and moving: two layout passes, a ray-cast and drag delivery.
void BM_FrameWithFingerDown(benchmark::State& state) {
    World world;
    BuildScreens(world);
    ScriptedInput& input = world.Service<Input>().Scripted();
    input.PressAt({540, 1200});
    world.Step(1.0 / 60.0);
    float y = 1200;
    for (auto _ : state) {
        y = y > 1500 ? 1200 : y + 3;
        input.MoveTo({540, y});
        world.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameWithFingerDown)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutChineseParagraph(benchmark::State& state) {
    TextLayout::Settings s;
    s.family = "DejaVu Sans";
    s.fontSize = 28;
    const std::string text =
        "连续击杀巨人可以获得更多金币。观看视频可以让奖励翻倍！Head shots deal double damage to every giant.";
    const Rect r{{-200, -300}, {200, 300}};
    for (auto _ : state) {
        TextLayout l = TextLayout::Build(text, s, r);
        benchmark::DoNotOptimize(l.lines().size());
    }
}
BENCHMARK(BM_TextLayoutChineseParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
