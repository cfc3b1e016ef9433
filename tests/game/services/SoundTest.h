#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/data/ConfigManager.h"
#include "game/data/SoundTemplate.h"
#include "support/Harness.h"

namespace sound_test {

// A world with an in-memory preference store, resources in a fresh folder holding the clips a test
// writes, and a sound table of its own (the shipped one comes back afterwards).
class SoundTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    testing_support::LogCapture log;

    void SetUp() override {
        if (!game::ConfigManager::IsInitialized()) game::ConfigManager::Initialize();
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        world.resources().SetRoot(dir.path());
    }

    // Rows of key, clip path, delay, volume, loop.
    static void SetTable(const std::string& text) { game::SoundTemplate::SetSerializeCsv(text); }

    // A silent mono 16-bit clip of `seconds` at 1000 Hz, as "<path>.wav" under the resources; with a
    // `tone` (Hz, below 500) a sine at half of full scale instead of silence.
    void WriteClip(const std::string& path, double seconds, double tone = 0) {
        const auto frames = static_cast<std::uint32_t>(seconds * 1000);
        std::vector<std::uint8_t> bytes;
        auto u16 = [&](std::uint32_t v) {
            bytes.push_back(static_cast<std::uint8_t>(v & 0xff));
            bytes.push_back(static_cast<std::uint8_t>(v >> 8 & 0xff));
        };
        auto u32 = [&](std::uint32_t v) {
            u16(v & 0xffff);
            u16(v >> 16);
        };
        auto tag = [&](const char* t) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<std::uint8_t>(t[i]));
        };
        tag("RIFF");
        u32(36 + frames * 2);
        tag("WAVE");
        tag("fmt ");
        u32(16);
        u16(1);
        u16(1);
        u32(1000);
        u32(2000);
        u16(2);
        u16(16);
        tag("data");
        u32(frames * 2);
        for (std::uint32_t i = 0; i < frames; ++i) {
            const double v = tone > 0 ? 0.5 * std::sin(2 * 3.14159265358979 * tone * i / 1000.0) : 0.0;
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
        }
        const auto file = dir.path() / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

}  // namespace sound_test
