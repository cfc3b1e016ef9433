// Frame time of the renderer at 720x1280 (portrait, the game's shape) for a heavy level: 10 giant-like
// skinned figures with outlines and a glow material, 30 buildings, a ground, 500 smoke particles, fog at
// the city's distance, and an in-game-like UI (gold counter, buttons, panel, texts). Quality 0 (the 3D
// view at 60 %), 1 (no shadows) and 2 (shadow map). Needs a display tall enough for the window:
// `LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1400x24" ./build/bench/RenderBench`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture.h"
#include "engine/rig/Outline.h"
#include "engine/rig/RigEffects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Appends a box (flat-shaded, clockwise seen from outside) of one colour to mesh arrays.
void AddBox(std::vector<glm::vec3>& v, std::vector<glm::vec3>& n, std::vector<glm::vec4>& c,
            std::vector<std::uint32_t>& idx, glm::vec3 centre, glm::vec3 half, glm::vec4 colour) {
    // The unit cube's corners are taken to lie at ±0.5, so times 2 and times `half` they land on
    // ±`half`: with half.x = 4, 0.5 * 2 * 4 = 4. The normals can be copied unscaled because the
    // boxes stay axis-aligned.
    const auto cube = Mesh::MakeCube(1.0f);
    // Must be read before the pushes below: the cube's indices count from its own first vertex,
    // and this shifts them past the vertices already in `v`. Callers may pass different index
    // arrays over the same vertices, as GiantBody does.
    const auto base = static_cast<std::uint32_t>(v.size());
    for (std::size_t i = 0; i < cube->vertexCount(); ++i) {
        v.push_back(centre + cube->vertices()[i] * 2.0f * half);
        n.push_back(cube->normals()[i]);
        c.push_back(colour);
    }
    for (std::uint32_t i : cube->triangles())
        idx.push_back(base + i);
}

// The walls stand on y = 0, centred in x and z, and everything goes into one mesh with vertex
// colours, so a building needs only one material. The front is the -z side, which faces the camera
// in HeavyLevel.
std::shared_ptr<Mesh> Building(float w, float h, float d, glm::vec4 wall) {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec4> c;
    std::vector<std::uint32_t> idx;
    AddBox(v, n, c, idx, {0, h * 0.5f, 0}, {w * 0.5f, h * 0.5f, d * 0.5f}, wall);
    // Window bands on the front and sides, a storey apart.
    for (float y = 2.0f; y < h - 1.0f; y += 3.2f) {
        // Centred 0.05 outside the wall with a half depth of 0.05, so the back touches the wall
        // and the front stands 0.1 proud, clear of the wall's plane. With h = 8 the loop gives
        // bands at y = 2 and 5.2; 8.4 is past the limit of 7.
        AddBox(v, n, c, idx, {0, y, -d * 0.5f - 0.05f}, {w * 0.42f, 0.6f, 0.05f}, {0.36f, 0.49f, 0.6f, 1});
        AddBox(v, n, c, idx, {-w * 0.5f - 0.05f, y, 0}, {0.05f, 0.6f, d * 0.42f}, {0.36f, 0.49f, 0.6f, 1});
    }
    AddBox(v, n, c, idx, {0, h + 0.3f, 0}, {w * 0.45f, 0.3f, d * 0.45f}, {0.48f, 0.5f, 0.53f, 1});
    auto m = std::make_shared<Mesh>("building");
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetColors(c);
    m->SetTriangles(idx);
    return m;
}

