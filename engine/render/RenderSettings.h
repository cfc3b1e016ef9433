#pragma once

#include <glm/glm.hpp>

namespace engine {

class World;

// How shadows are drawn at the current quality level.
enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

// The world's drawing settings that game code changes: linear distance fog, the quality level and the
// shadow switch. The renderer reads them every frame; headless runs keep them for the game to read back.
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

private:
    bool m_fog = false;
    glm::vec4 m_fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_fogStart = 0.0f;
    float m_fogEnd = 300.0f;
    int m_qualityLevel = kQualityLevels - 1;
    ShadowQuality m_shadows = ShadowQuality::All;
};

}  // namespace engine
