#pragma once

#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

// The 3D effect player of the platform-services object: each effect gets a new object of its own under
// this one, which is destroyed once its sound has stopped. Muted by the effects switch of SoundManager.
class Sound3D : public CommonInheritTool {
public:
    static constexpr int kNone = -1;

    // The object the positions are expressed relative to; none: positions are taken as they are.
    engine::Ref<engine::Transform> tran_Listener;

    // A fully spatial effect with logarithmic roll-off on a new object named `key` ("Audio" when empty),
    // at local position `pos` (expressed in the listener's space when there is one). Its play id, or
    // kNone when the clip cannot be loaded (the object is not kept then).
    int PlayEffect(const glm::vec3& pos, const std::string& clipResName, float minDistance = 5,
                   bool isLoop = false, float delay = 0, float volume = 1, const std::string& key = "");

    bool IsPlaying(int id) const;
    std::size_t TrackedCount() const { return m_playing.size(); }

protected:
    // Destroys the objects of effects that stopped or vanished and forgets their ids.
    void Update() override;

private:
    std::map<int, engine::Ref<engine::AudioSource>> m_playing;
    int m_automaticId = 0;
};

}  // namespace game
