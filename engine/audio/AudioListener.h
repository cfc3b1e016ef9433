#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene: 3D sources fade and pan by their placement relative to the first enabled
// listener (with none, they sound as 2D). The volume and pause switches are global to the world.
class AudioListener final : public Component {
public:
    // Master volume 0..1 of every source.
    static float volume();
    static void SetVolume(float volume);
    // Paused: every voice holds where it is and makes no sound until resumed.
    static bool pause();
    static void SetPause(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
