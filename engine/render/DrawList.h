#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;
class Texture;
class World;
struct FrameEffects;

// One vertex of 3D geometry as the renderer uploads it.
struct SceneVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

enum class BlendMode { Opaque, Alpha, Additive };

// A material as the shaders use it. Read from the material's shader name and properties:
//  - a shader name containing "Unlit", "Particle", "Sprite" or "UI" is unlit; any other is lit;
//  - "Additive" in the name blends additively; "Transparent", "Fade", "Alpha" or "Particle" in the
//    name, a float "_Mode" of 2 or more, or "_Surface" 1, or a colour alpha below 1 blend by alpha;
//  - "_EmissionColor" adds its colour unlit;
//  - "_Opacity" multiplies the alpha of a blended material; on an opaque one it is a glow strength
//    (0 none .. 3 full) adding the main colour unlit, as the giants' eyes use it.
// Every other property is kept by the material and ignored here.
struct MaterialState {
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    std::string texturePath;
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;

    static MaterialState From(const Material* material);
};

// Geometry made on the CPU this frame (particles, lines, trails), in world space.
struct DynamicBatch {
    std::vector<SceneVertex> vertices;
    std::vector<std::uint32_t> indices;
    // A texture made by the renderer instead of a material's ("" = the material's).
    bool defaultParticleTexture = false;
    // Camera-facing quads (particles): each is small against its distance, so its fog is the same
    // at its corners as across it.
    bool billboards = false;
};

// One draw: a sub-mesh of a mesh (or a dynamic batch) with one material.
struct DrawItem {
    std::shared_ptr<Mesh> mesh;  // null for a dynamic batch
    int subMesh = 0;
    int dynamic = -1;  // index into DrawList::dynamic
    std::shared_ptr<Material> material;
    MaterialState state;
    glm::mat4 model{1.0f};
    // Bent on the GPU by these skinning matrices (mesh space to world space; `model` is then the
    // identity); null for meshes drawn whole with `model`.
    const std::vector<glm::mat4>* bones = nullptr;
    float distance = 0.0f;  // from the camera, for sorting
    // How near and how far from the camera its bounds reach (0, 0 when unknown, e.g. canvas models).
    float nearest = 0.0f;
    float farthest = 0.0f;
    bool castsShadow = false;
    bool receivesShadow = false;
    int outline = -1;  // index into FrameEffects::outlines
};

// What one camera draws in a frame: the scene walked once into opaque items (front to back) and
// blended items (back to front), with objects outside the camera's culling mask or view left out.
// Mesh renderers below an enabled canvas are models shown on that canvas: cameras and shadows leave
// them out, and the canvas draws them (ModelItems).
// Made on the CPU without any GL, so the choice of what is drawn is testable headless.
//
// Skinned meshes: a rigidly bound part is drawn whole with its bone's matrix; a mesh bent by up to
// kMaxGpuBones bones is skinned on the GPU with the renderer's bone matrices; one with more bones, or
// with blend shapes in use, is baked on the CPU each frame into a mesh of the list's own.
class DrawList {
public:
    static constexpr int kMaxGpuBones = 32;

    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<DynamicBatch> dynamic;

    // Walks the world's enabled renderers for `camera` at the given aspect (width over height).
    void Collect(World& world, const Camera& camera, float aspect, const FrameEffects* effects);
    // Every enabled mesh renderer that casts shadows, whatever camera looks (layers in `mask`); with
    // `lightViewProj`, only those whose bounds reach into that volume (the shadow map's).
    std::vector<DrawItem> ShadowCasters(World& world, int layerMask, const glm::mat4* lightViewProj = nullptr);
    void Clear();
    // Drops the baked meshes of renderers not drawn since the last call.
    void EndFrame();

    // Where a skinned renderer's mesh goes this frame (see above); false without a mesh.
    bool PlaceSkinned(const SkinnedMeshRenderer& renderer, std::shared_ptr<Mesh>& mesh, glm::mat4& model,
                      const std::vector<glm::mat4>*& bones);

    // The draws of a mesh renderer placed by its transform, in material-slot order (nothing without a
    // mesh).
    static void ModelItems(const MeshRenderer& renderer, std::vector<DrawItem>& out);

    // The largest share of the view's height a particle is drawn at.
    static constexpr float kMaxParticleScreenShare = 0.5f;
    // How many whole views the particles of one camera may cover together before they shrink.
    static constexpr float kParticleCoverBudget = 2.0f;
    // The largest drawn size of a particle at `depth` in front of a camera whose view is
    // `heightPerDepth` high at unit depth (perspective), or `orthoHeight` high (orthographic, when
    // `heightPerDepth` is 0).
    static float MaxParticleSize(float heightPerDepth, float orthoHeight, float depth) {
        return kMaxParticleScreenShare * (heightPerDepth > 0.0f ? heightPerDepth * depth : orthoHeight);
    }

    // The camera's view-projection matrix at that aspect (OpenGL clip space).
    static glm::mat4 ViewProjection(const Camera& camera, float aspect);
    // The sun's view-projection for a `mapSize`² shadow map covering what `camera` sees up to
    // `shadowDistance` (a square around that part of its view as the sun sees it, its size kept in
    // steps so that turning the camera a little keeps the map's scale), with casters up to
    // `casterReach` further towards the sun. The map is moved in whole texels, so shadow edges stay put
    // while the camera moves. `lightDir` points from the sun.
    static glm::mat4 ShadowMatrix(const Camera& camera, float aspect, const glm::vec3& lightDir, float shadowDistance,
                                  int mapSize, float casterReach);

private:
    struct Baked {
        std::shared_ptr<Mesh> mesh;
        bool used = false;
    };
    std::map<const SkinnedMeshRenderer*, Baked> m_baked;
};

}  // namespace engine
