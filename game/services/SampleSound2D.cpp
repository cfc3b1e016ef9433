/*
 * Turns a sound-table key into a 2D effect: PlayEffect checks the key, its row and the hook in
 * that order, then passes the hook's clip data to the Sound2D on the same object. The mute
 * functions forward to SoundManager, so no switch state is kept here.
 */
#include "game/services/SampleSound2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/data/SoundTemplate.h"
#include "game/services/Sound2D.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(SampleSound2D);

int SampleSound2D::PlayEffect(const std::string& key) {
    if (key.empty()) {
        engine::Log::Warning("音效Key为空。输入错误");
        return Sound2D::kNone;
    }
    if (!SoundTemplate::Tem(key)) {
        engine::Log::Warning("确认音效配置表！key不存在" + key);
        return Sound2D::kNone;
    }
    if (!OnKey2Audio) {
        engine::Log::Error("必须做一个Key转audio信息的代理！");
        return Sound2D::kNone;
    }
    const Key2Audio audio = OnKey2Audio(key);
    return Player()->PlayEffect(audio.clipResName, audio.isLoop, audio.delay, audio.volume);
}

// Nothing is cached: the lookup runs for each effect that gets past the checks, and the first one
// without a player adds it.
Sound2D* SampleSound2D::Player() {
    if (Sound2D* player = GetComponent<Sound2D>()) return player;
    return gameObject()->AddComponent<Sound2D>();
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
