#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A place's colours of sky, fog and ambient light, carried by the place itself (a level's set): while
// it is enabled it sets them on the render settings, so that loading a harbour after a city changes
// the air with the scenery. Fog on/off and its end distance stay with whoever decides them (the game's
// scene look); `fogStart` is where the fog begins to thicken.
class SceneLook final : public Component {
public:
    glm::vec4 skyZenith{0.557f, 0.788f, 0.941f, 1.0f};
    glm::vec4 skyHorizon{0.894f, 0.949f, 0.984f, 1.0f};
    glm::vec4 fogColor{0.812f, 0.890f, 0.933f, 1.0f};
    float fogStart = 40.0f;
    glm::vec4 ambientSky{0.62f, 0.68f, 0.75f, 1.0f};
    glm::vec4 ambientGround{0.42f, 0.40f, 0.38f, 1.0f};

    // Sets the colours now (also done on enable).
    void Apply() const;

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override { Apply(); }
};

}  // namespace engine
