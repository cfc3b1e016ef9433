/*
 * Gives run-time assets a text name and finds them again by it. One map leads from name to weak
 * reference, the other from address to name, and the two must change together. Dead entries go
 * when their address turns up again or when Prune runs.
 */
#include "engine/fx/RuntimeAssets.h"

#include "engine/core/World.h"

namespace engine {

RuntimeAssets::RuntimeAssets(World& /*world*/) {}

RuntimeAssets& RuntimeAssets::Get() {
    return World::Current().Service<RuntimeAssets>();
}

std::string RuntimeAssets::NameOfImpl(std::type_index type, const std::shared_ptr<void>& asset) {
    if (!asset) return {};
    if (auto it = m_names.find(asset.get()); it != m_names.end()) {
        // The address may have been reused by a new asset after the old one went.
        auto entry = m_byName.find(it->second);
        // The old name holds only if it still leads to this very object under the same type;
        // otherwise both records go and a new name is made.
        if (entry != m_byName.end() && entry->second.type == type && entry->second.asset.lock() == asset)
            return it->second;
        if (entry != m_byName.end()) m_byName.erase(entry);
        m_names.erase(it);
    }
    if (m_byName.size() >= m_pruneAt) Prune();
    // The counter only grows, so a name such as runtime:1 is not handed out twice.
    std::string name = std::string(kPrefix) + std::to_string(m_next++);
    m_byName.emplace(name, Entry{type, asset});
    m_names.emplace(asset.get(), name);
    return name;
}

std::shared_ptr<void> RuntimeAssets::FindImpl(std::type_index type, std::string_view name) {
    auto it = m_byName.find(name);
    // Find casts from void without a check, so a wrong type must be refused here.
    if (it == m_byName.end() || it->second.type != type) return nullptr;
    return it->second.asset.lock();
}

void RuntimeAssets::Prune() {
    for (auto it = m_byName.begin(); it != m_byName.end();) {
        if (it->second.asset.expired()) {
            for (auto n = m_names.begin(); n != m_names.end(); ++n)
                if (n->second == it->first) {
                    m_names.erase(n);
                    break;
                }
            it = m_byName.erase(it);
        } else {
            ++it;
        }
    }
    // Sweeps get rarer as the table grows: 100 live entries put the next one at 200.
    m_pruneAt = std::max<std::size_t>(64, m_byName.size() * 2);
}

}  // namespace engine
