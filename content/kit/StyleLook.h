#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "content/kit/Colour.h"

namespace engine {
class GameObject;
class SceneLook;
class World;
}  // namespace engine

namespace kit {

// The air and the light of a level style ("city", "harbor", "desert"): sky, fog, the hemisphere
// ambient and the sun. The lit shading is `colour * (ambient + sun * max(n·toSun, 0))`, so the two are
// balanced here against each other: a face turned to the player (the side giants and facades show)
// and the ground both draw within a few percent of their palette colour, faces turned from the sun
// take one shadow tone (the ambient alone, about three quarters), faces turned full to the sun one
// highlight tone. The fog starts beyond the play distance, so what the player shoots keeps its
// colour and only the level's edge fades; its end is the level's own (130 in the city, 500 in the
// harbour, none in the desert).
struct StyleLook {
    Colour skyTop;
    Colour skyHorizon;
    Colour fog;
    bool fogOn = true;
    float fogStart = 100.0f;
    float fogEnd = 130.0f;
    glm::vec3 ambientSky{0.75f};
    glm::vec3 ambientGround{0.75f};
    glm::vec3 sunColour{1.0f};
    float sunIntensity = 0.35f;
    // The sun's turn (pitch down, yaw) in degrees: from above and behind the player's right shoulder,
    // travelling into the scene (+z), the way the player looks.
    glm::vec3 sunEuler{45.0f, -30.0f, 0.0f};

    // The look of a style; an unknown one gets the city's.
    static StyleLook For(std::string_view style);

    // The unit vector the sunlight travels along.
    glm::vec3 SunDirection() const;
    // What a face with unit normal `normal` multiplies its colour by, unshadowed.
    glm::vec3 LightOn(const glm::vec3& normal) const;
    // How much fog covers a point `distance` away (0 clear .. 1 fog colour).
    float FogAt(float distance) const;
    // The colour `base` draws as on a face with `normal`, `distance` away.
    glm::vec3 Shade(Colour base, const glm::vec3& normal, float distance) const;

    // Sets sky, fog colour and start and the ambient on a scene look.
    void ApplyTo(engine::SceneLook& look) const;
    // A child "sun" of `parent` carrying the style's directional light.
    engine::GameObject* AddSun(engine::World& world, engine::GameObject& parent) const;
};

}  // namespace kit
