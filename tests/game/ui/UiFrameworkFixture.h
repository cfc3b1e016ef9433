/*
 * Builds the UI templates into a temporary directory and points a test world at it, so UI tests
 * can load prefabs from files. The order in SetUp matters: the builders write the files in a world
 * of their own, the test world then takes that directory as its resource root, and the UI root is
 * built once screen size, config and texts are in place. WriteFile adds more files to the same
 * directory, and Run advances the world in 10 ms frames.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiRoot.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Screen.h"
#include "game/data/ConfigManager.h"
#include "game/data/StringTemplate.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"
#include "support/Harness.h"

namespace ui_framework_test {

// A panel that counts its hooks.
class CountingPanel : public game::UITool {
public:
    int awoken = 0;
    int started = 0;
    int startedAfterData = -1;  // the data value the start hook saw
    int data = 0;

protected:
    void SuperOnAwake() override { ++awoken; }
    void SuperOnStart() override {
        ++started;
        startedAfterData = data;
    }
};

// A world with the built UI templates, the UI root of the scenes and a few test panels under a
// temporary resource root. Frames are 10 ms so timings read in round numbers.
class UiFrameworkTest : public testing_support::WorldTest {
protected:
    static constexpr double kStep = 0.01;
    testing_support::TempDir dir;
    // Installed before SetUp runs, so it also holds what the builders log.
    testing_support::LogCapture log;
    engine::GameObject* uiRoot = nullptr;

    void SetUp() override {
        {
            // This world ends with the block, before the test world is made current.
            engine::World builderWorld;
            content::BuildContext ctx(builderWorld, dir.path(), "content");
            content::BuilderRegistry::RunAll(ctx, {"UiGameAtlas", "UiTips", "UiParticleFly"});
            EXPECT_TRUE(ctx.errors().empty());
        }
        world.MakeCurrent();
        world.resources().SetRoot(dir.path());
        world.Service<engine::Screen>().SetSize(1080, 1920);
        // The config is static state that can outlast one test, so a second Initialize is skipped.
        if (!game::ConfigManager::IsInitialized()) game::ConfigManager::Initialize();
        game::StringTemplate::SetSerializeCsv(
            "@HeadShot%^%Head shot!%-%@Penetrate%^%Penetrate%-%@adsfail%^%No video");
        uiRoot = content::UiRoot::Build(world);
        WriteFile("UI/Prefabs/CountingPanel.prefab",
                  R"({"name": "CountingPanel", "components": [{"type": "RectTransform"}]})");
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        const auto file = dir.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(file) << text;
    }

    void Run(double seconds) {
        // The added 0.5 rounds to the nearest frame: 6.01 / 0.01 may come out just under 601, and
        // a plain cast would then lose a frame.
        const int frames = static_cast<int>(seconds / kStep + 0.5);
        Steps(frames, kStep);
    }
    engine::GameObject* Find(const std::string& path) { return world.Find(path); }
    engine::GameObject* Mask() { return uiRoot->transform()->FindDeep("ScreenMask")->gameObject(); }
    game::UIManager& ui() { return *game::UIManager::Instance(); }
};

}  // namespace ui_framework_test
