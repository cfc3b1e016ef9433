#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/fx/AssetHandle.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/RendererComponent.h"

namespace engine {

class Transform;

// Draws a mesh bent by its bones (the bodies of characters). Holds the mesh, the bone transforms (one
// per bone of the mesh, in the mesh's bone order; stored in templates as paths), the root bone, the
// local bounds and blend-shape weights (0 to 100 per shape; 100 reaches the shape's full offsets).
//
// Skinning: vertex v of the mesh is drawn at Σ wᵢ · Mᵢ · v (its bone weights wᵢ), where the skinning
// matrix Mᵢ = bone i's localToWorldMatrix × the mesh's bind pose of bone i takes it from mesh space to
// world space. A bone with no transform bound (or a mesh without bones) leaves its vertices where the
// renderer's own transform puts them.
class SkinnedMeshRenderer final : public RendererComponent {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return m_mesh.Get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh.Set(std::move(mesh)); }

    const std::vector<Ref<Transform>>& bones() const { return m_bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { m_bones = std::move(bones); }
    // Binds each bone of the mesh to the transform of the same name below `root` (or below this
    // object when null); returns how many were found.
    int BindBonesByName(Transform* root = nullptr);
    Transform* rootBone() const { return m_rootBone.Get(); }
    void SetRootBone(Transform* bone) { m_rootBone = bone; }
    const Bounds& localBounds() const { return m_localBounds; }
    void SetLocalBounds(const Bounds& b) { m_localBounds = b; }

    // 0 for a shape never set. Setting grows the weight list as needed; negative indices are ignored.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    const std::vector<float>& blendShapeWeights() const { return m_blendShapeWeights; }
    // Whether some blend shape of the mesh has a weight other than 0 (the drawn vertices then differ
    // from the mesh's: the renderer draws BakeMesh's result or applies the shapes itself).
    bool hasActiveBlendShapes() const;

    // --- what the renderer uploads
    // Whether the mesh is bent by bones at all (it has bones and weights).
    bool isSkinned() const;
    // The skinning matrices Mᵢ of the current pose, one per bone of the mesh, each from mesh space to
    // world space: the renderer uploads them and draws with an identity model matrix. Empty when the
    // renderer is not skinned (draw the mesh with the transform's matrix then). Computed on demand and
    // kept until a bone (or this transform) moves, so they are worked out at most once a frame and only
    // for the renderers that are drawn or baked; hidden characters cost nothing.
    const std::vector<glm::mat4>& boneMatrices() const;
    // A rigidly bound part (every vertex follows one bone with its whole weight): that bone's index,
    // else -1. Draw the mesh unskinned with boneMatrices()[rigidBone()] as its model matrix; baking it
    // is one matrix per vertex.
    int rigidBone() const;

    // Writes the current pose (bones and blend shapes) into `out`, in the space of this renderer's
    // position and rotation (unit scale: a piece made from it is placed at the renderer's position and
    // rotation). `out` is plain geometry: no bones, weights, blend shapes or resource path. Leaves `out`
    // empty when there is no mesh.
    void BakeMesh(Mesh& out) const;
    // The same into a new mesh.
    std::shared_ptr<Mesh> BakeMesh() const;

    void Fields(FieldArchive& archive) override;

private:
    AssetHandle<Mesh> m_mesh;
    std::vector<Ref<Transform>> m_bones;
    Ref<Transform> m_rootBone;
    Bounds m_localBounds;
    std::vector<float> m_blendShapeWeights;

    // The cache behind boneMatrices(): valid while the mesh and every bone's world version match.
    mutable std::vector<glm::mat4> m_matrices;
    mutable std::vector<std::uint64_t> m_versions;
    mutable const Mesh* m_matricesMesh = nullptr;
    mutable std::uint64_t m_ownVersion = 0;
    mutable std::uint64_t m_computeCount = 0;

public:
    // How many times the skinning matrices were worked out (for tests and benchmarks).
    std::uint64_t boneMatrixComputations() const { return m_computeCount; }
};

}  // namespace engine
