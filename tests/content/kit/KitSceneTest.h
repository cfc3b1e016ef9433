#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "support/Harness.h"
#include "support/XvfbDisplay.h"

namespace kit_test {

// A world drawn by the real renderer in a private X server: the suite's window and renderer, and the
// kit's materials built into a private resource root that the world loads from.
class KitSceneTest : public testing_support::WorldTest {
protected:
    static void SetUpTestSuite() { s_display = std::make_unique<testing_support::XvfbDisplay>(); }
    static void TearDownTestSuite() { s_display.reset(); }

    // Call from SetUp, as its last step: the test is skipped when there is no display, window or renderer.
    void OpenScene(const char* title, int width, int height) {
        if (!s_display || !s_display->ok()) GTEST_SKIP() << "no private X server";
        std::string error;
        window = engine::Window::Open(title, width, height, &error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        window->AttachTo(world);
        renderer = std::make_unique<engine::Renderer>();
        if (!renderer->Init(&error)) GTEST_SKIP() << "no renderer: " << error;
        {
            engine::World builderWorld;
            content::BuildContext ctx(builderWorld, dir.path(), "content");
            content::BuilderRegistry::RunAll(ctx, {"KitMaterials"});
        }
        world.MakeCurrent();
        world.resources().SetRoot(dir.path());
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    static inline std::unique_ptr<testing_support::XvfbDisplay> s_display;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    testing_support::TempDir dir;
};

}  // namespace kit_test
