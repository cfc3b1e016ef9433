/*
 * Maps component names to factories and C++ types back to names, with one mutex over both tables.
 * Factories are copied out under the lock and run after it is released, both for new components
 * and for the cached default instance. Entries are not removed, so the references and pointers
 * handed out stay valid after unlocking.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so static registrations work in whatever order source files are
    // initialised.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    std::lock_guard lock(m_mutex);
    if (m_byName.count(name)) {
        Log::Error("component type '" + name + "' registered twice; the first registration stays");
        return false;
    }
    // Copies the name before the next line moves it. A type registered under a second name keeps
    // its first one here.
    m_names.emplace(type, name);
    m_byName.emplace(std::move(name), Entry{std::move(factory), nullptr});
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_byName.find(name);
        if (it == m_byName.end()) {
            Log::Error("unknown component type '" + std::string(name) + "'");
            return nullptr;
        }
        factory = it->second.factory;
    }
    // Runs unlocked, because a constructor calling back into the registry would otherwise lock the
    // same mutex twice.
    return factory();
}

bool ComponentRegistry::Has(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return m_byName.find(name) != m_byName.end();
}

const std::string& ComponentRegistry::NameOf(const Component& component) const {
    static const std::string empty;
    std::lock_guard lock(m_mutex);
    auto it = m_names.find(std::type_index(typeid(component)));
    return it == m_names.end() ? empty : it->second;
}

const Component* ComponentRegistry::DefaultInstance(std::string_view name) {
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_byName.find(name);
        if (it == m_byName.end()) return nullptr;
        if (it->second.defaults) return it->second.defaults.get();
        factory = it->second.factory;
    }
    auto made = factory();
    std::lock_guard lock(m_mutex);
    // Another thread may have filled the slot while the factory ran; the first instance stays and
    // this one is discarded.
    auto& slot = m_byName.find(name)->second.defaults;
    if (!slot) slot = std::move(made);
    return slot.get();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, entry] : m_byName)
        out.push_back(name);
    return out;
}

}  // namespace engine
