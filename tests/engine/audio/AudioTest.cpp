/*
 * Steps a world with audio sources in it and checks how long clips play, when voices end and what
 * gain and pan come out, then has hand-built RIFF bytes decoded into clips. The timing tests run
 * on the silent backend; the gain test swaps in a recording one and reads the log they share. The
 * wave fixture makes its temporary directory the resource root, so a written file loads by name,
 * while the refusal cases pass their bytes straight to the decoder.
 */
#include <fstream>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/Resources.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Seconds per step. The expected times count in it, less the first step after Play: ten steps give
// 0.9 s, not 1.0.
constexpr double kStep = 0.1;

// Remembers what the audio system asks of a device.
class RecordingBackend final : public AudioBackend {
public:
    struct Voice {
        bool on = false;
        bool loop = false;
        // Start writes -1 here too, so a voice that never got a gain can't be mistaken for a muted
        // one at 0.
        float gain = -1;
        float pan = 0;
    };
    using Log = std::map<VoiceId, Voice>;
    explicit RecordingBackend(std::shared_ptr<Log> voices) : m_voices(std::move(voices)) {}
    const char* name() const override { return "recording"; }
    void Start(VoiceId v, const std::shared_ptr<AudioClip>&, bool loop) override {
        (*m_voices)[v] = {true, loop, -1, 0};
    }
    // The entry stays in the map with on cleared, so a test can still look at a voice after it has
    // stopped.
    void Stop(VoiceId v) override { (*m_voices)[v].on = false; }
    void SetGain(VoiceId v, float gain, float pan) override {
        (*m_voices)[v].gain = gain;
        (*m_voices)[v].pan = pan;
    }
    void SetPaused(bool) override {}

private:
    std::shared_ptr<Log> m_voices;  // shared: the world outlives the test body
};

class AudioTest : public testing_support::WorldTest {
protected:
    AudioSource* Source(float clipSeconds = 1.0f, const char* name = "sound") {
        auto* s = Make(name)->AddComponent<AudioSource>();
        s->SetClip(AudioClip::Create("beep", static_cast<std::size_t>(clipSeconds * 1000), 1, 1000));
        return s;
    }
};

TEST_F(AudioTest, TheSilentBackendKeepsPlayTimeSoClipsEndOnTime) {
    EXPECT_STREQ(AudioSystem::Get().backend().name(), "silent");
    AudioSource* s = Source(1.0f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Steps(1, kStep);  // the frame it started in does not count
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Steps(9, kStep);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.9f, 1e-4f);
    // Takes the clip to 1.1 s, clear of its 1.0 s length, so the result doesn't hang on how ten
    // sums of 0.1 round.
    Steps(2, kStep);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Get().voiceCount(), 0u);
}

TEST_F(AudioTest, DelayedStartsCountAsPlayingWhileTheyWait) {
    AudioSource* s = Source(1.0f);
    s->PlayDelayed(0.5f);
    Steps(5, kStep);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Steps(10, kStep);  // 1.4 s after the call
    EXPECT_TRUE(s->isPlaying());
    // 1.6 s after the call, past the 0.5 s delay plus the 1.0 s clip; at 1.4 s it was 0.9 s in.
    Steps(2, kStep);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndRealTimeDrivesThem) {
    AudioSource* s = Source(0.5f);
    s->SetLoop(true);
    s->Play();
    world.time().SetTimeScale(0.0f);  // game time stands still; sound does not
    // Thirty counted steps make 3.0 s, six rounds of the clip. Rounding may leave the position at
    // either end of a round, so its range is checked.
    Steps(31, kStep);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GE(s->time(), 0.0f);
    EXPECT_LT(s->time(), 0.5f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ListenerPauseHoldsEveryVoice) {
    AudioSource* s = Source(1.0f);
    s->Play();
    Steps(4, kStep);
    AudioListener::SetPause(true);
    // Three seconds of pause outlast the clip, so a voice that went on would have ended. It stays
    // at 0.3 s, and eight more steps bring it to 1.1 s.
    Steps(30, kStep);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
    AudioListener::SetPause(false);
    Steps(8, kStep);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, NoClipPlaysNothingAndDisablingStops) {
    auto* empty = Make("empty")->AddComponent<AudioSource>();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    AudioSource* s = Source(5.0f);
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    AudioSource* gone = Source(5.0f, "gone");
    gone->Play();
    // The source goes with its object and must not be read after this, so the voice count has to
    // show that it stopped.
    world.DestroyImmediate(gone->gameObject());
    EXPECT_EQ(AudioSystem::Get().voiceCount(), 0u);
}

TEST_F(AudioTest, RollOffCurves) {
    auto* s = Make("s")->AddComponent<AudioSource>();
    s->SetMinDistance(5.0f);
    s->SetMaxDistance(100.0f);
    struct Case {
        AudioRolloffMode mode;
        float distance, expected;
    };
    // Logarithmic gives min / distance with the distance held between min and max: 5 / 10 = 0.5,
    // and 400 counts as 100, so 5 / 100 = 0.05. Linear falls from 1 at min to 0 at max: (100 -
    // 52.5) / 95 = 0.5.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.0f, 1.0f},    {AudioRolloffMode::Logarithmic, 5.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 10.0f, 0.5f},   {AudioRolloffMode::Logarithmic, 50.0f, 0.1f},
        {AudioRolloffMode::Logarithmic, 400.0f, 0.05f}, {AudioRolloffMode::Linear, 52.5f, 0.5f},
        {AudioRolloffMode::Linear, 200.0f, 0.0f},
    };
    for (const Case& c : cases) {
        s->SetRolloffMode(c.mode);
        EXPECT_NEAR(s->Attenuation(c.distance), c.expected, 1e-5f) << c.distance;
    }
}

