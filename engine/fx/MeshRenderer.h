#pragma once

#include "engine/fx/RendererComponent.h"

namespace engine {

// Draws the mesh of the MeshFilter on the same object with its material slots.
class MeshRenderer final : public RendererComponent {
public:
    void Fields(FieldArchive& archive) override { RendererComponent::Fields(archive); }
};

}  // namespace engine
