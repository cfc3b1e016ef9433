#pragma once

#include <functional>
#include <string>

#include "game/data/CommonInheritTool.h"

namespace game {

class MusicPlayer;
class Sound2D;

// The platform-services object's 2D effects by sound-table key, and the music switch. Keys are turned
// into clips through the key-to-clip hook, which the application installs at start-up; unlike
// SoundManager, a key without a sound-table row is refused. Plays through the Sound2D on the same
// object (added when missing).
class SampleSound2D : public CommonInheritTool {
public:
    // What the hook gives for a key.
    struct Key2Audio {
        std::string clipResName;
        bool isLoop = false;
        float delay = 0;
        float volume = 1;
    };
    using Key2AudioHook = std::function<Key2Audio(const std::string& key)>;

    // The current world's key-to-clip hook (set by the application object at start-up).
    static Key2AudioHook& OnKey2Audio();

    // The play id of Sound2D, or Sound2D::kNone when nothing plays: an empty key (warning
    // "音效Key为空。输入错误"), a key without a row (warning "确认音效配置表！key不存在" + key), no hook
    // (error "必须做一个Key转audio信息的代理！"), muted effects or a missing clip.
    int PlayEffect(const std::string& key);

    // Background music through the MusicPlayer on the same object (added when missing): the track
    // "Audio/Music/" + `name`, looping, muted while IsBackgroundMute. False when it cannot be loaded.
    bool PlayMusic(const std::string& name);
    void StopMusic();
    // The platform-services object's sound layer in the running world, or null.
    static SampleSound2D* Find();

    // The same stored switches as SoundManager's; writing the music switch mutes or unmutes the
    // music at once.
    static bool IsBackgroundMute();
    static void SetIsBackgroundMute(bool mute);
    static bool IsSoundEffectMute();
    static void SetIsSoundEffectMute(bool mute);

private:
    Sound2D* Player();
    MusicPlayer* Music();
};

}  // namespace game
