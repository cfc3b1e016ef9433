/*
 * Draws a world's frame with OpenGL: the sun's shadow map if wanted, then what the cameras see,
 * then the screen effects and the canvases. Render drives it: the draw list collects a camera's
 * items, SetItem chooses program and texture, and DrawGeometry issues the draw. Impl owns the
 * programs, targets and caches. Values shared by a pass are set once through SetGlobals and sent
 * to a program on its first use. GL state carries over from step to step, so the order of the
 * passes and the resets between them matter. Init has to succeed, with a current context, before
 * Render.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/UiBatcher.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

constexpr int kShadowMapSize = 1024;
// A face whose fog distance, interpolated between its corners, may be off by more than this share of
// the fog's range is fogged per pixel instead.
constexpr float kPixelFogError = 0.02f;
// How far behind the camera's view, towards the sun, casters still throw shadows into it (units).
constexpr float kShadowCasterReach = 150.0f;
// How much vertex data of drawn resource meshes stays loaded between levels.
constexpr std::size_t kKeptMeshBytes = std::size_t{96} << 20;
// Taken off a receiver's depth before it is compared with the map's (in the map's [0, 1] depth).
constexpr float kShadowBias = 0.0015f;

std::shared_ptr<Texture> SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return Texture::FromPixels(1, 1, {r, g, b, a});
}

// A soft white disc: particles without a texture of their own.
std::shared_ptr<Texture> DiscTexture() {
    constexpr int n = 32;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The half moves the sample to the texel's centre, so the disc is symmetric: with 32
            // texels the outer ones sit at -0.97 and +0.97.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque out to two thirds of the radius, then fading in a straight line to nothing at
            // the rim: a distance of 0.8 gives (1 - 0.8) * 3 = 0.6. The corners, where d exceeds
            // 1, clamp to 0.
            const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            std::uint8_t* p = &px[static_cast<std::size_t>(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    return Texture::FromPixels(n, n, std::move(px));
}

// How far from the camera a point it sees within the shadow distance (in view depth) can be: the
// distance along the view's corner rays. Nothing farther shows a pixel the shadow map covers.
float ShadowReach(const Camera& cam, float aspect, float shadowDistance) {
    const float reach = std::min(shadowDistance, cam.farClipPlane());
    // An orthographic view has no such corner rays from one point, so the largest float is
    // returned and the distance test in SetItem excludes nothing.
    if (cam.orthographic()) return std::numeric_limits<float>::max();
    const float t = std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
    // The corner ray at depth 1 is (t * aspect, t, 1), and this is its length times the depth.
    // With a 90° field of view and aspect 1, t is 1 and a depth of 100 gives about 173.
    return reach * std::sqrt(1.0f + t * t * (1.0f + aspect * aspect));
}

void SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has factors of its own so that the target collects coverage: source alpha 0.5
            // over an opaque pixel gives 0.5 + 1 * 0.5 = 1. With the colour factors it would drop
            // to 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // The source is weighted by its alpha and nothing is taken from the target, so
            // overlapping additive items give the same sum in whatever order they are drawn, until
            // a channel saturates.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
}

}  // namespace

// What every scene program of a pass shares: set on a variant the first time it is used in the pass.
struct SceneGlobals {
    glm::mat4 viewProj{1.0f};
    glm::vec3 lightDir{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 sky{1.0f};
    glm::vec3 ground{1.0f};
    glm::vec3 camPos{0.0f};
    bool fog = false;
    glm::vec3 fogColor{1.0f};
    glm::vec2 fogRange{0.0f, 1.0f};
    // Takes a world position straight to the map's [0, 1] coordinates, with the depth bias already
    // subtracted. It stays the identity when the frame has no shadow map.
    glm::mat4 shadowMatrix{1.0f};
    // Lit receivers nearer than this look the shadow map up; farther ones cannot show a pixel in it.
    float shadowReach = 0.0f;
};

// The renderer's GL objects and the buffers it reuses from frame to frame. The size fields beside
// the targets tell the Ensure methods whether the storage still fits.
struct Renderer::Impl {
    GlProgram scenes[shaders::kSceneVariants];
    GlProgram depth, outline, ui, post, sky, billboard;
    SceneGlobals globals;
    // Starts above the zeros in the variant and billboard stamps, so that a program's first use
    // sends the globals even before SetGlobals has been called.
    std::uint64_t globalsStamp = 1;
    std::uint64_t variantStamps[shaders::kSceneVariants] = {};
    std::uint64_t billboardStamp = 0;
    GpuCache cache;
    // Declared before the batcher, which is constructed with a reference to it: members are
    // initialised in the order of declaration.
    GlyphAtlas atlas;
    UiBatcher batcher{atlas};
    // Stands in on the shadow map's texture unit in frames without shadows.
    std::shared_ptr<Texture> white = SolidTexture(255, 255, 255, 255);
    std::shared_ptr<Texture> disc = DiscTexture();
    unsigned dynVao = 0, dynVbo = 0, dynIbo = 0;
    // Where each dynamic batch of the current camera lies in the dynamic buffers (indices).
    struct DynamicRange {
        std::size_t first = 0, count = 0;
    };
    std::vector<DynamicRange> dynRanges;
    std::vector<SceneVertex> dynVertices;
    std::vector<std::uint32_t> dynIndices;
    unsigned uiVao = 0, uiVbo = 0, uiIbo = 0;
    unsigned emptyVao = 0;
    // The 3D view.
    unsigned fbo = 0, colorTex = 0, depthRb = 0;
    glm::ivec2 fboSize{0};
    // The screen effects at the 3D view's size when it is smaller than the window.
    unsigned postFbo = 0, postTex = 0;
    glm::ivec2 postSize{0};
    // The sun's depth.
    unsigned shadowFbo = 0, shadowTex = 0;
    // The glyph page: one GPU copy, sent again only in the rows that changed (texts draw it 1:1, so
    // it has no smaller levels).
    unsigned glyphTex = 0;
    DrawList list;
    // The frame's canvas geometry, kept to reuse its memory.
    std::vector<UiVertex> uiVertices;
    std::vector<std::uint32_t> uiIndices;
    // Main textures by path, loaded once and kept: a material's texture is read and decoded on its
    // first draw, and a level change would otherwise unload and decode the same atlas again in the
    // next level's first frame. Misses are remembered.
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        bool missing = false;
    };
    std::map<std::string, TextureSlot, std::less<>> texturesByPath;
    // Meshes loaded from resources that were drawn, kept loaded (up to kKeptMeshBytes): the loading
    // between levels unloads unused resources, and the next level would read and parse the same
    // meshes again in its first frame.
    std::unordered_set<std::shared_ptr<Mesh>> keptMeshes;
    std::size_t keptMeshBytes = 0;
    // Holds strong references, so the GPU copies of these meshes outlive Prune as well. Nothing is
    // evicted: once the budget is nearly used up, a mesh that does not fit is passed over, while a
    // smaller one may still get in. With 95 MiB kept, a 2 MiB mesh is skipped and a half-MiB one
    // is added.
    void KeepMeshes(const std::vector<DrawItem>& items) {
        for (const DrawItem& item : items) {
            if (!item.mesh || item.mesh->path().empty() || keptMeshes.count(item.mesh)) continue;
            // An estimate from the vertices alone; the indices and skin weights are not counted
            // against the budget.
            const std::size_t bytes = item.mesh->vertexCount() * sizeof(SceneVertex);
            if (keptMeshBytes + bytes > kKeptMeshBytes) continue;
            keptMeshes.insert(item.mesh);
            keptMeshBytes += bytes;
        }
    }

    // The context must still be current here, and also afterwards: the members are destroyed once
    // this body has finished, and the cache then deletes its own textures and buffers. Zero names
    // in the two arrays are ignored by GL.
    ~Impl() {
        unsigned vaos[] = {dynVao, uiVao, emptyVao};
        glDeleteVertexArrays(3, vaos);
        unsigned bufs[] = {dynVbo, dynIbo, uiVbo, uiIbo};
        glDeleteBuffers(4, bufs);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorTex) glDeleteTextures(1, &colorTex);
        if (depthRb) glDeleteRenderbuffers(1, &depthRb);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (postFbo) glDeleteFramebuffers(1, &postFbo);
        if (postTex) glDeleteTextures(1, &postTex);
        if (glyphTex) glDeleteTextures(1, &glyphTex);
    }

    // Returns the GL texture of the glyph page after sending the rows changed since the last call.
    // Call it once the frame's glyphs have been placed in the atlas: a glyph added later would be
    // missing from the texture until the next call.
    unsigned GlyphPage() {
        constexpr int n = GlyphAtlas::kSize;
        glActiveTexture(GL_TEXTURE0 + GpuCache::kUploadUnit);
        if (!glyphTex) {
            glGenTextures(1, &glyphTex);
            glBindTexture(GL_TEXTURE_2D, glyphTex);
            // Storage without contents is enough here, because a new atlas reports the whole page
            // as changed and the upload below fills it.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glBindTexture(GL_TEXTURE_2D, glyphTex);
        }
        int top = 0, bottom = 0;
        if (atlas.TakeChangedRows(top, bottom)) {
            // The clamps keep the row range inside the page and bottom at or below it in order, so
            // the subtraction that sizes the buffer cannot go negative.
            top = std::clamp(top, 0, n);
            bottom = std::clamp(bottom, top, n);
            const std::vector<std::uint8_t>& coverage = atlas.coverage();
            glyphRows.resize(static_cast<std::size_t>(bottom - top) * n * 4);
            // `src` walks the coverage bytes while `i` walks the RGBA bytes, four to one. For rows
            // 10 to 12 (12 excluded) the buffer has 2 * 1024 * 4 = 8192 bytes and reading starts
            // at byte 10240.
            for (std::size_t i = 0, src = static_cast<std::size_t>(top) * n; i < glyphRows.size(); i += 4, ++src) {
                glyphRows[i] = glyphRows[i + 1] = glyphRows[i + 2] = 255;
                glyphRows[i + 3] = coverage[src];
            }
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (bottom > top)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, n, bottom - top, GL_RGBA, GL_UNSIGNED_BYTE, glyphRows.data());
        }
        return glyphTex;
    }
    // Scratch memory for GlyphPage, kept so that a changed page does not allocate anew.
    std::vector<std::uint8_t> glyphRows;

    // Nothing is sent to GL here. The new stamp marks the programs as out of date, and UseScene
    // and UseBillboard catch up when one of them is next bound, so programs a pass does not use
    // cost nothing.
    void SetGlobals(const SceneGlobals& g) {
        globals = g;
        ++globalsStamp;
    }

    // Binds a scene variant with this pass's globals.
    GlProgram& UseScene(unsigned variant) {
        GlProgram& p = scenes[variant];
        p.Use();
        // Uniform values stay with their program, so one already sent in this pass needs no more
        // than binding. With the globals at stamp 7, a variant marked 6 gets the whole set and is
        // marked 7; its next use returns here.
        if (variantStamps[variant] == globalsStamp) return p;
        variantStamps[variant] = globalsStamp;
        const SceneGlobals& g = globals;
        p.Set("uViewProj", g.viewProj);
        p.Set("uLightDir", g.lightDir);
        p.Set("uLightColor", g.lightColor);
        p.Set("uSky", g.sky);
        p.Set("uGround", g.ground);
        p.Set("uCamPos", g.camPos);
        p.Set("uFog", g.fog ? 1 : 0);
        p.Set("uFogColor", g.fogColor);
        p.Set("uFogRange", g.fogRange);
        p.Set("uShadowMatrix", g.shadowMatrix);
        p.Set("uTex", 0);
        p.Set("uShadowMap", 1);
        return p;
    }

    // A software driver compiles each program anew for every combination of render state it is first
    // drawn with (blending, depth writes, the target's format, the sampled textures' kind, the vertex
    // layout), a few to tens of milliseconds each: the first frames of a level would pay for all of
    // them. So every combination the frames use is drawn once here, into one pixel of the window and
    // of a scene-view target, before the first frame.
    void Warm() {
        std::vector<SceneVertex> tri(3);
        // The matrices used below are identities, so these are clip coordinates. The corners run
        // clockwise, which GL_CW makes the front, so culling back faces does not discard the
        // triangle.
        tri[0].position = {0, 0, 0};
        tri[1].position = {0, 1, 0};
        tri[2].position = {1, 0, 0};
        const std::uint32_t triIndices[] = {0, 1, 2};
        // Two vectors a vertex, in the layout GpuCache uploads: bone indices, then weights. The
        // three vertices follow bone 0 with weight 1.
        const glm::vec4 skin[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
        unsigned vaos[2] = {}, vbos[3] = {}, ibo = 0;
        glGenVertexArrays(2, vaos);
        glGenBuffers(3, vbos);
        glGenBuffers(1, &ibo);
        for (int skinned = 0; skinned < 2; ++skinned) {
            glBindVertexArray(vaos[skinned]);
            glBindBuffer(GL_ARRAY_BUFFER, vbos[0]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tri.size() * sizeof(SceneVertex)), tri.data(),
                         GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof triIndices, triIndices, GL_STATIC_DRAW);
            GpuCache::PointAtSceneVertices();
            if (skinned) {
                glBindBuffer(GL_ARRAY_BUFFER, vbos[1]);
                glBufferData(GL_ARRAY_BUFFER, sizeof skin, skin, GL_STATIC_DRAW);
                glEnableVertexAttribArray(4);
                glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4), nullptr);
                glEnableVertexAttribArray(5);
                glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                                      reinterpret_cast<void*>(sizeof(glm::vec4)));
            }
        }
        glBindVertexArray(0);
        // A texture of the kind the cache makes (levels, repeat) and the glyph page's kind.
        const std::shared_ptr<Texture> sample = Texture::FromPixels(4, 4, std::vector<std::uint8_t>(64, 255));
        const unsigned sampleName = cache.TextureFor(sample);
        const unsigned glyphName = GlyphPage();
        // The shadow target has to exist before the loops: variants with kSceneShadows bind its
        // texture, and the depth pass at the end draws into it.
        EnsureShadowTarget();
        // A scene-view target of the real one's formats.
        unsigned fboTex = 0, fboDepth = 0, fboName = 0;
        glGenTextures(1, &fboTex);
        glActiveTexture(GL_TEXTURE0 + GpuCache::kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, fboTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &fboDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, fboDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 4, 4);
        glGenFramebuffers(1, &fboName);
        glBindFramebuffer(GL_FRAMEBUFFER, fboName);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboTex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth);

        SceneGlobals g;
        // Fog is switched on so that its uniforms are in use, and the range is kept non-empty.
        g.fog = true;
        g.fogRange = {1.0f, 2.0f};
        SetGlobals(g);
        const auto draw = [&](int skinned) {
            glBindVertexArray(vaos[skinned]);
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        };
        const auto cullings = {true, false};
        glFrontFace(GL_CW);
        glEnable(GL_SCISSOR_TEST);
        for (const unsigned target : {0u, fboName}) {
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, 1, 1);
            glScissor(0, 0, 1, 1);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            for (unsigned v = 0; v < shaders::kSceneVariants; ++v) {
                GlProgram& p = UseScene(v);
                p.Set("uModel", glm::mat4(1.0f));
                p.Set("uNormalMatrix", glm::mat3(1.0f));
                BindTexture(0, sampleName);
                // The shadow map is a depth texture with comparison on, a different kind of
                // sampler input from a colour texture, so a variant gets the kind it will meet in
                // a real frame.
                BindTexture(1, (v & shaders::kSceneShadows) ? shadowTex : sampleName);
                for (const BlendMode blend : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
                    SetBlend(blend);
                    glDepthMask(blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
                    for (const bool cull : cullings) {
                        if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
                        for (int skinned = 0; skinned < 2; ++skinned) {
                            p.Set("uSkinned", skinned);
                            draw(skinned);
                        }
                    }
                }
            }
            UseBillboard();
            BindTexture(0, sampleName);
            glDisable(GL_CULL_FACE);
            for (const BlendMode blend : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
                SetBlend(blend);
                glDepthMask(blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
                draw(0);
            }
            SetBlend(BlendMode::Opaque);
            glDepthMask(GL_TRUE);
            outline.Use();
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            for (int skinned = 0; skinned < 2; ++skinned) {
                outline.Set("uSkinned", skinned);
                draw(skinned);
            }
            glCullFace(GL_BACK);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            sky.Use();
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            // The canvases and the screen effects: no depth, blended, either kind of texture.
            glDisable(GL_DEPTH_TEST);
            SetBlend(BlendMode::Alpha);
            ui.Use();
            ui.Set("uTex", 0);
            for (const unsigned name : {glyphName, sampleName}) {
                BindTexture(0, name);
                draw(0);
            }
            SetBlend(BlendMode::Opaque);
            post.Use();
            post.Set("uScene", 0);
            BindTexture(0, fboTex);
            // The effects read fboTex, which is the colour attachment of the other target: drawing
            // there would read and write the same texture at once, which GL leaves undefined.
            if (target == 0) {
                glBindVertexArray(emptyVao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            // Depth writes were off for the sky and canvases. The next target's passes and the
            // shadow pass below start with them on again.
            glDepthMask(GL_TRUE);
        }
        // The sun's depth pass.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, 1, 1);
        glScissor(0, 0, 1, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        depth.Use();
        depth.Set("uModel", glm::mat4(1.0f));
        depth.Set("uViewProj", glm::mat4(1.0f));
        for (int skinned = 0; skinned < 2; ++skinned) {
            depth.Set("uSkinned", skinned);
            draw(skinned);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        // With the scissor test off, the clear covers the whole window and removes the warm-up
        // pixels. glFinish then waits until the driver has done the work, so its cost falls here
        // instead of on the first frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        glBindVertexArray(0);
        glDeleteFramebuffers(1, &fboName);
        glDeleteRenderbuffers(1, &fboDepth);
        glDeleteTextures(1, &fboTex);
        glDeleteVertexArrays(2, vaos);
        glDeleteBuffers(3, vbos);
        glDeleteBuffers(1, &ibo);
        cache.Prune();
    }

    // The billboard program with this pass's globals.
    GlProgram& UseBillboard() {
        billboard.Use();
        // Has a stamp of its own beside the scene variants'. Light, ambient and shadow values are
        // left out, since SetItem sends unlit items here.
        if (billboardStamp == globalsStamp) return billboard;
        billboardStamp = globalsStamp;
        const SceneGlobals& g = globals;
        billboard.Set("uViewProj", g.viewProj);
        billboard.Set("uCamPos", g.camPos);
        billboard.Set("uFog", g.fog ? 1 : 0);
        billboard.Set("uFogColor", g.fogColor);
        billboard.Set("uFogRange", g.fogRange);
        billboard.Set("uTex", 0);
        return billboard;
    }

    // Whether interpolating the fog distance between a face's corners would show (see kPixelFogError):
    // the chord of a face of length L seen from distance d at its nearest is off by up to L² / 8d.
    bool NeedsPixelFog(const DrawItem& item) {
        if (!globals.fog || item.dynamic >= 0 || !item.mesh) return false;
        // Even the farthest point lies before the fog begins, so there is no fog whose
        // interpolation could be off.
        if (item.farthest <= globals.fogRange.x) return false;
        const GpuCache::MeshEntry* e = cache.MeshFor(item.mesh);
        if (!e || item.subMesh >= static_cast<int>(e->subMeshes.size())) return false;
        // The columns of the model matrix are its scaled axes; taking the longest turns the edge
        // length from mesh space into a cautious length in world units.
        const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                      glm::length(glm::vec3(item.model[2]))});
        const float edge = e->subMeshes[static_cast<std::size_t>(item.subMesh)].longestEdge * scale;
        // With an edge of 20 seen from 10 away, the error is 400 / 80 = 5 units. For fog from 0 to
        // 300 the limit is 6, so corner fog will do; from 5 away the error is 10 and the face
        // needs pixel fog. The 0.5 floor avoids a division by zero when the camera touches the
        // item.
        const float error = edge * edge / (8.0f * std::max(item.nearest, 0.5f));
        // The floor of 1 keeps the limit positive when the fog's start and end coincide or are
        // swapped.
        return error > kPixelFogError * std::max(globals.fogRange.y - globals.fogRange.x, 1.0f);
    }

    // Returns null for an empty path and for one that failed to load. The slot's strong reference
    // also keeps the texture's owner alive in the GPU cache, so Prune does not retire a copy that
    // materials still name.
    std::shared_ptr<Texture> TextureAt(World& world, const std::string& path) {
        if (path.empty()) return nullptr;
        auto it = texturesByPath.find(path);
        if (it != texturesByPath.end()) return it->second.texture;
        std::shared_ptr<Texture> t = world.resources().Load<Texture>(path);
        // The slot is made even when the load failed, so a missing path is looked up once and
        // answered from the map afterwards.
        TextureSlot& slot = texturesByPath[path];
        slot.texture = t;
        slot.missing = !t;
        return t;
    }

    // Records the layout and the index buffer in a vertex array while the buffers are still empty.
    // Later uploads replace the buffers' contents under the same names, so the pointers set here
    // stay good.
    void MakeGeometryBuffers(unsigned& vao, unsigned& vbo, unsigned& ibo, bool ui) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        if (ui) {
            const GLsizei s = sizeof(UiVertex);
            // Locations 0, 2 and 3 carry position, uv and colour, as in the scene layout, and
            // location 1 (the normal) is left off. This is why Warm can draw the canvas program
            // with scene vertices.
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(UiVertex, position)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(UiVertex, color)));
        } else {
            GpuCache::PointAtSceneVertices();
        }
        glBindVertexArray(0);
    }

    void EnsureSceneTarget(glm::ivec2 size) {
        // Reallocates when the size changes, for example when the quality level switches a
        // 1920×1080 window's view to 1152×648. The names are kept and only their storage is
        // replaced. When it does so it leaves the framebuffer bound, so the caller has to bind its
        // own target afterwards.
        if (fbo && size == fboSize) return;
        if (!fbo) glGenFramebuffers(1, &fbo);
        if (!colorTex) glGenTextures(1, &colorTex);
        if (!depthRb) glGenRenderbuffers(1, &depthRb);
        glActiveTexture(GL_TEXTURE0 + GpuCache::kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, colorTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear filtering without mipmaps: the texture has one level, and a mipmapped filter
        // would make it incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        fboSize = size;
    }

    // Used when the 3D view is smaller than the window and has effects. There is no depth buffer,
    // because the full-screen pass runs with the depth test off.
    void EnsurePostTarget(glm::ivec2 size) {
        if (postFbo && size == postSize) return;
        if (!postFbo) glGenFramebuffers(1, &postFbo);
        if (!postTex) glGenTextures(1, &postTex);
        glActiveTexture(GL_TEXTURE0 + GpuCache::kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, postTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, postFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postTex, 0);
        postSize = size;
    }

    void EnsureShadowTarget() {
        // The map has a fixed size, so it is made once and kept for the renderer's life.
        if (shadowFbo) return;
        glGenFramebuffers(1, &shadowFbo);
        glGenTextures(1, &shadowTex);
        glActiveTexture(GL_TEXTURE0 + GpuCache::kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Compared and filtered by the sampler: a lookup is the lit share of the four nearest texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A receiver counts as lit where its depth is no greater than the stored one; the bias in
        // the lookup matrix lowers the receiver's side of that comparison.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The framebuffer has no colour attachment, so its draw and read buffers are set to none.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    // Every dynamic batch of the list goes up in one buffer before the camera draws: one upload a
    // camera instead of one a batch, each of which can make the driver wait for the drawing so far.
    void UploadDynamic() {
        // The ranges belong to the list as it stands, so this has to run after Collect for the
        // same camera and before its draws.
        dynRanges.clear();
        dynVertices.clear();
        dynIndices.clear();
        for (const DynamicBatch& b : list.dynamic) {
            const auto base = static_cast<std::uint32_t>(dynVertices.size());
            // An empty batch gets a range too, so that an item's `dynamic` number indexes the
            // ranges and the list's batches alike.
            dynRanges.push_back({dynIndices.size(), b.indices.size()});
            dynVertices.insert(dynVertices.end(), b.vertices.begin(), b.vertices.end());
            for (std::uint32_t i : b.indices)
                dynIndices.push_back(base + i);
        }
        if (dynIndices.empty()) return;
        // Binding the vertex array also brings back its index buffer, so the second upload reaches
        // dynIbo without a bind of its own.
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynVertices.size() * sizeof(SceneVertex)),
                     dynVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynIndices.size() * sizeof(std::uint32_t)),
                     dynIndices.data(), GL_STREAM_DRAW);
        glBindVertexArray(0);
    }

    // The flag is written in both cases because uniforms persist: without the 0, a rigid item
    // after a skinned one would still be deformed. Bones beyond kMaxGpuBones are not sent.
    void SetSkin(GlProgram& program, const DrawItem& item) {
        if (item.bones && !item.bones->empty()) {
            program.Set("uSkinned", 1);
            program.Set("uBones", item.bones->data(),
                        std::min<int>(static_cast<int>(item.bones->size()), DrawList::kMaxGpuBones));
        } else {
            program.Set("uSkinned", 0);
        }
    }

    void BindTexture(unsigned unit, unsigned name) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, name);
    }

    // Binds the scene variant `item` needs and sets its per-item uniforms and main texture.
    void SetItem(World& world, const DrawItem& item, bool shadowed) {
        const MaterialState& s = item.state;
        // Order of choice for the texture: the material's own, then the soft disc for a batch that
        // asks for it, otherwise none, which selects the untextured variant.
        std::shared_ptr<Texture> tex = TextureAt(world, s.texturePath);
        if (!tex && item.dynamic >= 0 && list.dynamic[static_cast<std::size_t>(item.dynamic)].defaultParticleTexture)
            tex = disc;
        // Unlit textured billboards take a smaller program that is given no model matrix, skin or
        // light here. The early return leaves it bound for DrawGeometry, just as the scene variant
        // would be.
        if (tex && !s.lit && item.dynamic >= 0 && list.dynamic[static_cast<std::size_t>(item.dynamic)].billboards) {
            GlProgram& p = UseBillboard();
            p.Set("uColor", s.color);
            p.Set("uEmission", s.emission);
            BindTexture(0, cache.TextureFor(tex));
            return;
        }
        // The variant is a bit mask and doubles as the index into `scenes`: a textured item that
        // also receives shadows uses the program at kSceneTextured | kSceneShadows.
        unsigned variant = 0;
        // A mesh whose nearest point lies past the shadow reach cannot show a shadowed pixel, so
        // it gets the cheaper program. Dynamic batches skip this distance test and keep the
        // lookup.
        if (shadowed && s.lit && item.receivesShadow && (item.dynamic >= 0 || item.nearest <= globals.shadowReach))
            variant |= shaders::kSceneShadows;
        if (tex) variant |= shaders::kSceneTextured;
        if (NeedsPixelFog(item)) variant |= shaders::kSceneFogPixel;
        GlProgram& scene = UseScene(variant);
        scene.Set("uModel", item.model);
        SetSkin(scene, item);
        // The inverse transpose keeps normals at right angles to stretched surfaces: a scale of 2
        // along x multiplies the normal's x by 0.5, whereas the model matrix itself would tilt it
        // the wrong way.
        scene.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(item.model))));
        scene.Set("uColor", s.color);
        scene.Set("uEmission", s.emission);
        scene.Set("uLit", s.lit ? 1 : 0);
        // Ribbons and billboards are drawn without culling, so either side may face the camera.
        scene.Set("uTwoSided", item.dynamic >= 0 ? 1 : 0);
        if (tex) BindTexture(0, cache.TextureFor(tex));
    }

    // The first enabled light, or the default sun.
    struct Sun {
        glm::vec3 direction = Light::DefaultDirection();
        glm::vec3 color{1.0f, 0.96f, 0.9f};
        bool shadows = true;
    };
    // Takes the first enabled light in the order the world returns them and ignores the rest. If
    // there is none, the member defaults stand, shadows included. Intensity is folded into the
    // colour, so a channel of 0.5 at intensity 2 becomes 1; the colour's alpha is dropped.
    static Sun SunOf(World& world) {
        Sun sun;
        for (Light* l : world.FindObjectsOfType<Light>(false))
            if (l->enabled()) {
                sun.direction = l->direction();
                sun.color = glm::vec3(l->color()) * l->intensity();
                sun.shadows = l->shadows();
                break;
            }
        return sun;
    }

    // Draws one item's geometry with the bound program; returns the triangles drawn.
    std::uint64_t DrawGeometry(const DrawItem& item) {
        if (item.dynamic >= 0) {
            // An item without a matching range, or with an empty one, draws nothing and reports 0
            // triangles.
            if (static_cast<std::size_t>(item.dynamic) >= dynRanges.size()) return 0;
            const DynamicRange& range = dynRanges[static_cast<std::size_t>(item.dynamic)];
            if (range.count == 0) return 0;
            glBindVertexArray(dynVao);
            // With an index buffer bound, the last argument is an offset in bytes: a range
            // starting at index 6 passes 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(range.first * sizeof(std::uint32_t)));
            return range.count / 3;
        }
        // This may upload the mesh on its first draw, which leaves no vertex array bound; the
        // array is therefore bound after the lookup. The program and texture units set by SetItem
        // are untouched by a mesh upload.
        const GpuCache::MeshEntry* e = cache.MeshFor(item.mesh);
        if (!e || item.subMesh >= static_cast<int>(e->subMeshes.size())) return 0;
        const GpuCache::SubRange& r = e->subMeshes[static_cast<std::size_t>(item.subMesh)];
        if (r.count == 0) return 0;
        glBindVertexArray(e->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)));
        return r.count / 3;
    }
};

Renderer::Renderer() : m_impl(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

// Builds the programs first and stops at the first failure, passing `error` on to Build; in that
// case no geometry buffers are made and the renderer is not ready to draw.
bool Renderer::Init(std::string* error) {
    Impl& d = *m_impl;
    for (unsigned v = 0; v < shaders::kSceneVariants; ++v) {
        // The bits of v choose the defines, using the same masks as SetItem, so the index computed
        // there finds the program compiled with those features. Variant 0 has none of them.
        std::vector<std::string> defines;
        if (v & shaders::kSceneShadows) defines.emplace_back("SHADOWS");
        if (v & shaders::kSceneTextured) defines.emplace_back("TEXTURED");
        if (v & shaders::kSceneFogPixel) defines.emplace_back("FOG_PIXEL");
        if (!d.scenes[v].Build("scene", {shaders::kSkinBlock, shaders::kLightBlock, shaders::kSceneVertex},
                               {shaders::kFogBlock, shaders::kShadowBlock, shaders::kSceneFragment}, defines, error))
            return false;
    }
    if (!d.depth.Build("depth", {shaders::kSkinBlock, shaders::kDepthVertex}, {shaders::kDepthFragment}, {}, error))
        return false;
    if (!d.outline.Build("outline", {shaders::kSkinBlock, shaders::kOutlineVertex}, {shaders::kOutlineFragment}, {},
                         error))
        return false;
    if (!d.ui.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    if (!d.post.Build("post", shaders::kPostVertex, shaders::kPostFragment, error)) return false;
    if (!d.sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!d.billboard.Build("billboard", {shaders::kFogBlock, shaders::kBillboardVertex}, {shaders::kBillboardFragment}, {},
                           error))
        return false;
    d.MakeGeometryBuffers(d.dynVao, d.dynVbo, d.dynIbo, false);
    d.MakeGeometryBuffers(d.uiVao, d.uiVbo, d.uiIbo, true);
    // Full-screen passes take no vertex attributes, but a core context still requires a vertex
    // array to be bound for a draw.
    glGenVertexArrays(1, &d.emptyVao);
    // Has to come last: it draws with the programs built above and with the empty vertex array.
    d.Warm();
    return true;
}

// The batcher is tied to the renderer's own atlas, the one whose page GlyphPage uploads and
// DrawOverlay binds.
UiBatcher& Renderer::overlayBatcher() {
    return m_impl->batcher;
}

std::size_t Renderer::cachedMeshes() const {
    return m_impl->cache.meshCount();
}
std::size_t Renderer::cachedTextures() const {
    return m_impl->cache.textureCount();
}
std::uint64_t Renderer::meshUploads() const {
    return m_impl->cache.counters().meshUploads;
}

void Renderer::Render(World& world, int width, int height) {
    Impl& d = *m_impl;
    // Cleared before the size check, so a frame without an area reports zeros instead of the
    // previous frame's figures.
    m_stats = RenderStats{};
    if (width <= 0 || height <= 0) return;
    FrameEffects effects;
    // Runs before the effects are read: the outlines, the screen effects and the list's Collect
    // below take their data from here.
    if (m_collector) m_collector(world, effects);
    const RenderSettings& settings = world.Service<RenderSettings>();
    const float scale = settings.ResolutionScale();
    // Rounded to whole pixels and kept at 1 or more, so a tiny window still gets a valid target:
    // 1281 * 0.6 = 768.6 becomes 769.
    const glm::ivec2 sceneSize(std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))),
                               std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale))));
    m_stats.sceneSize = sceneSize;
    d.EnsureSceneTarget(sceneSize);

    const Impl::Sun sun = Impl::SunOf(world);
    const glm::vec3 lightDir = sun.direction;
    const glm::vec3 lightColor = sun.color;
    const bool lightShadows = sun.shadows;

    const std::vector<Camera*> cameras = Camera::allCameras();
    m_stats.cameras = static_cast<int>(cameras.size());

    // Shadow map of the sun over what the first camera sees up to the shadow distance.
    glm::mat4 shadowMatrix(1.0f), lookupMatrix(1.0f);
    float shadowReach = 0.0f;
    // One map serves the frame. It is fitted to the first camera, and the other cameras look up
    // the same map with the same reach.
    const bool shadows = settings.ShadowsDrawn() && lightShadows && !cameras.empty();
    if (shadows) {
        d.EnsureShadowTarget();
        const Camera& cam = *cameras.front();
        const glm::vec4 r = glm::clamp(cam.rect(), glm::vec4(0.0f), glm::vec4(1.0f));
        // A camera drawing to part of the view has the shape of that part: at 16:9, a rect half as
        // wide and of full height gives 1.78 * 0.5 = 0.89. The guard avoids dividing by a height
        // of zero.
        const float aspect = cam.aspect() * (r.w > 0.0f ? r.z / r.w : 1.0f);
        shadowMatrix = DrawList::ShadowMatrix(cam, aspect, lightDir, settings.shadowDistance(), kShadowMapSize,
                                              kShadowCasterReach);
        shadowReach = ShadowReach(cam, aspect, settings.shadowDistance());
        glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        // glClear obeys both the scissor test and the depth mask, so both are set first; otherwise
        // parts of the old map could survive.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        // The faces turned from the sun go into the map: the lit faces are then never compared with
        // their own depth, and each caster costs about half its triangles.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the sun, more so on faces steep to its rays, which
        // adds to kShadowBias in keeping surfaces from shadowing themselves.
        glPolygonOffset(2.0f, 4.0f);
        // The outermost texels keep the cleared depth: lookups beside the map read them as lit.
        glEnable(GL_SCISSOR_TEST);
        // Leaves a border one texel wide: drawing touches texels 1 to 1022 of the 1024. Clamped
        // lookups outside the map end up on that border.
        glScissor(1, 1, kShadowMapSize - 2, kShadowMapSize - 2);
        d.depth.Use();
        d.depth.Set("uViewProj", shadowMatrix);
        // Casters are chosen with the first camera's culling mask and the map's matrix, separately
        // from the lists collected for the cameras below.
        const std::vector<DrawItem> casters = d.list.ShadowCasters(world, cam.cullingMask(), &shadowMatrix);
        m_stats.shadowCasters = static_cast<int>(casters.size());
        for (const DrawItem& item : casters) {
            d.depth.Set("uModel", item.model);
            d.SetSkin(d.depth, item);
            m_stats.triangles += d.DrawGeometry(item);
            ++m_stats.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        glCullFace(GL_BACK);
        m_stats.shadowMap = true;
        // Receivers look up in map space: [-1, 1] to [0, 1], with the depth bias taken off the reference.
        glm::mat4 toMap(0.5f);
        // Clip depth 0.2 becomes 0.2 * 0.5 + 0.5 - 0.0015 = 0.5985. Taking the bias off in the
        // matrix saves the shader a step. The whole column is replaced, since mat4(0.5f) also put
        // 0.5 into the last element, which has to be 1.
        toMap[3] = glm::vec4(0.5f, 0.5f, 0.5f - kShadowBias, 1.0f);
        lookupMatrix = toMap * shadowMatrix;
    }

    // Software rasterisers pay for every full-screen pass: without screen effects at full resolution
    // the cameras draw straight into the window.
    const bool neutral = effects.post.Neutral();
    // The exact comparison works because ResolutionScale returns the literal 1.0f at full
    // resolution.
    const bool direct = scale == 1.0f && neutral;
    glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : d.fbo);
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Skips a clear the first camera would repeat. A skybox camera qualifies although it clears
    // only depth: its sky is drawn later over the pixels left open. A first camera with a partial
    // rect does not qualify, as the area around it would keep old contents.
    const bool firstClearsAll =
        !cameras.empty() && cameras.front()->rect() == glm::vec4(0, 0, 1, 1) &&
        (cameras.front()->clearFlags() == CameraClearFlags::SolidColor ||
         cameras.front()->clearFlags() == CameraClearFlags::Skybox);
    if (!firstClearsAll) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Repeated here because the shadow pass, which also sets it, may have been skipped.
    glFrontFace(GL_CW);

    for (const Camera* cam : cameras) {
        const glm::vec4 r = glm::clamp(cam->rect(), glm::vec4(0.0f), glm::vec4(1.0f));
        const int vx = static_cast<int>(std::lround(r.x * static_cast<float>(sceneSize.x)));
        const int vy = static_cast<int>(std::lround(r.y * static_cast<float>(sceneSize.y)));
        // Rounding the start and the width separately may overshoot by a pixel: in a view 101
        // wide, a right half starts at 51 and is 51 wide, so it is cut to 50. An empty result
        // skips the camera.
        const int vw = std::min(sceneSize.x - vx, static_cast<int>(std::lround(r.z * static_cast<float>(sceneSize.x))));
        const int vh = std::min(sceneSize.y - vy, static_cast<int>(std::lround(r.w * static_cast<float>(sceneSize.y))));
        if (vw <= 0 || vh <= 0) continue;
        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        // The viewport does not limit glClear, so a camera covering part of the view needs the
        // scissor to leave its neighbours' pixels alone.
        if (vw < sceneSize.x || vh < sceneSize.y) glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        const float aspect = cam->aspect() * (r.w > 0.0f ? r.z / r.w : 1.0f);
        const glm::mat4 viewProj = DrawList::ViewProjection(*cam, aspect);
        switch (cam->clearFlags()) {
            case CameraClearFlags::Skybox:
                // The sky itself is drawn after the opaque pass, only where nothing covers it.
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::SolidColor: {
                const glm::vec4 c = cam->backgroundColor();
                glClearColor(c.x, c.y, c.z, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            // Keeps the colours drawn so far and forgets their depth, so this camera's objects
            // appear on top of those of earlier cameras.
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        // Needed for the clear alone: from here on the viewport transform keeps the triangles
        // inside the camera's rectangle.
        glDisable(GL_SCISSOR_TEST);
        // Replaces the list for this camera; the upload and the draws below work on its contents.
        d.list.Collect(world, *cam, aspect, &effects);
        d.UploadDynamic();
        d.KeepMeshes(d.list.opaque);
        d.KeepMeshes(d.list.transparent);
        const glm::vec3 eye = cam->transform()->position();

        SceneGlobals g;
        g.viewProj = viewProj;
        g.lightDir = lightDir;
        g.lightColor = lightColor;
        g.sky = glm::vec3(settings.ambientSkyColor());
        g.ground = glm::vec3(settings.ambientGroundColor());
        g.camPos = eye;
        g.fog = settings.fog();
        g.fogColor = glm::vec3(settings.fogColor());
        g.fogRange = glm::vec2(settings.fogStartDistance(), settings.fogEndDistance());
        g.shadowMatrix = lookupMatrix;
        g.shadowReach = shadowReach;
        // The view changed, so the programs have to take the new values even if they were used for
        // the previous camera.
        d.SetGlobals(g);
        // The white texture may be uploaded here. That happens on the upload unit while the
        // argument is evaluated, before BindTexture selects unit 1.
        d.BindTexture(1, shadows ? d.shadowTex : d.cache.TextureFor(d.white));

        auto drawItem = [&](const DrawItem& item) {
            d.SetItem(world, item, shadows);
            m_stats.triangles += d.DrawGeometry(item);
            ++m_stats.drawCalls;
        };

        glEnable(GL_DEPTH_TEST);
        // Less-or-equal lets a surface at the same depth as an earlier one draw over it, and lets
        // the sky pass against the cleared depth.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        SetBlend(BlendMode::Opaque);
        for (const DrawItem& item : d.list.opaque) {
            if (item.dynamic >= 0)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            drawItem(item);
        }

        // Outlines: back faces pushed out, visible only beyond the silhouette.
        bool outlined = false;
        for (const DrawItem& item : d.list.opaque) {
            // Dynamic batches have no closed silhouette to push out, and a negative number means
            // no outline.
            if (item.outline < 0 || item.dynamic >= 0) continue;
            const OutlineStyle& o = effects.outlines[static_cast<std::size_t>(item.outline)];
            // Program and culling are set on the first outlined item, so a view without outlines
            // pays nothing. SetSkin and DrawGeometry bind no program, so it stays in use for the
            // rest.
            if (!outlined) {
                d.outline.Use();
                d.outline.Set("uViewProj", viewProj);
                d.outline.Set("uViewport", glm::vec2(static_cast<float>(vw), static_cast<float>(vh)));
                glEnable(GL_CULL_FACE);
                glCullFace(GL_FRONT);
                outlined = true;
            }
            d.outline.Set("uModel", item.model);
            d.SetSkin(d.outline, item);
            // The width is scaled to the smaller view so that it comes out the same in the window:
            // 5 pixels at 0.6 are drawn as 3 and stretched back to 5.
            d.outline.Set("uWidth", o.width * scale);
            // The outline fades into the fog with its object: unfogged, it would stay behind as a
            // line drawing of a body the fog has already taken.
            const float fog = settings.FogFactor(item.distance);
            d.outline.Set("uColor", glm::vec4(glm::mix(glm::vec3(o.color), glm::vec3(settings.fogColor()), fog), o.color.w));
            m_stats.triangles += d.DrawGeometry(item);
            ++m_stats.drawCalls;
        }
        if (outlined) glCullFace(GL_BACK);

        // The sky at the far plane: the depth test leaves only the pixels nothing opaque covers.
        if (cam->clearFlags() == CameraClearFlags::Skybox) {
            // The sky tests depth without writing it, so transparent items drawn next are still
            // compared with the opaque scene alone.
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_LEQUAL);
            glDisable(GL_CULL_FACE);
            d.sky.Use();
            d.sky.Set("uInverseViewProj", glm::inverse(viewProj));
            d.sky.Set("uZenith", glm::vec3(settings.skyZenithColor()));
            d.sky.Set("uHorizon", glm::vec3(settings.skyHorizonColor()));
            glBindVertexArray(d.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++m_stats.drawCalls;
        }

        // Transparent items are hidden by opaque ones but not by one another, so the list's order
        // decides how they overlap.
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : d.list.transparent) {
            // Closed meshes show their near side only; ribbons and billboards show both.
            if (item.dynamic >= 0)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            SetBlend(item.state.blend);
            drawItem(item);
        }
        glDisable(GL_CULL_FACE);
        // Depth writes go back on for the next camera, whose depth clear would otherwise have no
        // effect.
        glDepthMask(GL_TRUE);
        SetBlend(BlendMode::Opaque);
    }

    // The 3D view onto the window, with the screen effects. A smaller 3D view gets its effects at its
    // own size and is then stretched onto the window by a blit, the cheapest full-screen copy.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The scissor test would also cut off the blit below, not just the draws.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Three ways to the window: effects at full size draw straight into it; a smaller view without
    // effects is blitted from the scene target; a smaller one with effects goes through the post
    // target first. For a 1000×500 window at 0.6, the effects cover 600×300 pixels before
    // stretching.
    if (!direct) {
        if (scale == 1.0f) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
            PostPass(effects.post, width, height, d.colorTex);
        } else {
            unsigned source = d.fbo;
            if (!neutral) {
                d.EnsurePostTarget(sceneSize);
                glBindFramebuffer(GL_FRAMEBUFFER, d.postFbo);
                glViewport(0, 0, sceneSize.x, sceneSize.y);
                PostPass(effects.post, sceneSize.x, sceneSize.y, d.colorTex);
                source = d.postFbo;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);

    // Canvases: those of cameras in camera order, then overlays; by sorting order within each.
    DrawCanvases(world, cameras);
    d.list.EndFrame();
    // Left to the end of the frame, when no further draw uses an entry, so Prune can delete GL
    // objects without affecting a pass.
    d.cache.Prune();
    glBindVertexArray(0);
}

// Draws one triangle into whatever framebuffer and viewport the caller has set. `sceneTexture`
// must not be attached to that framebuffer, since GL does not define reading a texture while
// drawing into it.
void Renderer::PostPass(const PostEffect& p, int width, int height, unsigned sceneTexture) {
    Impl& d = *m_impl;
    d.post.Use();
    d.post.Set("uScene", 0);
    d.post.Set("uFilter", p.colorFilter);
    // Exposure counts in stops: 0 leaves the picture as it is, 1 doubles it and -1 halves it.
    d.post.Set("uExposure", std::exp2(p.postExposure));
    // Saturation and contrast are given in percent around zero: 50 becomes 1.5, -100 becomes 0,
    // and lower values stay at 0 instead of turning negative.
    d.post.Set("uSaturation", std::max(0.0f, 1.0f + p.saturation / 100.0f));
    d.post.Set("uContrast", std::max(0.0f, 1.0f + p.contrast / 100.0f));
    d.post.Set("uVignette", std::clamp(p.vignetteIntensity, 0.0f, 1.0f));
    d.post.Set("uVignetteSmooth", std::clamp(p.vignetteSmoothness, 0.01f, 1.0f));
    d.post.Set("uVignetteCenter", p.vignetteCenter);
    d.post.Set("uVignetteColor", p.vignetteColor);
    // The height is at least 1: Render returns early for an empty window and keeps the scene size
    // at 1 or more.
    d.post.Set("uAspect", static_cast<float>(width) / static_cast<float>(height));
    d.BindTexture(0, sceneTexture);
    glBindVertexArray(d.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.drawCalls;
}

void Renderer::DrawCanvases(World& world, const std::vector<Camera*>& cameras) {
    Impl& d = *m_impl;
    const Screen& screen = world.Service<Screen>();
    std::vector<UiCanvasDraw> canvases = d.batcher.Collect(world);
    std::vector<UiBatch> ordered;
    // Moves the batches of one camera's canvases to the end of the order; null stands for the
    // overlays, taken last so that they lie on top. A canvas whose camera is not in the list is
    // left out.
    auto take = [&](const Camera* cam) {
        for (UiCanvasDraw& c : canvases)
            if (c.camera == cam)
                for (UiBatch& b : c.batches)
                    ordered.push_back(std::move(b));
    };
    for (const Camera* cam : cameras)
        take(cam);
    take(nullptr);
    // PostPass and the scene have already added to the counter, so the canvases' share is the
    // difference.
    const int before = m_stats.drawCalls;
    DrawOverlay(ordered, static_cast<float>(screen.width()), static_cast<float>(screen.height()), &world);
    m_stats.uiDrawCalls = m_stats.drawCalls - before;
}

// Draws into the framebuffer and viewport that are bound when it is called. `world` may be null,
// in which case the batches that hold 3D models are skipped.
void Renderer::DrawOverlay(const std::vector<UiBatch>& batches, float screenW, float screenH, World* world) {
    Impl& d = *m_impl;
    if (batches.empty()) return;
    // Kept as a lambda because it is needed again after a model, which changes the program, the
    // vertex array, the depth state and the blending.
    const auto uiState = [&] {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_FALSE);
        SetBlend(BlendMode::Alpha);
        d.ui.Use();
        // Maps pixels counted from the bottom-left corner to clip space: on a 1280×720 screen,
        // (640, 360) lands in the centre. The floor of 1 keeps an empty screen from dividing by
        // zero.
        d.ui.Set("uProjection",
                 glm::orthoLH_NO(0.0f, std::max(1.0f, screenW), 0.0f, std::max(1.0f, screenH), -1.0f, 1.0f));
        d.ui.Set("uTex", 0);
        glBindVertexArray(d.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
    };
    // Every quad goes up in one buffer; consecutive batches drawn with the same texture (plain ones
    // with the glyph page's solid block) become one draw, so the draws are the switches of atlas.
    struct Run {
        unsigned texture = 0;
        std::size_t first = 0, count = 0;
        const UiBatch* model = nullptr;
    };
    std::vector<Run> runs;
    std::vector<UiVertex>& vertices = d.uiVertices;
    std::vector<std::uint32_t>& indices = d.uiIndices;
    vertices.clear();
    indices.clear();
    // Fetched once, after the batches were built, so the glyphs they refer to are in the texture
    // before the first draw.
    const unsigned page = d.GlyphPage();
    for (const UiBatch& b : batches) {
        if (b.model) {
            // A model takes its place in the order of runs. Quads after it begin a new run even
            // with the same texture, so they are drawn over it.
            if (world) runs.push_back({0, 0, 0, &b});
            continue;
        }
        if (b.indices.empty()) continue;
        const unsigned name = d.batcher.DrawsGlyphPage(b) ? page : d.cache.TextureFor(b.texture);
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), b.vertices.begin(), b.vertices.end());
        // Plain quads have their coordinates moved to the middle of the solid block, 2 / 1024. The
        // linear filter reads texels 1 and 2 there, both fully covered, so the vertex colour comes
        // out unchanged.
        if (!b.texture)
            for (std::size_t i = base; i < vertices.size(); ++i)
                vertices[i].uv = glm::vec2(GlyphAtlas::kSolidUv);
        const std::size_t first = indices.size();
        for (std::uint32_t i : b.indices)
            indices.push_back(base + i);
        // Joined ranges are contiguous because indices are appended in batch order. Three batches
        // of 6 indices, two on the glyph page and one on an atlas, give runs of 12 and 6.
        if (!runs.empty() && !runs.back().model && runs.back().texture == name)
            runs.back().count += b.indices.size();
        else
            runs.push_back({name, first, b.indices.size(), nullptr});
    }
    // Comes before the uploads, which go to the buffers it binds.
    uiState();
    if (!vertices.empty()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STREAM_DRAW);
    }
    for (const Run& r : runs) {
        if (r.model) {
            DrawCanvasModel(*world, *r.model, screenW, screenH);
            uiState();
            continue;
        }
        d.BindTexture(0, r.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(r.first * sizeof(std::uint32_t)));
        ++m_stats.drawCalls;
        m_stats.triangles += r.count / 3;
    }
    // Clears obey the depth mask and the 3D passes expect opaque drawing, so both are put back.
    glDepthMask(GL_TRUE);
    SetBlend(BlendMode::Opaque);
    glBindVertexArray(0);
}

void Renderer::DrawCanvasModel(World& world, const UiBatch& batch, float screenW, float screenH) {
    Impl& d = *m_impl;
    std::vector<DrawItem> items;
    DrawList::ModelItems(*batch.model, items);
    // Returns before touching any GL state if the model has nothing to draw.
    if (items.empty()) return;
    // The screen's pixels with a deep enough slab for a model scaled up to hundreds of pixels; +z
    // points into the screen, as the cameras look.
    const float deep = 4.0f * std::max(screenW, screenH);
    const glm::mat4 viewProj =
        glm::orthoLH_NO(0.0f, std::max(1.0f, screenW), 0.0f, std::max(1.0f, screenH), -deep, deep);
    const RenderSettings& settings = world.Service<RenderSettings>();
    const Impl::Sun sun = Impl::SunOf(world);
    if (batch.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // An inverted clip rectangle becomes an empty one, as glScissor rejects negative sizes.
        // The scissor is set before the depth clear, which it therefore limits as well.
        const glm::vec2 size = glm::max(batch.clip.max - batch.clip.min, glm::vec2(0.0f));
        glScissor(static_cast<GLint>(std::floor(batch.clip.min.x)), static_cast<GLint>(std::floor(batch.clip.min.y)),
                  static_cast<GLsizei>(std::ceil(size.x)), static_cast<GLsizei>(std::ceil(size.y)));
    }
    // Depth only against the model itself: whatever the canvas drew before stays underneath.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    SceneGlobals g;
    g.viewProj = viewProj;
    g.lightDir = sun.direction;
    g.lightColor = sun.color;
    g.sky = glm::vec3(settings.ambientSkyColor());
    g.ground = glm::vec3(settings.ambientGroundColor());
    // The viewer stands in front of the middle of the screen at the near side of the slab, in the
    // same pixel units as the model.
    g.camPos = glm::vec3(screenW / 2, screenH / 2, -deep);
    g.fog = false;
    // Makes the programs drop the last camera's values; the next Render sets its own again.
    d.SetGlobals(g);
    for (const DrawItem& item : items) {
        SetBlend(item.state.blend);
        // Passing false keeps the shadow variant out: the map is fitted to the world, and these
        // items are placed in screen pixels.
        d.SetItem(world, item, false);
        m_stats.triangles += d.DrawGeometry(item);
        ++m_stats.drawCalls;
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

// Reads the window's framebuffer as it stands, so call it after drawing. Returns null for an empty
// size.
std::shared_ptr<Texture> Renderer::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first, while the image wants the top row first: with 3 rows, row
    // 0 comes from 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    // Blending may have left other values in the window's alpha channel; the picture is made
    // opaque so that they do not show as transparency.
    for (std::size_t i = 3; i < topDown.size(); i += 4)
        topDown[i] = 255;
    return Texture::FromPixels(width, height, std::move(topDown));
}

}  // namespace engine
