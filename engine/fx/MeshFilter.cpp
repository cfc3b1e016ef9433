/*
 * Swaps a shared mesh for a private clone on the first mesh() call, so edits leave other users'
 * geometry alone.
 */
#include "engine/fx/MeshFilter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(MeshFilter);

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh.Set(std::move(mesh));
    m_owned = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!m_owned) {
        auto current = m_mesh.Get();
        m_mesh.Set(current ? current->Clone() : std::make_shared<Mesh>());
        m_owned = true;
    }
    return m_mesh.Get();
}

void MeshFilter::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("mesh", m_mesh);
    // A mesh just read counts as shared, so the next mesh() call clones it.
    if (a.IsReading()) m_owned = false;
}

}  // namespace engine
