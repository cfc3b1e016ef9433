#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// The screen effects of one frame, applied to the 3D view after every camera has drawn (the UI
// stays untouched). Neutral values change nothing.
struct PostEffect {
    // Darkens the edges: intensity 0..1 of the darkening at the corners, smoothness 0..1 of the falloff.
    float vignetteIntensity = 0.0f;
    float vignetteSmoothness = 0.2f;
    glm::vec2 vignetteCenter{0.5f, 0.5f};
    glm::vec3 vignetteColor{0.0f};
    // Colour grading: a tint multiplied in, saturation and contrast in -100..100 (0 = unchanged),
    // exposure in stops.
    glm::vec3 colorFilter{1.0f};
    float saturation = 0.0f;
    float contrast = 0.0f;
    float postExposure = 0.0f;

    bool Neutral() const {
        return vignetteIntensity <= 0.0f && colorFilter == glm::vec3(1.0f) && saturation == 0.0f &&
               contrast == 0.0f && postExposure == 0.0f;
    }
};

// An outline drawn around every renderer at or below `root`.
struct OutlineStyle {
    const GameObject* root = nullptr;
    glm::vec4 color{1.0f};
    float width = 2.0f;  // pixels
};

// What the components above the renderer's layer (outlines, post-processing volumes) ask of a frame;
// gathered by a collector the host installs (Renderer::SetEffectsCollector).
struct FrameEffects {
    PostEffect post;
    std::vector<OutlineStyle> outlines;
};

}  // namespace engine
