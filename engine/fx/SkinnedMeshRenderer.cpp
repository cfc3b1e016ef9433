/*
 * Poses a mesh by bones and blend shapes. boneMatrices yields one mesh-to-world matrix per bone
 * and keeps them until the mesh, the renderer's transform or a bone changes, judged by version
 * numbers. BakeMesh uses these matrices to write the current pose into a plain mesh. Bones are
 * matched to the mesh by index, and a missing one falls back to the renderer's own matrix.
 */
#include "engine/fx/SkinnedMeshRenderer.h"

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(SkinnedMeshRenderer);

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_blendShapeWeights.size()) return 0.0f;
    return m_blendShapeWeights[static_cast<std::size_t>(index)];
}

// Grows the list on demand: setting index 3 on an empty one gives four entries, the first three 0.
// Infinite and NaN weights are ignored, as they would spread into the baked vertices.
void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || !std::isfinite(weight)) return;
    if (static_cast<std::size_t>(index) >= m_blendShapeWeights.size())
        m_blendShapeWeights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    m_blendShapeWeights[static_cast<std::size_t>(index)] = weight;
}

bool SkinnedMeshRenderer::hasActiveBlendShapes() const {
    auto mesh = m_mesh.Get();
    if (!mesh) return false;
    // Weights beyond the mesh's own shapes have no effect, so they do not count as active.
    const std::size_t n = std::min(m_blendShapeWeights.size(), mesh->blendShapes().size());
    for (std::size_t i = 0; i < n; ++i)
        if (m_blendShapeWeights[i] != 0.0f) return true;
    return false;
}

// Searches from `root`, or from this object when it is null, and returns how many bones were
// found. Earlier bindings are dropped and bones not found stay null; without a mesh nothing
// changes.
int SkinnedMeshRenderer::BindBonesByName(Transform* root) {
    auto mesh = m_mesh.Get();
    if (!mesh) return 0;
    Transform* under = root ? root : transform();
    int found = 0;
    m_bones.assign(mesh->bones().size(), Ref<Transform>());
    for (std::size_t i = 0; i < mesh->bones().size(); ++i) {
        const std::string& name = mesh->bones()[i].name;
        // The starting object may itself be a bone, so its own name is tried first.
        Transform* t = under->gameObject()->name() == name ? under : under->FindDeep(name);
        if (t) {
            m_bones[i] = Ref<Transform>(t);
            ++found;
        }
    }
    return found;
}

bool SkinnedMeshRenderer::isSkinned() const {
    auto mesh = m_mesh.Get();
    return mesh && mesh->isSkinned();
}

int SkinnedMeshRenderer::rigidBone() const {
    auto mesh = m_mesh.Get();
    return mesh && mesh->isSkinned() ? mesh->rigidBone() : -1;
}