// About 3k triangles in two sub-meshes (body, glowing eyes), like a giant of the content.
std::shared_ptr<Mesh> GiantBody() {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec4> c;
    std::vector<std::uint32_t> body, eyes;
    const glm::vec4 skin{0.42f, 0.48f, 0.54f, 1};
    // Limbs and torso as stacks of thin boxes: many small faces, as a bevelled low-poly body has.
    auto limb = [&](glm::vec3 from, glm::vec3 to, float r, int segments) {
        for (int i = 0; i < segments; ++i) {
            const float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
            const glm::vec3 a = glm::mix(from, to, t0), b = glm::mix(from, to, t1);
            // Tapers towards `to`: a limb of radius 0.9 in 12 segments starts at 0.9 and ends near
            // 0.73, as the last t0 is 11/12.
            const float rr = r * (1.0f - 0.2f * t0);
            // The radius is added on every axis, along the limb too, so neighbouring boxes overlap
            // and leave no gaps, and a limb with no extent in z still has thickness.
            AddBox(v, n, c, body, (a + b) * 0.5f, glm::abs(b - a) * 0.5f + glm::vec3(rr), skin);
            // A darker box around the same centre: wider in x, so it shows at the sides, but
            // shallower in z, so it stays inside the first box at front and back.
            AddBox(v, n, c, body, (a + b) * 0.5f, glm::abs(b - a) * 0.5f + glm::vec3(rr * 1.1f, rr * 0.4f, rr * 0.8f),
                   skin * 0.9f);
        }
    };
    limb({-1.2f, 0, 0}, {-1.0f, 8, 0}, 0.9f, 12);
    limb({1.2f, 0, 0}, {1.0f, 8, 0}, 0.9f, 12);
    limb({0, 8, 0}, {0, 15, 0}, 2.0f, 14);
    limb({-2.4f, 14.5f, 0}, {-3.2f, 7, 0}, 0.7f, 12);
    limb({2.4f, 14.5f, 0}, {3.2f, 7, 0}, 0.7f, 12);
    limb({0, 15.5f, 0}, {0, 18, 0}, 1.3f, 10);
    AddBox(v, n, c, eyes, {-0.5f, 17.2f, -1.3f}, {0.25f, 0.15f, 0.05f}, {1, 0.29f, 0.18f, 1});
    AddBox(v, n, c, eyes, {0.5f, 17.2f, -1.3f}, {0.25f, 0.15f, 0.05f}, {1, 0.29f, 0.18f, 1});
    auto m = std::make_shared<Mesh>("giant");
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetColors(c);
    // Sub-mesh 0 is the body and 1 the eyes. Build passes its materials in the same order,
    // {standard, glow}; changing one order means changing the other.
    m->SetTriangles(body, 0);
    m->SetTriangles(eyes, 1);
    return m;
}

// White RGBA pixels in which only alpha varies: 255 in the first 4 columns and first 4 rows, 220
// elsewhere. Pixel 200 is column 8, row 3, so 255; pixel 300 is column 44, row 4, so 220.
std::shared_ptr<Texture> PanelTexture() {
    std::vector<std::uint8_t> px(64 * 64 * 4, 255);
    for (int i = 0; i < 64 * 64; ++i)
        px[static_cast<std::size_t>(i) * 4 + 3] = static_cast<std::uint8_t>(i % 64 < 4 || i / 64 < 4 ? 255 : 220);
    return Texture::FromPixels(64, 64, std::move(px));
}

// Members are destroyed in reverse order, so the renderer goes before the window whose OpenGL
// context it draws with, and the world goes last. Keep the declarations in this order.
struct HeavyLevel {
    World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string error;

