#include "engine/fx/SkinnedMeshRenderer.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(SkinnedMeshRenderer);

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_blendShapeWeights.size()) return 0.0f;
    return m_blendShapeWeights[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= m_blendShapeWeights.size())
        m_blendShapeWeights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    m_blendShapeWeights[static_cast<std::size_t>(index)] = weight;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    auto mesh = m_mesh.Get();
    if (!mesh) {
        out.Clear();
        return;
    }
    out = *mesh->Clone();
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BakeMesh() const {
    auto out = std::make_shared<Mesh>();
    BakeMesh(*out);
    if (auto mesh = m_mesh.Get()) out->SetName(mesh->name());
    return out;
}

void SkinnedMeshRenderer::Fields(FieldArchive& a) {
    RendererComponent::Fields(a);
    a.Field("mesh", m_mesh);
    a.Field("bones", m_bones);
    a.Field("rootBone", m_rootBone);
    a.Field("localBounds", m_localBounds);
    a.Field("blendShapeWeights", m_blendShapeWeights);
}

}  // namespace engine
