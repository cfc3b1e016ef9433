/*
 * Checks how SoundManager plays effects by key, reuses its 2D sources and keeps the effects and
 * music switches in the preference store. A key is looked up in the sound table, or taken as a
 * file name in the Audio folder when it has no row, and then plays either on a reusable source
 * under the manager or on a new 3D source. Stepping the world runs the sweep that forgets finished
 * 2D effects. The effects switch is read from the store once per run, so a stored value has to be
 * in place before the first effect.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/platform/VornUtils.h"
#include "game/services/SoundTest.h"

using namespace engine;
using game::GamePlayerPrefs;
using game::SoundManager;

namespace {

// Gives each test a manager and three clips that differ in how their keys resolve: "shot" is
// delayed by 0.25 s and loops at half volume, "short" plays at once at full volume, and "bare" has
// a file but no row.
class SoundManagerTest : public sound_test::SoundTest {
protected:
    SoundManager* sound = nullptr;

    void SetUp() override {
        SoundTest::SetUp();
        SetTable("shot%^%Audio/Shot/awm%^%0.25%^%0.5%^%True%-%short%^%Audio/short%^%0%^%1%^%False");
        WriteClip("Audio/Shot/awm", 1.0);
        WriteClip("Audio/short", 0.1);
        WriteClip("Audio/bare", 0.1);
        sound = SoundManager::Instance();
    }
};

TEST_F(SoundManagerTest, TheStoredEffectsSwitchHoldsFromTheFirstEffectOfTheRun) {
    struct Case {
        const char* stored;  // null: absent
        bool muted;
    };
    // Of these stored values just 1 mutes; an absent key, 0 and even 2 leave the effects on.
    const Case cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"2", false}};
    for (const Case& c : cases) {
        World run;  // a run of its own: the switch is read once per run
        run.SetPreferenceStore(PreferenceStore::OpenInMemory());
        // The new world has resources of its own, so it must be pointed at the folder with the
        // test clips too.
        run.resources().SetRoot(dir.path());
        // Stored ahead of the first effect, because the value found then holds for the rest of the
        // run.
        if (c.stored) run.prefs()->SetInt(SoundManager::kSoundEffectMuteKey, std::stoi(c.stored));
        SoundManager* s = SoundManager::Instance();
        ASSERT_NE(s, nullptr);
        AudioSource* played = s->PlayEffect("short");
        EXPECT_EQ(played == nullptr, c.muted) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(s->BufferCount(), c.muted ? 0u : 1u) << "a muted run makes no sources";
        EXPECT_EQ(SoundManager::IsSoundEffectMute(), c.muted);
        EXPECT_EQ(game::VornUtils::IsOpenSoundEffect(), !c.muted);
        // Once read, the switch is not read again: a store changed behind its back is not seen.
        run.prefs()->SetInt(SoundManager::kSoundEffectMuteKey, c.muted ? 0 : 1);
        EXPECT_EQ(SoundManager::IsSoundEffectMute(), c.muted);
    }
}

TEST_F(SoundManagerTest, WritingTheEffectsSwitchStoresItAndMutesTheReusableSources) {
    AudioSource* a = sound->PlayEffect("shot");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->mute());
    // The setter is static but still reaches the manager's sources, including one that is playing.
    // A request made while muted returns null instead of starting a silent source.
    SoundManager::SetIsSoundEffectMute(true);
    EXPECT_EQ(GamePlayerPrefs::GetInt(SoundManager::kSoundEffectMuteKey), 1);
    EXPECT_TRUE(a->mute()) << "the playing source goes quiet at once";
    EXPECT_EQ(sound->PlayEffect("short"), nullptr);
    SoundManager::SetIsSoundEffectMute(false);
    EXPECT_EQ(GamePlayerPrefs::GetInt(SoundManager::kSoundEffectMuteKey), 0);
    EXPECT_FALSE(a->mute());

    // The music switch is only stored.
    EXPECT_FALSE(SoundManager::IsBackgroundMute());
    SoundManager::SetIsBackgroundMute(true);
    EXPECT_EQ(GamePlayerPrefs::GetInt(SoundManager::kBackgroundMuteKey), 1);
    EXPECT_FALSE(game::VornUtils::IsOpenMusicEffect());
    EXPECT_FALSE(a->mute());
}

TEST_F(SoundManagerTest, OverlappingEffectsTakeTwoSourcesAndALaterOneReusesTheFirst) {
    AudioSource* first = sound->PlayEffect("short");
    AudioSource* second = sound->PlayEffect("short");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first source is still playing when the second effect is requested, so it cannot be taken
    // again.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform()->parent(), sound->transform());
    EXPECT_EQ(first->gameObject()->name(), "_sound2D");
    EXPECT_EQ(sound->TrackedCount(), 2u);
    // Play ids start at 1 in a run and go up with each effect, whichever source it lands on: the
    // reused source below gets 3.
    EXPECT_EQ(SoundManager::LastPlayId(), 2);

    Steps(12);  // 0.1 s clips, counted from the frame after they started
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(sound->TrackedCount(), 0u) << "the sweep forgot both";

    // Both sources are free by now, and the one made first is picked.
    EXPECT_EQ(sound->PlayEffect("short"), first);
    EXPECT_EQ(sound->BufferCount(), 2u) << "no new source";
    EXPECT_EQ(SoundManager::LastPlayId(), 3);
}

TEST_F(SoundManagerTest, SourcesReusedBeforeTheSweepSawThemStopAreTrackedOnce) {
    // Effects played every frame ahead of the sweep: each source is playing again whenever the sweep
    // looks at it, so its old play ids must go when it is reused.
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_NE(sound->PlayEffect("short"), nullptr);
        ASSERT_NE(sound->PlayEffect("short"), nullptr);
        // Each frame is longer than the 0.1 s clip, so a source can end and be started again
        // between two looks of the sweep.
        Steps(1, 0.2);
    }
    // A clip's time counts from the frame after its start, so the first pair is still playing when
    // the second is requested. By the third frame the first pair has ended and is reused, and two
    // pairs alternate from then on.
    EXPECT_EQ(sound->BufferCount(), 4u);
    EXPECT_LE(sound->TrackedCount(), sound->BufferCount()) << "at most one tracked effect per source";
}

TEST_F(SoundManagerTest, KeysResolveThroughTheTableOrFallBackToTheAudioFolder) {
    AudioSource* row = sound->PlayEffect("shot");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->clip(), nullptr);
    EXPECT_EQ(row->clip()->path(), "Audio/Shot/awm");
    EXPECT_TRUE(row->loop());
    EXPECT_FLOAT_EQ(row->volume(), 0.5f);
    // A source waiting out its delay already counts as playing, although its time stays at 0. That
    // keeps it from being handed to another effect meanwhile.
    EXPECT_TRUE(row->isPlaying());
    EXPECT_FLOAT_EQ(row->time(), 0.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(row->time(), 0.0f) << "still inside its 0.25 s delay";

    // Without a row the path is "Audio/" plus the key, and the effect plays once at full volume.
    AudioSource* bare = sound->PlayEffect("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->clip()->path(), "Audio/bare");
    EXPECT_FALSE(bare->loop());
    EXPECT_FLOAT_EQ(bare->volume(), 1.0f);

    // One clip object per path for the run.
    EXPECT_EQ(SoundManager::LoadClip("Audio/bare"), bare->clip());
}

TEST_F(SoundManagerTest, EmptyKeysAndMissingClipsPlayNothing) {
    EXPECT_EQ(sound->PlayEffect(""), nullptr);
    EXPECT_TRUE(log.Contains("warning: 音效Key为空。输入错误"));
    // The 3D overload turns down an empty key as well, here even with no transform to attach to.
    EXPECT_EQ(sound->PlayEffect(nullptr, "", 5), nullptr);

    // No row and no file: the fallback path is tried and the failure is logged as an error.
    EXPECT_EQ(sound->PlayEffect("nothing_here"), nullptr);
    EXPECT_TRUE(log.Contains("error: 未找到音效文件"));
    Steps(1);
    EXPECT_EQ(sound->TrackedCount(), 0u);
    // The source was made although no clip was found for it. It stays in the buffer, and the next
    // effect takes it instead of adding a second.
    EXPECT_EQ(sound->BufferCount(), 1u);
    EXPECT_NE(sound->PlayEffect("short"), nullptr);
    EXPECT_EQ(sound->BufferCount(), 1u) << "the source that found no clip is free again";
}

TEST_F(SoundManagerTest, ThreeDimensionalEffectsGetSourcesOfTheirOwn) {
    GameObject* giant = Make("giant");
    // Placed away from the origin, so that a zero local position shows that the source sits on its
    // parent rather than at the world origin.
    giant->transform()->SetPosition({10, 0, 5});
    AudioSource* a = sound->PlayEffect(giant->transform(), "short", 20);
    AudioSource* b = sound->PlayEffect(giant->transform(), "short", 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    for (AudioSource* s : {a, b}) {
        EXPECT_EQ(s->gameObject()->name(), "_sound3D");
        EXPECT_EQ(s->transform()->parent(), giant->transform());
        EXPECT_EQ(s->transform()->localPosition(), glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
        EXPECT_EQ(s->rolloffMode(), AudioRolloffMode::Logarithmic);
        EXPECT_FLOAT_EQ(s->minDistance(), 20.0f);
    }
    // The manager is moved so that its own space differs from the world's. The source is its
    // child, and to stand at (4, 5, 6) it needs the local position (3, 3, 3).
    sound->transform()->SetPosition({1, 2, 3});
    AudioSource* at = sound->PlayEffect(glm::vec3(4, 5, 6), "short", 7);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->transform()->parent(), sound->transform());
    EXPECT_NEAR(glm::length(at->transform()->position() - glm::vec3(4, 5, 6)), 0.0f, 1e-5f);
    EXPECT_EQ(sound->TrackedCount(), 0u) << "3D effects are not tracked";
    EXPECT_EQ(SoundManager::LastPlayId(), 3) << "but they count play ids";
    EXPECT_EQ(sound->BufferCount(), 0u);
}

}  // namespace
