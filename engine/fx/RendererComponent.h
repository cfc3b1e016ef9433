#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/AssetHandle.h"
#include "engine/fx/Material.h"

namespace engine {

// Whether a renderer throws shadows, and how.
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// What every drawn thing shares: its material slots and its shadow settings. Disabling the component
// hides it. Material slot i draws sub-mesh i. The base of MeshRenderer, SkinnedMeshRenderer,
// LineRenderer and TrailRenderer; not used on its own.
class RendererComponent : public Component {
public:
    // The shared materials: changing one changes every renderer that uses it.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    int materialCount() const { return static_cast<int>(m_materials.size()); }

    // This renderer's own copy of slot 0 (made on first use, then kept): changing it changes this
    // renderer only. Null when the slot is empty.
    std::shared_ptr<Material> material();
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();

    ShadowCastingMode shadowCastingMode() const { return m_shadowCastingMode; }
    void SetShadowCastingMode(ShadowCastingMode mode) { m_shadowCastingMode = mode; }
    bool receiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool on) { m_receiveShadows = on; }

    void Fields(FieldArchive& archive) override;

protected:
    RendererComponent() = default;

private:
    std::shared_ptr<Material> OwnCopy(std::size_t slot);

    std::vector<AssetHandle<Material>> m_materials;
    std::vector<bool> m_owned;  // slot holds this renderer's own copy
    ShadowCastingMode m_shadowCastingMode = ShadowCastingMode::On;
    bool m_receiveShadows = true;
};

}  // namespace engine
