#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"
#include "support/XvfbDisplay.h"

namespace render_test {

// A small window on a private X server with a renderer over the fixture's world. Tests compare
// regions of the drawn frame, never whole images. Skips when Xvfb or a GL 3.3 context is not there.
class RenderTest : public testing_support::WorldTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    static void SetUpTestSuite() { s_display = std::make_unique<testing_support::XvfbDisplay>(); }
    static void TearDownTestSuite() { s_display.reset(); }

    void SetUp() override {
        if (!s_display || !s_display->ok())
            GTEST_SKIP() << "no private X server: " << (s_display ? s_display->error() : std::string("none"));
        std::string error;
        window = engine::Window::Open("render test", kWidth, kHeight, &error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        window->AttachTo(world);
        renderer = std::make_unique<engine::Renderer>();
        if (!renderer->Init(&error)) GTEST_SKIP() << "no renderer: " << error;
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    // Draws the world and reads the frame back.
    std::shared_ptr<engine::Texture> Frame() {
        renderer->Render(world, window->width(), window->height());
        return renderer->ReadPixels(window->width(), window->height());
    }

    // A camera at the origin looking along +z (a solid black background unless given).
    engine::Camera* MakeCamera(const std::string& name = "cam", glm::vec4 background = {0, 0, 0, 1}) {
        engine::Camera* c = Make(name)->AddComponent<engine::Camera>();
        c->SetClearFlags(engine::CameraClearFlags::SolidColor);
        c->SetBackgroundColor(background);
        return c;
    }
    static std::shared_ptr<engine::Material> Flat(glm::vec4 colour, const char* shader = "Unlit/Color") {
        auto m = std::make_shared<engine::Material>(shader);
        m->SetColor(colour);
        return m;
    }
    // A cube with a material at a place.
    engine::GameObject* Box(const std::string& name, glm::vec3 position, std::shared_ptr<engine::Material> material,
                            float size = 1.0f) {
        engine::GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::MakeCube(size));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
        return go;
    }
    // A screen-space canvas whose units are the window's pixels.
    engine::GameObject* PixelCanvas(int sortingOrder = 0) {
        engine::GameObject* go = Make("Canvas" + std::to_string(sortingOrder));
        auto* c = go->AddComponent<engine::Canvas>();
        c->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        c->scaleFactor = 1;
        c->sortingOrder = sortingOrder;
        return go;
    }
    // An element with a rectangle from its parent's bottom-left corner, in pixels.
    engine::RectTransform* Element(const std::string& name, engine::GameObject* parent, glm::vec2 min, glm::vec2 size) {
        engine::GameObject* go = Make(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(min);
        return rt;
    }

    // The mean colour (0..1) of a rectangle of the frame, in pixels from the top-left corner.
    static glm::vec4 Mean(const engine::Texture& t, int x0, int y0, int x1, int y1) {
        glm::dvec4 sum(0.0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = t.PixelAt(x, y);
                sum += glm::dvec4((p >> 24) & 0xFF, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) / 255.0;
                ++n;
            }
        return n ? glm::vec4(sum / static_cast<double>(n)) : glm::vec4(0.0f);
    }
    // How many pixels of a rectangle are brighter than `level` (0..1) in any channel.
    static int Lit(const engine::Texture& t, int x0, int y0, int x1, int y1, float level = 0.25f) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = t.PixelAt(x, y);
                const int m = std::max({static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
                                        static_cast<int>((p >> 8) & 0xFF)});
                if (m > level * 255) ++n;
            }
        return n;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    static inline std::unique_ptr<testing_support::XvfbDisplay> s_display;
};

}  // namespace render_test
