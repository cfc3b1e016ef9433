/*
 * Turns a sound key into a playing 2D effect in two stages: the key must have a sound table row,
 * then the world's hook supplies the clip path, loop flag, delay and volume for the Sound2D on the
 * same object. Music skips both stages and goes by name to the MusicPlayer there. The hook has to
 * be assigned through OnKey2Audio before PlayEffect can play anything. The mute switches are only
 * forwarded to SoundManager, which holds them.
 */
#include "game/services/SampleSound2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/data/SoundTemplate.h"
#include "game/services/MusicPlayer.h"
#include "game/services/Sound2D.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(SampleSound2D);

namespace {

struct Key2AudioSlot {
    explicit Key2AudioSlot(engine::World&) {}
    SampleSound2D::Key2AudioHook hook;
};

}  // namespace

SampleSound2D::Key2AudioHook& SampleSound2D::OnKey2Audio() {
    return engine::World::Current().Service<Key2AudioSlot>().hook;
}

int SampleSound2D::PlayEffect(const std::string& key) {
    if (key.empty()) {
        engine::Log::Warning("音效Key为空。输入错误");
        return Sound2D::kNone;
    }
    if (!SoundTemplate::Tem(key)) {
        engine::Log::Warning("确认音效配置表！key不存在" + key);
        return Sound2D::kNone;
    }
    // Reads the slot of this object's world, while OnKey2Audio uses the current world; both meet
    // in one hook only when those worlds are the same.
    const Key2AudioHook& hook = gameObject()->world().Service<Key2AudioSlot>().hook;
    if (!hook) {
        engine::Log::Error("必须做一个Key转audio信息的代理！");
        return Sound2D::kNone;
    }
    const Key2Audio audio = hook(key);
    return Player()->PlayEffect(audio.clipResName, audio.isLoop, audio.delay, audio.volume);
}

// Looked up on each call instead of cached, so there is no stored pointer to go stale.
Sound2D* SampleSound2D::Player() {
    if (Sound2D* player = GetComponent<Sound2D>()) return player;
    return gameObject()->AddComponent<Sound2D>();
}

MusicPlayer* SampleSound2D::Music() {
    if (MusicPlayer* player = GetComponent<MusicPlayer>()) return player;
    return gameObject()->AddComponent<MusicPlayer>();
}

bool SampleSound2D::PlayMusic(const std::string& name) {
    return Music()->Play(name);
}

void SampleSound2D::StopMusic() {
    Music()->Stop();
}

SampleSound2D* SampleSound2D::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    // An instance already being destroyed is passed over, so callers do not start sounds on an
    // object about to vanish.
    for (SampleSound2D* layer : world->FindObjectsOfType<SampleSound2D>(true))
        if (!layer->IsDestroying()) return layer;
    return nullptr;
}

bool SampleSound2D::IsBackgroundMute() {
    return SoundManager::IsBackgroundMute();
}
void SampleSound2D::SetIsBackgroundMute(bool mute) {
    SoundManager::SetIsBackgroundMute(mute);
}
bool SampleSound2D::IsSoundEffectMute() {
    return SoundManager::IsSoundEffectMute();
}
void SampleSound2D::SetIsSoundEffectMute(bool mute) {
    SoundManager::SetIsSoundEffectMute(mute);
}

}  // namespace game
