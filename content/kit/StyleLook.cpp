#include "content/kit/StyleLook.h"

#include <algorithm>

#include "content/kit/Palette.h"
#include "content/kit/Scales.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/SceneLook.h"

namespace kit {

namespace {

// The normals the balance is struck for: the ground (up) and a face turned to the player, who looks
// along +z.
const glm::vec3 kUp(0, 1, 0);
const glm::vec3 kTowardsPlayer(0, 0, -1);

// Chooses the hemisphere ambient so that, with this sun, an upward face and a face turned to the
// player both multiply their colour by one: sky + sun·dUp = 1 and (sky + ground)/2 + sun·dFront = 1,
// channel by channel.
void Balance(StyleLook& look) {
    const glm::vec3 toSun = -look.SunDirection();
    const float up = std::max(glm::dot(kUp, toSun), 0.0f);
    const float front = std::max(glm::dot(kTowardsPlayer, toSun), 0.0f);
    const glm::vec3 sun = look.sunColour * look.sunIntensity;
    look.ambientSky = glm::vec3(1.0f) - sun * up;
    look.ambientGround = 2.0f * (glm::vec3(1.0f) - sun * front) - look.ambientSky;
}

}  // namespace

StyleLook StyleLook::For(std::string_view style) {
    namespace pal = palette;
    StyleLook look;
    if (style == "harbor") {
        look.skyTop = pal::city::kSkyTop;
        look.skyHorizon = pal::city::kSkyHorizon;
        look.fog = pal::harbour::kFog;
        // The sea runs to a far shore inside the fog's end: the fog only starts past the siren's
        // farthest walk, so the water keeps its blue where the giants wade.
        look.fogStart = 190.0f;
        look.fogEnd = scale::kHarbourFogEnd;
        look.sunColour = {1.0f, 0.98f, 0.95f};
    } else if (style == "desert") {
        look.skyTop = pal::desert::kSkyTop;
        look.skyHorizon = pal::desert::kSkyHorizon;
        look.fog = pal::desert::kSkyHorizon;
        look.fogOn = false;
        look.fogStart = 300.0f;
        look.fogEnd = 600.0f;
        look.sunColour = {1.0f, 0.95f, 0.86f};
        look.sunIntensity = 0.5f;
        look.sunEuler = {52.0f, -35.0f, 0.0f};
    } else {
        look.skyTop = pal::city::kSkyTop;
        look.skyHorizon = pal::city::kSkyHorizon;
        look.fog = pal::city::kFog;
        // Giants walk in from 115-140 and fight from 110 in: the fog is a wall at the level's end
        // that they step out of, not a veil over the play (a third at 122, where the first giant
        // waits on the home screen).
        look.fogStart = 115.0f;
        look.fogEnd = scale::kCityFogEnd;
        look.sunColour = {1.0f, 0.97f, 0.92f};
    }
    Balance(look);
    return look;
}

glm::vec3 StyleLook::SunDirection() const {
    return glm::normalize(engine::Transform::EulerToQuat(sunEuler) * glm::vec3(0, 0, 1));
}

glm::vec3 StyleLook::LightOn(const glm::vec3& normal) const {
    const float diffuse = std::max(glm::dot(normal, -SunDirection()), 0.0f);
    const glm::vec3 ambient = glm::mix(ambientGround, ambientSky, normal.y * 0.5f + 0.5f);
    return ambient + sunColour * sunIntensity * diffuse;
}

float StyleLook::FogAt(float distance) const {
    if (!fogOn) return 0.0f;
    if (fogEnd <= fogStart) return distance >= fogEnd ? 1.0f : 0.0f;
    return std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
}

glm::vec3 StyleLook::Shade(Colour base, const glm::vec3& normal, float distance) const {
    const glm::vec3 lit = base.rgb() * LightOn(normal);
    return glm::mix(lit, fog.rgb(), FogAt(distance));
}

void StyleLook::ApplyTo(engine::SceneLook& look) const {
    look.skyZenith = skyTop.rgba();
    look.skyHorizon = skyHorizon.rgba();
    look.fogColor = fog.rgba();
    look.fogStart = fogStart;
    look.ambientSky = glm::vec4(ambientSky, 1.0f);
    look.ambientGround = glm::vec4(ambientGround, 1.0f);
}

engine::GameObject* StyleLook::AddSun(engine::World& world, engine::GameObject& parent) const {
    engine::GameObject* sun = world.CreateGameObject("sun");
    sun->transform()->SetParent(parent.transform(), false);
    sun->transform()->SetLocalEulerAngles(sunEuler);
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor(glm::vec4(sunColour, 1.0f));
    light->SetIntensity(sunIntensity);
    return sun;
}

}  // namespace kit
