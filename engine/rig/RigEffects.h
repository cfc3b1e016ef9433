#pragma once

namespace engine {

class World;
struct FrameEffects;

// Gathers what the rig components ask of a frame for the renderer (Renderer::SetEffectsCollector):
//  - every enabled Outline on an active object outlines the renderers at and below it;
//  - the enabled global PostProcessVolume of highest priority (the later one among equals) sets the
//    screen effects from its profile, blended from neutral by its weight. The profile settings read:
//      "vignette.enabled" (bool, default true when any vignette value is given), "vignette.intensity"
//      (0..1), "vignette.smoothness" (0..1), "vignette.color" ([r, g, b]), "vignette.center" ([x, y]);
//      "colorGrading.enabled" (bool), "colorGrading.colorFilter" ([r, g, b]), "colorGrading.saturation"
//      and "colorGrading.contrast" (-100..100), "colorGrading.postExposure" (stops).
//    Every other setting is kept by the profile and ignored.
class RigEffects {
public:
    static void Collect(World& world, FrameEffects& out);
};

}  // namespace engine
