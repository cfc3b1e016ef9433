#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/app/GameWiring.h"

namespace testing_support {

// A world stepped by explicit ticks with a fixed real delta, so every run is the same.
class WorldTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    engine::World world;

    // The world is wired as the program wires its own.
    WorldTest() { game::GameWiring::Install(world); }

    void Steps(int frames, double delta = kFrame) {
        for (int i = 0; i < frames; ++i)
            world.Step(delta);
    }
    engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = world.CreateGameObject(name);
        if (parent) go->transform()->SetParent(parent, false);
        return go;
    }
};

// Captures log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            lines.emplace_back(std::string(level == engine::LogLevel::Error     ? "error: "
                                           : level == engine::LogLevel::Warning ? "warning: "
                                                                                : "info: ") +
                               std::string(line));
        });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
    bool Contains(std::string_view fragment) const {
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A fresh directory per test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace testing_support