TEST_F(AudioTest, GainReachingTheBackendHonoursVolumeMuteListenerAnd3D) {
    auto log = std::make_shared<RecordingBackend::Log>();
    auto& voices = *log;
    AudioSystem::Get().SetBackend(std::make_unique<RecordingBackend>(log));
    GameObject* ear = Make("ear");
    ear->AddComponent<AudioListener>();

    AudioSource* flat = Source(10.0f, "flat");
    flat->SetVolume(0.8f);
    flat->Play();
    AudioSource* spatial = Source(10.0f, "spatial");
    spatial->SetSpatialBlend(1.0f);
    spatial->SetMinDistance(5.0f);
    spatial->transform()->SetPosition({20, 0, 0});  // to the listener's right
    spatial->Play();
    AudioListener::SetVolume(0.5f);
    Steps(2, kStep);
    ASSERT_EQ(voices.size(), 2u);
    // The map sorts by voice id, so this counts on flat, played first, having the lower id.
    const auto& f = voices.begin()->second;
    const auto& p = std::next(voices.begin())->second;
    EXPECT_TRUE(f.on);
    // Source volume times listener volume: 0.8 * 0.5.
    EXPECT_NEAR(f.gain, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(f.pan, 0.0f);
    // Listener volume times roll-off: at distance 20 with a minimum of 5, 5 / 20 = 0.25.
    EXPECT_NEAR(p.gain, 0.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(p.pan, 1.0f, 1e-5f);

    flat->SetMute(true);
    Steps(1, kStep);
    EXPECT_FLOAT_EQ(voices.begin()->second.gain, 0.0f);
    flat->Stop();
    EXPECT_FALSE(voices.begin()->second.on);
}

class WaveTest : public testing_support::WorldTest {
protected:
    void SetUp() override { world.resources().SetRoot(dir.path()); }
    // RIFF numbers are little-endian: 0x0102 goes in as 02 01.
    static void Put16(std::vector<std::uint8_t>& b, unsigned v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xff));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    }
    static void Put32(std::vector<std::uint8_t>& b, unsigned v) {
        Put16(b, v & 0xffff);
        Put16(b, v >> 16);
    }
    // Writes the header values as given, even unusable ones, so broken files come from the same
    // code as good ones. The RIFF size stays 0, and the loading tests expect a reader to manage
    // without it.
    static std::vector<std::uint8_t> Wave(int channels, int rate, int bits,
                                          const std::vector<std::uint8_t>& data, int format = 1) {
        std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        // An unknown chunk first, odd-sized and padded: readers must skip it.
        b.insert(b.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
        b.insert(b.end(), {'f', 'm', 't', ' '});
        Put32(b, 16);
        Put16(b, static_cast<unsigned>(format));
        Put16(b, static_cast<unsigned>(channels));
        Put32(b, static_cast<unsigned>(rate));
        Put32(b, static_cast<unsigned>(rate * channels * bits / 8));
        Put16(b, static_cast<unsigned>(channels * bits / 8));
        Put16(b, static_cast<unsigned>(bits));
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        Put32(b, static_cast<unsigned>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before a Load. Binary mode keeps 0x0a bytes from being translated on Windows.
        std::ofstream(dir.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    testing_support::TempDir dir;
};

TEST_F(WaveTest, PcmFilesOf8And16BitsLoadWithTheirLength) {
    // 16-bit stereo, 4 frames at 8 Hz: half a second.
    Write("stereo.wav",
          Wave(2, 8, 16, {0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f, 0, 0, 0, 0, 0, 0, 0, 0}));
    Write("mono8.wav", Wave(1, 4, 8, {0x80, 0xff, 0x00, 0x40}));
    auto stereo = world.resources().Load<AudioClip>("stereo");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels(), 2);
    // Samples count per channel: 16 bytes / 4 per stereo frame = 4.
    EXPECT_EQ(stereo->samples(), 4u);
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    EXPECT_EQ(stereo->data()[0], 1);
    EXPECT_EQ(stereo->data()[1], -1);
    EXPECT_EQ(stereo->data()[2], -32768);
    EXPECT_EQ(stereo->data()[3], 32767);
    auto mono = world.resources().Load<AudioClip>("mono8");
    ASSERT_TRUE(mono);
    EXPECT_FLOAT_EQ(mono->length(), 1.0f);
    // 8-bit samples are unsigned around 0x80 and get scaled to 16 bits as (b - 128) * 256: 0x40
    // becomes -64 * 256.
    EXPECT_EQ(mono->data(), (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, -64 * 256}));
}

TEST_F(WaveTest, UnsupportedOrBrokenFilesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<std::uint8_t> noData = Wave(1, 8, 16, {});
    noData.resize(noData.size() - 8);  // drop the data chunk header
    const Case cases[] = {
        {{'n', 'o', 'p', 'e'}, "not a RIFF/WAVE file"},
        {Wave(1, 8, 24, {0, 0, 0}), "24-bit samples are not supported"},
        {Wave(1, 8, 16, {0, 0}, 3), "is not plain PCM"},
        {Wave(0, 8, 16, {0, 0}), "zero channels"},
        {noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWave(c.bytes, "x", error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
