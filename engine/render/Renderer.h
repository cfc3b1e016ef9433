#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/FrameEffects.h"

namespace engine {

class Camera;
class Texture;
class World;
struct UiBatch;
class UiBatcher;
class GlyphAtlas;

// What the last frame cost.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;    // every draw call of the frame
    int uiDrawCalls = 0;  // of which for canvases and overlays
    int shadowCasters = 0;
    std::uint64_t triangles = 0;
    bool shadowMap = false;
    glm::ivec2 sceneSize{0};  // pixels the 3D view was rendered at
};

// Draws a world into the current OpenGL context: the only code that calls GL. Per frame: every
// enabled camera by depth into the 3D view (clear flags, viewport rectangle, culling mask, opaque
// front to back, outlines, blended back to front, fog, the sun's shadow map at quality 2), the
// screen effects onto the window, then the canvases (camera canvases in their camera's order, then
// overlays) by sorting order. GPU copies of assets are cached by asset. Headless runs never make one.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders; false with the reason when the context cannot run them.
    bool Init(std::string* error);

    // Gathers outlines and post-processing from components the renderer cannot see.
    using EffectsCollector = std::function<void(World&, FrameEffects&)>;
    void SetEffectsCollector(EffectsCollector collector) { m_collector = std::move(collector); }

    // Draws the world into the default framebuffer of `width` × `height` pixels.
    void Render(World& world, int width, int height);
    // Draws batches in screen pixels of a `screenW` × `screenH` layout over the current frame. Model
    // batches need the world they belong to (their materials' textures); without one they are skipped.
    void DrawOverlay(const std::vector<UiBatch>& batches, float screenW, float screenH, World* world = nullptr);
    // The text and rectangle maker for overlays, sharing the renderer's glyph atlas.
    UiBatcher& overlayBatcher();
    // Reads the default framebuffer back, top row first (the PNG order).
    std::shared_ptr<Texture> ReadPixels(int width, int height);

    const RenderStats& stats() const { return m_stats; }
    std::size_t cachedMeshes() const;
    std::size_t cachedTextures() const;
    std::uint64_t meshUploads() const;

private:
    // The screen effects over `sceneTexture` into the bound framebuffer of `width` × `height`.
    void PostPass(const PostEffect& effect, int width, int height, unsigned sceneTexture);
    void DrawCanvases(World& world, const std::vector<Camera*>& cameras);
    // One model batch (UiBatcher) lit in screen pixels over what is drawn so far.
    void DrawCanvasModel(World& world, const UiBatch& batch, float screenW, float screenH);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    EffectsCollector m_collector;
    RenderStats m_stats;
};

}  // namespace engine
