/*
 * Exercises the sound players of one platform object against freshly written clips and a small
 * sound table, down to the settings of the audio sources they create. A key given to SampleSound2D
 * passes through a static hook that turns it into clip data, and plays on a reusable source below
 * the platform object. Placed effects, animation events and music are checked on sources of their
 * own. The mute switches are stored settings, so tests flip them through one class and read them
 * through another.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/platform/VornUtils.h"
#include "game/services/AnimatorPlaySound.h"
#include "game/services/AnimatorPlayTaptic.h"
#include "game/services/Haptics.h"
#include "game/services/MusicPlayer.h"
#include "game/services/RecordingHaptics.h"
#include "game/services/SampleSound2D.h"
#include "game/services/Sound2D.h"
#include "game/services/Sound2DKey2AudioProxy.h"
#include "game/services/Sound3D.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundTest.h"

using namespace engine;
using namespace game;

namespace {

// The platform-services object's players, with the application's key-to-clip hook.
class SoundLayerTest : public sound_test::SoundTest {
protected:
    GameObject* platform = nullptr;
    SampleSound2D* sample = nullptr;
    Sound2D* sound2D = nullptr;
    Sound3D* sound3D = nullptr;

    void SetUp() override {
        SoundTest::SetUp();
        // Each row starts with its key and clip path and ends with volume and loop flag, so
        // laser_in plays at 0.8 and loops.
        SetTable("gold_get%^%Audio/gold_get%^%0%^%0.6%^%False%-%laser_in%^%Audio/laser_in%^%0%^%0.8%^%True");
        WriteClip("Audio/gold_get", 0.1);
        WriteClip("Audio/laser_in", 0.5);
        // This clip has no row in the table, so it can be played by path but not by key. That
        // separates a missing row from a missing clip.
        WriteClip("Audio/plain", 0.1);
        platform = Make("platform");
        sample = platform->AddComponent<SampleSound2D>();
        sound2D = platform->AddComponent<Sound2D>();
        sound3D = platform->AddComponent<Sound3D>();
        // The hook is static and one test clears it, so it has to be installed again for each
        // test.
        SampleSound2D::OnKey2Audio() = &Sound2DKey2AudioProxy::OnKey2Audio;
    }
    // Null until a track has been given a source, so callers play music first.
    AudioSource* FirstMusicSource() const {
        for (Transform* child : platform->transform()->children())
            if (child->gameObject()->name() == "_music") return child->gameObject()->GetComponent<AudioSource>();
        return nullptr;
    }
    // Returns the first match among the children. Call it while a single effect has been played,
    // or it is unclear whose source it is.
    AudioSource* FirstSource2D() const {
        for (Transform* child : platform->transform()->children())
            if (child->gameObject()->name() == "_sound2D")
                return child->gameObject()->GetComponent<AudioSource>();
        return nullptr;
    }
};

TEST_F(SoundLayerTest, KeysNeedARowAndAHookBeforeAnythingPlays) {
    struct Case {
        const char* key;
        bool hook;
        const char* line;
    };
    // Each case gets one check further than the one before: an empty key, a key without a row, and
    // a key with a row but no hook to resolve it.
    const Case cases[] = {
        {"", true, "warning: 音效Key为空。输入错误"},
        {"plain", true, "warning: 确认音效配置表！key不存在plain"},
        {"gold_get", false, "error: 必须做一个Key转audio信息的代理！"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        SampleSound2D::OnKey2Audio() =
            c.hook ? SampleSound2D::Key2AudioHook(&Sound2DKey2AudioProxy::OnKey2Audio) : nullptr;
        EXPECT_EQ(sample->PlayEffect(c.key), Sound2D::kNone) << c.key;
        EXPECT_TRUE(log.Contains(c.line)) << c.key;
    }
    // None of the refused keys may leave a source behind.
    EXPECT_EQ(sound2D->BufferCount(), 0u);
}

TEST_F(SoundLayerTest, ARowPlaysItsClipThroughTheHookOnReusableSources) {
    const int first = sample->PlayEffect("laser_in");
    ASSERT_NE(first, Sound2D::kNone);
    AudioSource* source = FirstSource2D();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip()->path(), "Audio/laser_in");
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);

    const int second = sample->PlayEffect("gold_get");
    EXPECT_NE(second, first);
    EXPECT_EQ(sound2D->BufferCount(), 2u) << "the looping source is busy";
    // The frames outlast the 0.1 s clip but not the looping one. A finished effect is no longer
    // tracked, but its source stays in the buffer, so the counts part: 1 tracked, 2 buffered.
    Steps(12);
    EXPECT_TRUE(sound2D->IsPlaying(first));
    EXPECT_FALSE(sound2D->IsPlaying(second));
    EXPECT_EQ(sound2D->TrackedCount(), 1u);
    // Sound2D takes the clip path itself, with no table or hook in between.
    sound2D->PlayEffect("Audio/plain");
    EXPECT_EQ(sound2D->BufferCount(), 2u) << "the finished source is reused";
}

TEST_F(SoundLayerTest, BothPlayersShareTheStoredSwitches) {
    ASSERT_NE(sample->PlayEffect("laser_in"), Sound2D::kNone);
    AudioSource* loop = FirstSource2D();
    SoundManager::SetIsSoundEffectMute(true);
    EXPECT_TRUE(SampleSound2D::IsSoundEffectMute());
    EXPECT_TRUE(loop->mute()) << "the effects switch reaches the platform layer's sources";
    EXPECT_EQ(sample->PlayEffect("gold_get"), Sound2D::kNone);
    // Set through SoundManager above and cleared through SampleSound2D here, which proves that
    // both work on one setting and that sources already playing follow it in both directions.
    SampleSound2D::SetIsSoundEffectMute(false);
    EXPECT_FALSE(SoundManager::IsSoundEffectMute());
    EXPECT_FALSE(loop->mute());

    SampleSound2D::SetIsBackgroundMute(true);
    EXPECT_EQ(GamePlayerPrefs::GetInt("IsBackgroundMute"), 1);
    EXPECT_TRUE(SoundManager::IsBackgroundMute());
    // This flag has the opposite sense: it says whether music is on, so a stored mute of 1 reads
    // as false.
    EXPECT_FALSE(VornUtils::IsOpenMusicEffect());
    EXPECT_FALSE(loop->mute()) << "the music switch only stores its setting";
}

TEST_F(SoundLayerTest, ThreeDimensionalEffectsAreNamedPlacedAndRemovedWhenTheyStop) {
    GameObject* ears = Make("ears");
    ears->transform()->SetPosition({0, 10, 0});
    sound3D->tran_Listener = ears->transform();
    const int id = sound3D->PlayEffect({3, 10, 4}, "Audio/plain", 8, false, 0, 0.5f, "boom");
    ASSERT_NE(id, Sound3D::kNone);
    Transform* made = platform->transform()->Find("boom");
    ASSERT_NE(made, nullptr);
    // The world position (3, 10, 4) less the listener's (0, 10, 0) is (3, 0, 4), and that
    // difference becomes the local position under the platform object.
    EXPECT_EQ(made->localPosition(), glm::vec3(3, 0, 4)) << "in the listener's space";
    auto* source = made->gameObject()->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(source->minDistance(), 8.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);

    const int unnamed = sound3D->PlayEffect({0, 0, 0}, "Audio/plain");
    // Ids are handed out in sequence.
    EXPECT_EQ(unnamed, id + 1);
    // Without a name of its own, the object is found under "Audio", the part of the clip path
    // before the slash.
    EXPECT_NE(platform->transform()->Find("Audio"), nullptr);
    EXPECT_EQ(sound3D->PlayEffect({0, 0, 0}, "Audio/none"), Sound3D::kNone);

    Steps(12);
    // Unlike the 2D sources, which stay for reuse, the object of a placed effect goes away with
    // its sound.
    EXPECT_EQ(platform->transform()->Find("boom"), nullptr);
    EXPECT_EQ(platform->transform()->Find("Audio"), nullptr);
    EXPECT_EQ(sound3D->TrackedCount(), 0u);
}

TEST_F(SoundLayerTest, AnimationEventsPlaySoundsAndHaptics) {
    auto haptics = std::make_shared<RecordingHaptics>();
    Haptics::Install(haptics);
    GameObject* giant = Make("giant");
    giant->AddComponent<AnimatorPlaySound>();
    giant->AddComponent<AnimatorPlayTaptic>();

    EXPECT_TRUE(giant->SendMessage("PlaySound3D", "plain"));
    // The source hangs below the animated object itself, not below the platform object, so the
    // sound comes from where the giant is.
    Transform* child = giant->transform()->Find("_sound3D");
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->gameObject()->GetComponent<AudioSource>()->minDistance(), 20.0f);

    EXPECT_TRUE(giant->SendMessage("PlaySound", "plain"));
    // The flat sound lands in SoundManager's own buffer, not in the platform object's Sound2D.
    EXPECT_EQ(SoundManager::Instance()->BufferCount(), 1u);

    EXPECT_TRUE(giant->SendMessage("PlayTaptic", "2"));
    ASSERT_EQ(haptics->impacts().size(), 1u);
    EXPECT_EQ(haptics->impacts()[0], TapticImpactType::Heavy);
    // SendMessage reports whether a component took the message, so a misspelt event name shows up
    // as false.
    EXPECT_FALSE(giant->SendMessage("Unknown", ""));

    struct Case {
        const char* argument;
        std::optional<TapticImpactType> type;
    };
    // The argument may be a number or a type's name. Empty means Light, 3 matches no type, and
    // "medium" fails because names are compared with their case.
    const Case cases[] = {{"", TapticImpactType::Light},
                          {"1", TapticImpactType::Medium},
                          {"Heavy", TapticImpactType::Heavy},
                          {"3", std::nullopt},
                          {"medium", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(AnimatorPlayTaptic::ParseType(c.argument), c.type) << c.argument;
}

// The music: one looping track on a source of its own, muted by the music switch the moment it is
// written, and left alone by the effects switch.
TEST_F(SoundLayerTest, MusicLoopsOnItsOwnSourceAndTheMusicSwitchMutesItAtOnce) {
    WriteClip("Audio/Music/Home", 0.5);
    WriteClip("Audio/Music/City", 0.5);
    ASSERT_TRUE(sample->PlayMusic("Home"));
    // The fixture adds no MusicPlayer; the platform object has one by the time a track plays.
    auto* music = platform->GetComponent<MusicPlayer>();
    ASSERT_NE(music, nullptr);
    // 0.75 s against a clip of 0.5 s, so a track that did not loop would have ended.
    Steps(3, 0.25);
    EXPECT_TRUE(music->isPlaying()) << "a loop outlasts its clip";
    EXPECT_FALSE(music->isMuted());

    SampleSound2D::SetIsBackgroundMute(true);
    EXPECT_TRUE(music->isMuted()) << "muted at the press, not at the next track";
    EXPECT_TRUE(music->isPlaying()) << "the loop runs on, so unmuting picks it up";
    SampleSound2D::SetIsBackgroundMute(false);
    EXPECT_FALSE(music->isMuted());

    SampleSound2D::SetIsSoundEffectMute(true);
    EXPECT_FALSE(music->isMuted()) << "the effects switch is not the music's";
    EXPECT_EQ(sample->PlayEffect("gold_get"), Sound2D::kNone);
    SampleSound2D::SetIsSoundEffectMute(false);

    // The same track carries on; another replaces it; a missing one stops what played.
    const float before = FirstMusicSource()->time();
    EXPECT_TRUE(sample->PlayMusic("Home"));
    // No frame passes between the two readings, so a restarted track would show as a time that
    // fell back to the beginning.
    EXPECT_FLOAT_EQ(FirstMusicSource()->time(), before);
    EXPECT_TRUE(sample->PlayMusic("City"));
    EXPECT_EQ(music->track(), "City");
    // No clip was written for this name. The call fails, and the City track does not keep playing
    // in its place.
    EXPECT_FALSE(sample->PlayMusic("Nowhere"));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(log.Contains("未找到音效文件"));

    // A switch stored as muted holds from the first track of a run.
    SampleSound2D::SetIsBackgroundMute(true);
    EXPECT_TRUE(sample->PlayMusic("Home"));
    EXPECT_TRUE(music->isMuted());
    SampleSound2D::SetIsBackgroundMute(false);
}

TEST(MusicTracks, EveryLevelStyleHasATrack) {
    struct Case {
        int sceneType;
        const char* track;
    };
    // Types 1 and 3 have tracks of their own, while 0, 2 and 7 give City. The function returns a C
    // string, so the characters are compared and not the pointers.
    for (const Case& c : {Case{0, "City"}, Case{1, "Harbor"}, Case{2, "City"}, Case{3, "Desert"}, Case{7, "City"}})
        EXPECT_STREQ(MusicPlayer::TrackForSceneType(c.sceneType), c.track) << c.sceneType;
}

}  // namespace
