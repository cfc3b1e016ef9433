/*
 * Keeps a renderer's material slots and tracks which of them hold a private copy. The shared
 * setters put in materials that others may use and clear the flags. material() and materials() go
 * through OwnCopy, which replaces a shared material by a copy the first time.
 */
#include "engine/fx/RendererComponent.h"

#include "engine/core/FieldArchive.h"

namespace engine {

std::shared_ptr<Material> RendererComponent::sharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials.front().Get();
}

void RendererComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) m_materials.resize(1);
    m_materials.front().Set(std::move(material));
    m_owned.assign(m_materials.size(), false);
}

std::vector<std::shared_ptr<Material>> RendererComponent::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(m_materials.size());
    for (const auto& m : m_materials)
        out.push_back(m.Get());
    return out;
}

void RendererComponent::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    m_materials.clear();
    for (const auto& m : materials)
        m_materials.emplace_back(m);
    m_owned.assign(m_materials.size(), false);
}

// Needs a slot below materialCount(). The copy is stored in the slot itself, so sharedMaterial()
// returns it from then on too.
std::shared_ptr<Material> RendererComponent::OwnCopy(std::size_t slot) {
    if (m_owned.size() != m_materials.size()) m_owned.assign(m_materials.size(), false);
    auto current = m_materials[slot].Get();
    if (!current) return nullptr;
    if (!m_owned[slot]) {
        current = current->Instantiate();
        m_materials[slot].Set(current);
        m_owned[slot] = true;
    }
    return current;
}

std::shared_ptr<Material> RendererComponent::material() {
    return m_materials.empty() ? nullptr : OwnCopy(0);
}

std::vector<std::shared_ptr<Material>> RendererComponent::materials() {
    std::vector<std::shared_ptr<Material>> out;
    // Empty slots stay in the result as null, so its indexes still match the sub-meshes.
    for (std::size_t i = 0; i < m_materials.size(); ++i)
        out.push_back(OwnCopy(i));
    return out;
}

void RendererComponent::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("materials", m_materials);
    a.Field("shadowCastingMode", m_shadowCastingMode);
    a.Field("receiveShadows", m_receiveShadows);
    // Materials just read count as shared, so the next material() call copies before handing one
    // out.
    if (a.IsReading()) m_owned.assign(m_materials.size(), false);
}

}  // namespace engine