// The result refers to the cache itself, so a later call may overwrite it.
const std::vector<glm::mat4>& SkinnedMeshRenderer::boneMatrices() const {
    auto mesh = m_mesh.Get();
    if (!mesh || !mesh->isSkinned()) {
        m_matrices.clear();
        m_versions.clear();
        m_matricesMesh = nullptr;
        return m_matrices;
    }
    const std::size_t count = mesh->bones().size();
    const std::uint64_t own = transform()->worldVersion();
    // The renderer's own version counts because missing bones use its matrix. The size test guards
    // the loop below, as m_versions is resized together with m_matrices.
    bool valid = m_matricesMesh == mesh.get() && m_matrices.size() == count && own == m_ownVersion;
    for (std::size_t i = 0; valid && i < count; ++i) {
        const Transform* bone = i < m_bones.size() ? m_bones[i].Get() : nullptr;
        valid = (bone ? bone->worldVersion() : 0) == m_versions[i];
    }
    if (valid) return m_matrices;

    m_matrices.resize(count);
    m_versions.resize(count);
    const glm::mat4& self = transform()->localToWorldMatrix();
    for (std::size_t i = 0; i < count; ++i) {
        const Transform* bone = i < m_bones.size() ? m_bones[i].Get() : nullptr;
        if (bone) {
            // bindPose takes a vertex from mesh space into the bone's space, and the bone's matrix
            // takes it on to the world.
            m_matrices[i] = bone->localToWorldMatrix() * mesh->bones()[i].bindPose;
            m_versions[i] = bone->worldVersion();
        } else {
            // Without its bone, this part of the mesh moves with the renderer as if unskinned.
            // Version 0 stands for a missing bone, as in the check above.
            m_matrices[i] = self;
            m_versions[i] = 0;
        }
    }
    m_matricesMesh = mesh.get();
    m_ownVersion = own;
    ++m_computeCount;
    return m_matrices;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    auto mesh = m_mesh.Get();
    if (!mesh) {
        out.Clear();
        return;
    }
    const std::size_t n = mesh->vertexCount();
    std::vector<glm::vec3> positions = mesh->vertices();
    std::vector<glm::vec3> normals = mesh->normals();
    if (normals.size() != n) normals.assign(n, glm::vec3(0, 1, 0));

    // Blend shapes first, in mesh space.
    const auto& shapes = mesh->blendShapes();
    for (std::size_t s = 0; s < shapes.size() && s < m_blendShapeWeights.size(); ++s) {
        // Weights are percentages: 50 adds half of a shape's offsets. They are not clamped, so 150
        // overshoots.
        const float w = m_blendShapeWeights[s] / 100.0f;
        if (w == 0.0f) continue;
        for (std::size_t v = 0; v < n; ++v)
            positions[v] += shapes[s].deltaVertices[v] * w;
        if (!shapes[s].deltaNormals.empty())
            for (std::size_t v = 0; v < n; ++v)
                normals[v] += shapes[s].deltaNormals[v] * w;
    }

    // Then the bones (or the renderer's own matrix), into world space, then into the baked space.
    const Transform* t = transform();
    // Built from position and rotation only, so scale stays in the vertices. Under a scale of 2
    // the vertex (1, 0, 0) of an unskinned mesh bakes to (2, 0, 0), which suits an object in the
    // same place and turn with scale 1.
    const glm::mat4 toBaked =
        glm::inverse(glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation()));
    const auto place = [&](const glm::mat4& m, glm::vec3& p, glm::vec3& nrm) {
        const glm::mat4 full = toBaked * m;
        p = glm::vec3(full * glm::vec4(p, 1.0f));
        nrm = glm::mat3(full) * nrm;
    };
    if (!mesh->isSkinned()) {
        const glm::mat4& self = t->localToWorldMatrix();
        for (std::size_t v = 0; v < n; ++v)
            place(self, positions[v], normals[v]);
    } else if (mesh->rigidBone() >= 0) {
        // The whole mesh follows one bone, so the weights of the vertices are not read.
        const glm::mat4 m = boneMatrices()[static_cast<std::size_t>(mesh->rigidBone())];
        for (std::size_t v = 0; v < n; ++v)
            place(m, positions[v], normals[v]);
    } else {
        const std::vector<glm::mat4>& matrices = boneMatrices();
        const auto& weights = mesh->boneWeights();
        std::vector<glm::mat4> baked(matrices.size());
        // Combined once per bone here, not again for each vertex that uses it.
        for (std::size_t i = 0; i < matrices.size(); ++i)
            baked[i] = toBaked * matrices[i];
        for (std::size_t v = 0; v < n; ++v) {
            const BoneWeights& w = weights[v];
            glm::mat4 m;
            // A full first weight needs no blending, so the bone's matrix is taken as it is.
            if (w.weights[0] >= 1.0f) {
                m = baked[static_cast<std::size_t>(w.bones[0])];
            } else {
                m = glm::mat4(0.0f);
                // With weights 0.75 and 0.25 on bones shifted by 4 and 0 along x, the vertex
                // shifts by 3. Entries of weight 0 are skipped and their bone index is not read.
                for (int k = 0; k < 4; ++k)
                    if (w.weights[k] > 0.0f) m += baked[static_cast<std::size_t>(w.bones[k])] * w.weights[k];
            }
            positions[v] = glm::vec3(m * glm::vec4(positions[v], 1.0f));
            normals[v] = glm::mat3(m) * normals[v];
        }
    }
    for (glm::vec3& nrm : normals) {
        const float len = glm::length(nrm);
        // Blending and scale change the length of normals. One that cancels out to nothing becomes
        // straight up, which avoids a division by 0.
        nrm = len > 1e-12f ? nrm / len : glm::vec3(0, 1, 0);
    }

    // Bones, weights and blend shapes are not handed on, as the pose is already in the vertices.
    // The bounds come last because they follow from those vertices.
    out.Clear();
    out.SetName(mesh->name());
    out.SetVertices(std::move(positions));
    out.SetNormals(std::move(normals));
    if (mesh->uv().size() == n) out.SetUV(mesh->uv());
    out.SetSubMeshCount(mesh->subMeshCount());
    for (int s = 0; s < mesh->subMeshCount(); ++s)
        out.SetTriangles(mesh->GetTriangles(s), s);
    out.RecalculateBounds();
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BakeMesh() const {
    auto out = std::make_shared<Mesh>();
    BakeMesh(*out);
    return out;
}

// The matrix cache is not archived; boneMatrices rebuilds it when needed.
void SkinnedMeshRenderer::Fields(FieldArchive& a) {
    RendererComponent::Fields(a);
    a.Field("mesh", m_mesh);
    a.Field("bones", m_bones);
    a.Field("rootBone", m_rootBone);
    a.Field("localBounds", m_localBounds);
    a.Field("blendShapeWeights", m_blendShapeWeights);
}

}  // namespace engine