    // Opens the window first, since the renderer's Init needs its context, then fills the world.
    // On false, `error` holds the reason and the scene has not been made, so the caller must not
    // render.
    bool Build() {
        window = Window::Open("RenderBench", 720, 1280, &error);
        if (!window) return false;
        window->AttachTo(world);
        renderer = std::make_unique<Renderer>();
        if (!renderer->Init(&error)) return false;
        renderer->SetEffectsCollector(&RigEffects::Collect);

        RenderSettings& rs = world.Service<RenderSettings>();
        rs.SetFog(true);
        rs.SetFogColor({0.81f, 0.89f, 0.93f, 1});
        // The camera is at z = -20 and the building rows at z = 50 to 170, so along z they are 70,
        // 100, 130, 160 and 190 away: the nearest rows lie within the fog's range and the last two
        // beyond its end.
        rs.SetFogStartDistance(20);
        rs.SetFogEndDistance(130);

        GameObject* camObj = world.CreateGameObject("Main Camera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->SetClearFlags(CameraClearFlags::SolidColor);
        cam->SetBackgroundColor({0.56f, 0.79f, 0.94f, 1});
        cam->SetFarClipPlane(400);
        camObj->transform()->SetPosition({0, 32, -20});
        camObj->transform()->SetEulerAngles({14, 0, 0});
        world.CreateGameObject("sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});

        auto standard = std::make_shared<Material>("Standard");
        GameObject* ground = world.CreateGameObject("ground");
        ground->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::MakeCube(1));
        ground->AddComponent<MeshRenderer>()->SetSharedMaterial(standard);
        ground->transform()->SetLocalScale({400, 0.2f, 400});
        // The slab is 0.2 thick, so its top is at y = 0, where the buildings and giants stand. It
        // reaches z = 350, still inside the far plane of 400.
        ground->transform()->SetPosition({0, -0.1f, 150});

        const glm::vec4 walls[] = {{0.85f, 0.8f, 0.72f, 1}, {0.72f, 0.77f, 0.8f, 1}, {0.91f, 0.86f, 0.75f, 1},
                                   {0.79f, 0.66f, 0.6f, 1}};
        for (int i = 0; i < 30; ++i) {
            // Remainders instead of random numbers give varied sizes that are the same in every
            // run. For i = 3: w = 8 + 21 % 17 = 12, d = 8 + 15 % 13 = 10, and h = 8 + 33 % 32 = 9.
            const float w = 8.0f + static_cast<float>(i * 7 % 17), d = 8.0f + static_cast<float>(i * 5 % 13);
            const float h = 8.0f + static_cast<float>(i * 11 % 32);
            GameObject* b = world.CreateGameObject("building" + std::to_string(i));
            b->AddComponent<MeshFilter>()->SetSharedMesh(Building(w, h, d, walls[i % 4]));
            b->AddComponent<MeshRenderer>()->SetSharedMaterial(standard);
            // Six columns 32 apart and five rows 30 apart; the largest width is 24 and depth 20,
            // so buildings never touch. For i = 8 (column 2, row 1) this gives x = -22, z = 80.
            const float x = static_cast<float>((i % 6) - 3) * 32.0f + 10.0f;
            const float z = 50.0f + static_cast<float>(i / 6) * 30.0f;
            b->transform()->SetPosition({x, 0, z});
        }

        auto bodyMesh = GiantBody();
        for (int i = 0; i < 10; ++i) {
            GameObject* g = world.CreateGameObject("giant" + std::to_string(i));
            auto* skin = g->AddComponent<SkinnedMeshRenderer>();
            skin->SetSharedMesh(bodyMesh);
            // Each giant gets its own glow material, while the body material and the mesh are
            // shared by all ten.
            auto glow = std::make_shared<Material>("Standard");
            glow->SetColor({1, 0.29f, 0.18f, 1});
            glow->SetFloat("_Opacity", 2);
            skin->SetSharedMaterials({standard, glow});
            auto* outline = g->AddComponent<Outline>();
            outline->SetColor({0.1f, 0.1f, 0.1f, 1});
            g->transform()->SetPosition({static_cast<float>(i % 5) * 22.0f - 44.0f, 0, 45.0f + (i / 5) * 35.0f});
            g->transform()->SetEulerAngles({0, 180, 0});
        }

        GameObject* smoke = world.CreateGameObject("smoke");
        smoke->transform()->SetPosition({0, 5, 70});
        auto* ps = smoke->AddComponent<ParticleSystem>();
        // The system does not start by itself; the particles come from the Emit below. With a
        // lifetime of 1e6 seconds none expires during the benchmark, so the load stays the same.
        ps->SetPlayOnAwake(false);
        ps->SetMaxParticles(500);
        ps->SetShape(ParticleShape::Sphere);
        ps->SetShapeRadius(25);
        ps->SetStartSpeed(0.5f);
        ps->SetStartSize(2.5f);
        ps->SetStartLifetime(1e6f);
        ps->SetStartColor({0.54f, 0.56f, 0.59f, 0.5f});
        ps->Emit(500);

        // The in-game screen: gold counter, weapon buttons, a panel, a few texts.
        GameObject* canvasObj = world.CreateGameObject("Canvas");
        auto* canvas = canvasObj->AddComponent<Canvas>();
        canvas->referenceResolution = {1080, 1920};
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = PanelTexture();
        sprite->pixelSize = {64, 64};
        // The 8-pixel border takes in the 4-pixel opaque edge of PanelTexture, so slicing keeps
        // that edge unstretched in the corners.
        sprite->border = {8, 8, 8, 8};
        // Makes a child of the canvas with anchors and pivot at the lower left, so `min` is its
        // lower-left corner in reference units, and `size` its full size because the two anchors
        // coincide.
        auto element = [&](const std::string& name, glm::vec2 min, glm::vec2 size) {
            GameObject* go = world.CreateGameObject(name);
            go->transform()->SetParent(canvasObj->transform(), false);
            auto* rt = go->AddComponent<RectTransform>();
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetPivot({0, 0});
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(min);
            return go;
        };
        for (int i = 0; i < 24; ++i) {
            // Six columns and four rows, with 20 units between buttons: i = 8 is at (380, 210),
            // and the last column ends at 890 + 150 = 1040, inside the 1080 width.
            auto* img = element("button" + std::to_string(i), {40.0f + (i % 6) * 170.0f, 40.0f + (i / 6) * 170.0f},
                                {150, 150})
                            ->AddComponent<Image>();
            img->SetSprite(sprite);
            img->type = Image::Type::Sliced;
            img->color = {1, 0.7f, 0, 1};
        }
        auto* panel = element("panel", {660, 1400}, {380, 340})->AddComponent<Image>();
        panel->SetSprite(sprite);
        panel->type = Image::Type::Sliced;
        panel->color = {0.12f, 0.16f, 0.23f, 0.92f};
        for (int i = 0; i < 8; ++i) {
            // Lines go down from 1680 in steps of 40; the eighth starts at 1400, the panel's
            // bottom edge.
            auto* t = element("text" + std::to_string(i), {680, 1680.0f - i * 40.0f}, {360, 40})->AddComponent<Text>();
            t->text = i == 0 ? "1,234,567" : "Head shot x" + std::to_string(i);
            t->fontSize = 30;
        }
        // Runs the components' first updates before anything is drawn. The benchmark does not step
        // the world afterwards, so every frame and quality level draws the same moment.
        for (int i = 0; i < 3; ++i)
            world.Step(1.0 / 60.0);
        return true;
    }
};

void BM_HeavyLevelFrame(benchmark::State& state) {
    // One window for every run: a second window of the same process may be placed differently.
    static HeavyLevel level;
    // Built on the first call only; later calls, for other quality levels or more iterations,
    // reuse the result, and a failure is remembered too.
    static const bool built = level.Build();
    if (!built) {
        state.SkipWithError(("needs a display and OpenGL 3.3: " + level.error).c_str());
        return;
    }
    // Set on every call because the shared world still has the previous run's level.
    level.world.Service<RenderSettings>().SetQualityLevel(static_cast<int>(state.range(0)));
    const int w = level.window->width(), h = level.window->height();
    // Untimed warm-up, so that first-use work, such as what a new quality level brings, stays out
    // of the percentiles.
    for (int i = 0; i < 5; ++i) {
        level.renderer->Render(level.world, w, h);
        level.window->Present();
    }
    if (const char* shot = std::getenv("RENDER_BENCH_SHOT")) {
        // Drawn again without Present, because the back buffer's contents are undefined after a
        // swap. A value of "out" at quality 2 writes out2.png.
        level.renderer->Render(level.world, w, h);
        level.renderer->ReadPixels(w, h)->SavePng(std::string(shot) + std::to_string(state.range(0)) + ".png");
    }
    FrameStats frames;
    // The process's CPU time covers the rasteriser's threads too: the frame's work, which a busy
    // machine stretches in wall time but not in CPU time.
    const auto processCpuSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    // Taken after the warm-up and the screenshot, so their CPU time is not counted.
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.renderer->Render(level.world, w, h);
        // Inside the measured span, so any wait for the display counts in p50 and p99, though a
        // sleeping wait adds little to cpu_ms.
        level.window->Present();
        frames.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The mean per frame over all threads, so it can exceed the wall time when they work in
    // parallel: 3 CPU seconds over 200 frames is 15 ms. The max avoids dividing by zero.
    state.counters["cpu_ms"] = (processCpuSeconds() - cpuStart) * 1000.0 / std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["p50_ms"] = frames.Percentile(50) * 1000.0;
    state.counters["p99_ms"] = frames.Percentile(99) * 1000.0;
    const RenderStats& s = level.renderer->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["ui_calls"] = s.uiDrawCalls;
    state.counters["ktriangles"] = static_cast<double>(s.triangles) / 1000.0;
    // kIsRate divides by the elapsed time, which is wall time because of UseRealTime below: 180
    // frames in 3 seconds is 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " quality " + std::to_string(state.range(0)));
}
// The minimum of 3 seconds of wall time gives the 99th percentile more frames to draw on.
BENCHMARK(BM_HeavyLevelFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
