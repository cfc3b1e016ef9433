#pragma once

#include <glm/glm.hpp>

namespace engine {

class World;

// How shadows are drawn at the current quality level.
enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

// The world's drawing settings that game code changes: linear distance fog, the quality level and the
// shadow switch, and the scene's ambient light. The renderer reads them every frame; headless runs keep
// them for the game to read back.
//
// Quality levels: 2 draws a shadow map of the directional light for renderers that cast shadows; 1
// draws no shadows; 0 draws no shadows and renders the 3D view at `kLowResolutionScale` of the window's
// pixels (the UI stays sharp). `shadows` Disable turns shadows off at every level.
class RenderSettings {
public:
    // Quality levels 0 (low) .. kQualityLevels - 1 (high).
    static constexpr int kQualityLevels = 3;

    explicit RenderSettings(World& world);
    static RenderSettings& Get();

    bool fog() const { return m_fog; }
    void SetFog(bool on) { m_fog = on; }
    const glm::vec4& fogColor() const { return m_fogColor; }
    void SetFogColor(const glm::vec4& c) { m_fogColor = c; }
    // Distances from the camera where fog begins and where it is complete.
    float fogStartDistance() const { return m_fogStart; }
    void SetFogStartDistance(float d) { m_fogStart = d; }
    float fogEndDistance() const { return m_fogEnd; }
    void SetFogEndDistance(float d) { m_fogEnd = d; }
    // How much fog covers a point at that distance (0 clear .. 1 fully fogged); 0 with fog off.
    float FogFactor(float distance) const;

    int qualityLevel() const { return m_qualityLevel; }
    // Clamped to the levels that exist.
    void SetQualityLevel(int level);

    ShadowQuality shadows() const { return m_shadows; }
    void SetShadows(ShadowQuality q) { m_shadows = q; }
    // Whether the renderer draws shadows this frame: quality 2 and shadows not disabled.
    bool ShadowsDrawn() const { return m_qualityLevel >= 2 && m_shadows != ShadowQuality::Disable; }
    // The share of the window's pixels the 3D view is rendered at.
    static constexpr float kLowResolutionScale = 0.6f;
    float ResolutionScale() const { return m_qualityLevel == 0 ? kLowResolutionScale : 1.0f; }
    // How far from the camera shadows are drawn, in world units.
    float shadowDistance() const { return m_shadowDistance; }
    void SetShadowDistance(float d) { m_shadowDistance = d > 1.0f ? d : 1.0f; }

    // What cameras clearing to the sky (CameraClearFlags::Skybox) show: a gradient by view direction
    // from the horizon colour (and below it) up to the zenith colour.
    const glm::vec4& skyZenithColor() const { return m_skyZenith; }
    void SetSkyZenithColor(const glm::vec4& c) { m_skyZenith = c; }
    const glm::vec4& skyHorizonColor() const { return m_skyHorizon; }
    void SetSkyHorizonColor(const glm::vec4& c) { m_skyHorizon = c; }

    // Hemisphere ambient: surfaces facing up take the sky colour, facing down the ground colour.
    const glm::vec4& ambientSkyColor() const { return m_ambientSky; }
    void SetAmbientSkyColor(const glm::vec4& c) { m_ambientSky = c; }
    const glm::vec4& ambientGroundColor() const { return m_ambientGround; }
    void SetAmbientGroundColor(const glm::vec4& c) { m_ambientGround = c; }

private:
    bool m_fog = false;
    glm::vec4 m_fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_fogStart = 0.0f;
    float m_fogEnd = 300.0f;
    int m_qualityLevel = kQualityLevels - 1;
    ShadowQuality m_shadows = ShadowQuality::All;
    float m_shadowDistance = 120.0f;
    glm::vec4 m_skyZenith{0.557f, 0.788f, 0.941f, 1.0f};
    glm::vec4 m_skyHorizon{0.894f, 0.949f, 0.984f, 1.0f};
    glm::vec4 m_ambientSky{0.62f, 0.68f, 0.76f, 1.0f};
    glm::vec4 m_ambientGround{0.36f, 0.34f, 0.32f, 1.0f};
};

}  // namespace engine
