/*
 * Carries six sky, fog and ambient values as component fields and pushes them into the shared
 * render settings when Apply runs.
 */
#include "engine/render/SceneLook.h"

#include "engine/render/RenderSettings.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(SceneLook);

// Saves none of the previous settings, so a caller wanting them back must keep its own copy.
void SceneLook::Apply() const {
    RenderSettings& render = RenderSettings::Get();
    render.SetSkyZenithColor(skyZenith);
    render.SetSkyHorizonColor(skyHorizon);
    render.SetFogColor(fogColor);
    render.SetFogStartDistance(fogStart);
    render.SetAmbientSkyColor(ambientSky);
    render.SetAmbientGroundColor(ambientGround);
}

void SceneLook::Fields(FieldArchive& a) {
    // The base class's fields go first, ahead of the six here; each quoted name is the key the
    // archive receives, separate from the member's name.
    Component::Fields(a);
    a.Field("skyZenith", skyZenith);
    a.Field("skyHorizon", skyHorizon);
    a.Field("fogColor", fogColor);
    a.Field("fogStart", fogStart);
    a.Field("ambientSky", ambientSky);
    a.Field("ambientGround", ambientGround);
}

}  // namespace engine
