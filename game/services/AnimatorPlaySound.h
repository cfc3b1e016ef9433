#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"

namespace engine {
class Transform;
}

namespace game {

// Lets animation clip events play sound effects through SoundManager: the events "PlaySound" (2D) and
// "PlaySound3D" (at this object, minimum distance 20), the argument being the sound key.
class AnimatorPlaySound : public CommonInheritTool {
public:
    static constexpr float kMinDistance3D = 20.0f;

    // Named 3D sound positions; kept empty.
    std::map<std::string, engine::Ref<engine::Transform>> dic_3DSoundPos;

    void PlaySound(const std::string& soundName);
    void PlaySound3D(const std::string& soundName);

    bool OnMessage(std::string_view function, std::string_view argument) override;
};

}  // namespace game
