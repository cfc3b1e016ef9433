#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/fx/AssetHandle.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/RendererComponent.h"

namespace engine {

class Transform;

// Draws a mesh bent by a bone list (the bodies of characters). Holds the mesh, its bones, the root
// bone, the local bounds and blend-shape weights. The engine's meshes carry no skin weights, so the
// drawn and baked pose is the mesh as authored, placed by this object's transform.
class SkinnedMeshRenderer final : public RendererComponent {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return m_mesh.Get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh.Set(std::move(mesh)); }

    const std::vector<Ref<Transform>>& bones() const { return m_bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { m_bones = std::move(bones); }
    Transform* rootBone() const { return m_rootBone.Get(); }
    void SetRootBone(Transform* bone) { m_rootBone = bone; }
    const Bounds& localBounds() const { return m_localBounds; }
    void SetLocalBounds(const Bounds& b) { m_localBounds = b; }

    // 0 for a shape never set. Setting grows the weight list as needed; negative indices are ignored.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // Writes the current pose into `out` (in this renderer's local space); `out` keeps no resource path.
    // Leaves `out` empty when there is no mesh.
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
};

}  // namespace engine
