/*
 * Plays sound effects by key and keeps the mute switches that the 2D effect and music players
 * share. A key is resolved to clip settings, a source is picked or created, and PlayClip loads the
 * clip through a cache and starts it. 2D sources are reused and tracked by play id until Update
 * sees them stopped, while 3D sources are new each time and not tracked. All of this state except
 * the sweep's scratch list lives in one Shared set per world, so the static functions work without
 * an instance.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/SoundTemplate.h"
#include "game/services/MusicPlayer.h"
#include "game/services/Sound2D.h"

namespace game {

COLOSSUS_COMPONENT(SoundManager);

// The state the type shares for the run.
struct SoundManager::Shared {
    Shared() = default;
    explicit Shared(engine::World&) {}
    // While set, the switch has not been read from the preferences yet, and the matching sIs value
    // below is only a placeholder.
    bool sFirstReadSoundEffectMute = true;
    bool sFirstReadBackgroundMute = true;
    bool sIsSoundEffectMute = false;
    bool sIsBackgroundMute = false;
    // Sources for reuse, idle and playing alike; entries can go empty when their object is
    // destroyed, so each use tests them first.
    std::vector<engine::Ref<engine::AudioSource>> lis_AudioSourceBuffer;
    // Play id to source for 2D effects; a source appears under one id at most, because PlayEffect
    // drops its old entry before adding the new one.
    std::map<int, engine::Ref<engine::AudioSource>> dic_AudioSource;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> dic_AudioClip;
    int sAutomaticId = 0;
};

SoundManager::Shared& SoundManager::S() {
    if (engine::World* world = engine::World::CurrentOrNull()) return world->Service<Shared>();
    // Serves calls made while no world is current. It is a separate set, so its counter, cache and
    // switches are not carried into a world's own set.
    static Shared worldless;
    return worldless;
}

bool SoundManager::IsSoundEffectMute() {
    Shared& s = S();
    if (s.sFirstReadSoundEffectMute) {
        s.sFirstReadSoundEffectMute = false;
        // Only a stored 1 means muted; a missing key falls back to 0 and leaves effects audible.
        s.sIsSoundEffectMute = GamePlayerPrefs::GetInt(kSoundEffectMuteKey, 0) == 1;
    }
    return s.sIsSoundEffectMute;
}

void SoundManager::SetIsSoundEffectMute(bool mute) {
    Shared& s = S();
    // A write counts as the first read, so later getters return the value in memory and do not go
    // back to the preference.
    s.sFirstReadSoundEffectMute = false;
    s.sIsSoundEffectMute = mute;
    GamePlayerPrefs::SetInt(kSoundEffectMuteKey, mute ? 1 : 0);
    // Reaches the 2D sources only. 3D sources are in no list and take the switch when PlayClip
    // starts them.
    for (const auto& source : s.lis_AudioSourceBuffer)
        if (source) source->SetMute(mute);
    if (engine::World* world = engine::World::CurrentOrNull())
        for (Sound2D* player : world->FindObjectsOfType<Sound2D>(true))
            player->ApplyMute(mute);
}

bool SoundManager::IsBackgroundMute() {
    Shared& s = S();
    if (s.sFirstReadBackgroundMute) {
        s.sFirstReadBackgroundMute = false;
        s.sIsBackgroundMute = GamePlayerPrefs::GetInt(kBackgroundMuteKey, 0) == 1;
    }
    return s.sIsBackgroundMute;
}

void SoundManager::SetIsBackgroundMute(bool mute) {
    Shared& s = S();
    s.sFirstReadBackgroundMute = false;
    s.sIsBackgroundMute = mute;
    GamePlayerPrefs::SetInt(kBackgroundMuteKey, mute ? 1 : 0);
    // The music stops being heard at the press, not at the next track.
    if (engine::World* world = engine::World::CurrentOrNull())
        for (MusicPlayer* player : world->FindObjectsOfType<MusicPlayer>(true))
            player->ApplyMute(mute);
}

int SoundManager::LastPlayId() {
    return S().sAutomaticId;
}

std::optional<SoundManager::AudioSourceTemp> SoundManager::GetAudioSourceTemp(const std::string& key) {
    // Tested before the key, so an empty key gives no warning while effects are muted.
    if (IsSoundEffectMute()) return std::nullopt;
    if (key.empty()) {
        engine::Log::Warning("音效Key为空。输入错误");
        return std::nullopt;
    }
    AudioSourceTemp temp;
    if (const auto row = SoundTemplate::Tem(key)) {
        temp.clipPath = row->ClipPath;
        temp.isLoop = row->IsLoop;
        temp.delay = row->Delay;
        temp.volume = row->volume;
    } else {
        // Without a row the key itself is the file name: "Click" gives "Audio/Click", not looping,
        // no delay, volume 1.
        temp.clipPath = "Audio/" + key;
    }
    return temp;
}

std::shared_ptr<engine::AudioClip> SoundManager::LoadClip(const std::string& clipPath) {
    Shared& s = S();
    if (auto it = s.dic_AudioClip.find(clipPath); it != s.dic_AudioClip.end()) return it->second;
    std::shared_ptr<engine::AudioClip> clip;
    if (engine::World* world = engine::World::CurrentOrNull(); world && !clipPath.empty())
        clip = world->resources().Load<engine::AudioClip>(clipPath);
    if (!clip) {
        engine::Log::Error("未找到音效文件 " + clipPath);
        return nullptr;
    }
    // Only successful loads are cached. A path that failed is tried again, and logged again, on
    // the next call. The cache's shared pointer keeps the clip loaded between plays.
    s.dic_AudioClip.emplace(clipPath, clip);
    return clip;
}

bool SoundManager::PlayClip(engine::AudioSource& source, const std::string& clipPath, bool isLoop,
                            float delay, float volume) {
    // Loaded before the source is touched, so a failure leaves its previous clip and settings as
    // they were.
    auto clip = LoadClip(clipPath);
    if (!clip) return false;
    source.SetClip(std::move(clip));
    source.SetLoop(isLoop);
    source.SetMute(IsSoundEffectMute());
    source.SetVolume(volume);
    if (delay > 0)
        source.PlayDelayed(delay);
    else
        source.Play();
    return true;
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& key) {
    const auto temp = GetAudioSourceTemp(key);
    if (!temp) return nullptr;
    Shared& s = S();
    engine::AudioSource* source = nullptr;
    // Takes the first idle source. The list grows only when all are busy: three overlapping
    // effects need three sources, and a fourth started after one has ended reuses that one.
    for (const auto& candidate : s.lis_AudioSourceBuffer)
        if (candidate && !candidate->IsDestroying() && !candidate->isPlaying()) {
            source = candidate.Get();
            break;
        }
    if (!source) {
        engine::GameObject* go = gameObject()->world().CreateGameObject("_sound2D");
        go->transform()->SetParent(transform(), false);
        source = go->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        // Sources of objects destroyed meanwhile leave the list here, where it grows anyway.
        std::erase_if(s.lis_AudioSourceBuffer, [](const auto& ref) { return !ref; });
        s.lis_AudioSourceBuffer.emplace_back(source);
    }
    // A reused source no longer plays the effect it was tracked for. Without this, a source reused
    // before the sweep saw it stop would keep its old id tracked for ever.
    std::erase_if(s.dic_AudioSource, [source](const auto& entry) { return entry.second.Get() == source; });
    // Incremented before use, so the first id is 1. 3D effects draw from the same counter: a 2D, a
    // 3D and a 2D effect take 1, 2 and 3, and only 1 and 3 are tracked.
    const int id = ++s.sAutomaticId;
    s.dic_AudioSource[id] = source;
    // The id is used up and tracked even when the clip fails to load; the source is idle then, so
    // the next sweep forgets the entry.
    if (!PlayClip(*source, temp->clipPath, temp->isLoop, temp->delay, temp->volume)) return nullptr;
    return source;
}

engine::AudioSource* SoundManager::Make3D(engine::Transform* parent, const glm::vec3& localPosition,
                                          const AudioSourceTemp& temp, float minDistance) {
    engine::GameObject* go = gameObject()->world().CreateGameObject("_sound3D");
    if (parent) go->transform()->SetParent(parent, false);
    // With no parent the object is a root, so this local position is also its world position.
    go->transform()->SetLocalPosition(localPosition);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(1.0f);
    source->SetRolloffMode(engine::AudioRolloffMode::Logarithmic);
    source->SetMinDistance(minDistance);
    ++S().sAutomaticId;
    if (!PlayClip(*source, temp.clipPath, temp.isLoop, temp.delay, temp.volume)) return nullptr;
    return source;
}

engine::AudioSource* SoundManager::PlayEffect(engine::Transform* parent, const std::string& key,
                                              float minDistance) {
    const auto temp = GetAudioSourceTemp(key);
    if (!temp) return nullptr;
    return Make3D(parent, glm::vec3(0.0f), *temp, minDistance);
}

engine::AudioSource* SoundManager::PlayEffect(const glm::vec3& pos, const std::string& key,
                                              float minDistance) {
    const auto temp = GetAudioSourceTemp(key);
    if (!temp) return nullptr;
    // Make3D expects a position local to the parent, so the world point is converted first. With
    // this object at (10, 0, 0), unrotated and unscaled, a `pos` of (12, 0, 0) becomes (2, 0, 0).
    return Make3D(transform(), transform()->InverseTransformPoint(pos), *temp, minDistance);
}

std::size_t SoundManager::BufferCount() const {
    std::size_t n = 0;
    // Empty references are skipped because they are purged only when PlayEffect has to create a
    // source.
    for (const auto& source : S().lis_AudioSourceBuffer)
        n += source ? 1 : 0;
    return n;
}

std::size_t SoundManager::TrackedCount() const {
    return S().dic_AudioSource.size();
}

void SoundManager::Update() {
    Shared& s = S();
    for (const auto& [id, source] : s.dic_AudioSource) {
        if (source && source->isPlaying()) continue;
        // Id 4999 stays under its parent and 5000 is moved to the root, keeping its world
        // placement. The source remains in the reuse list either way.
        if (source && id > kDetachAboveId) source->transform()->SetParent(nullptr, true);
        mWaitRemoveList.push_back(id);
    }
    // Ids are gathered first and erased here, since erasing inside the loop above would invalidate
    // the iterator it stands on.
    for (int id : mWaitRemoveList)
        s.dic_AudioSource.erase(id);
    mWaitRemoveList.clear();
}

}  // namespace game
