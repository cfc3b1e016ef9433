#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/fx/AssetHandle.h"
#include "engine/fx/Mesh.h"

namespace engine {

// Holds the mesh that the MeshRenderer on the same object draws (and that mesh colliders may take).
class MeshFilter final : public Component {
public:
    // The shared mesh: a resource or a run-time mesh, possibly used by other objects too.
    std::shared_ptr<Mesh> sharedMesh() const { return m_mesh.Get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This object's own copy (made on first use, then kept), safe to edit; an empty mesh of its own
    // when there was none.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

    void Fields(FieldArchive& archive) override;

private:
    AssetHandle<Mesh> m_mesh;
    bool m_owned = false;
};

}  // namespace engine
