#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "game/ui/ParticleSystemTarget.h"
#include "game/ui/UITool.h"

namespace game {

// The gold flight: a panel opened at "UI/Prefabs/ParticleFly" on the top layer whose coin particles
// (the descendant "goldParticle") fly from `StartPoint` to its child "pos". The opener sets
// `StartPoint`, `GoldCount` and `ED_OnEnd` in the open callback. When the coins have died out, ED_OnEnd
// is raised and the panel closes itself. A flight that cannot play (no "pos" or no coin system) raises
// ED_OnEnd at once and closes, so the reward it carries is never lost.
class ParticleFly : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/ParticleFly";

    glm::vec3 StartPoint{0.0f};
    int GoldCount = 0;
    engine::ED_Void ED_OnEnd;
    engine::Ref<engine::Transform> tran_target;
    engine::Ref<ParticleSystemTarget> particle;

    // Opens a flight of `count` coins from `start`; `onEnd` runs when it is over, or at once when the
    // flight cannot be made. Returns the panel, or null when it could not be made.
    static ParticleFly* Fly(const glm::vec3& start, int count, std::function<void()> onEnd);

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

private:
    void OnParticlesEnded();
    bool m_ended = false;
};

}  // namespace game
