// The music heard through a real SDL mixer device: SDL's disk driver writes what the device would
// play into a file (as fast as it can: no real-time pacing), and the file's loudness shows whether the
// music switch silences it.

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "game/services/MusicPlayer.h"
#include "game/services/SampleSound2D.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundTest.h"

using namespace engine;
using namespace game;

namespace {

class MusicDeviceTest : public sound_test::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        WriteClip("Audio/Music/Home", 1.0, 220);
    }
    void TearDown() override {
        AudioSystem::Get().SetBackend(nullptr);
        SampleSound2D::SetIsBackgroundMute(false);
        SoundTest::TearDown();
    }

    // Plays the home track with the switch as given and returns the RMS level (0..1) of what the
    // device wrote, or a negative number when no disk device can be opened here.
    double HeardLevel(bool musicMuted, const std::string& name) {
        const std::string file = (dir.path() / (name + ".raw")).string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        auto mixer = std::make_unique<MixerAudioBackend>();
        const bool open = mixer->Open();
        unsetenv("SDL_AUDIODRIVER");
        if (!open) return -1;
        AudioSystem::Get().SetBackend(std::move(mixer));
        SampleSound2D::SetIsBackgroundMute(musicMuted);
        GameObject* platform = Make("platform-" + name);
        auto* sample = platform->AddComponent<SampleSound2D>();
        if (!sample->PlayMusic("Home")) return -2;
        // The device writes from its own thread, as fast as it can: what it wrote before the track
        // reached it is left out. Then frames until it has written a good stretch more (a slow machine
        // only makes this wait longer, up to a backstop).
        Steps(2, 1.0 / 60.0);
        std::error_code ec;
        const std::uintmax_t from = std::filesystem::file_size(file, ec) + 16384;
        for (int i = 0; i < 3000; ++i) {
            Steps(1, 1.0 / 60.0);
            if (std::filesystem::file_size(file, ec) > from + 200000 && !ec) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        AudioSystem::Get().SetBackend(nullptr);  // closes the device and the file
        world.DestroyImmediate(platform);        // its track must not play on into the next device
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() <= from + 2) return 0;
        const std::size_t first = static_cast<std::size_t>(from) / 2, samples = bytes.size() / 2 - first;
        double sum = 0;
        for (std::size_t i = first; i < first + samples; ++i) {
            std::int16_t v = 0;
            std::memcpy(&v, bytes.data() + 2 * i, 2);
            sum += static_cast<double>(v) * v;
        }
        return std::sqrt(sum / static_cast<double>(samples)) / 32768.0;
    }
};

TEST_F(MusicDeviceTest, TheMusicSwitchSilencesWhatTheDevicePlays) {
    const double on = HeardLevel(false, "on");
    if (on == -1) GTEST_SKIP() << "no SDL disk audio device here";
    const double off = HeardLevel(true, "off");
    EXPECT_GT(on, 0.02) << "the home track is heard with the switch on";
    EXPECT_LT(off, 0.001) << "and not at all with it off";
}

}  // namespace
