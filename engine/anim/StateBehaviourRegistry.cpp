/*
 * Keeps a table from type name to factory and builds configured state behaviours from it.
 * Registration fills the table through Add; Create looks up the factory, runs it, then lets the
 * new object read its own fields from JSON. One mutex guards the table.
 */
#include "engine/anim/StateBehaviourRegistry.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/JsonFieldReader.h"

namespace engine {

// Built on first use, so static initialisers in other source files can register whatever order
// they run in.
StateBehaviourRegistry& StateBehaviourRegistry::Instance() {
    static StateBehaviourRegistry registry;
    return registry;
}

bool StateBehaviourRegistry::Add(std::string name, Factory factory) {
    std::lock_guard lock(m_mutex);
    // emplace keeps the first factory under a name; a duplicate changes nothing and returns false.
    return m_factories.emplace(std::move(name), std::move(factory)).second;
}

bool StateBehaviourRegistry::Has(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return m_factories.find(name) != m_factories.end();
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view name,
                                                               const nlohmann::json& fields,
                                                               std::string_view source) const {
    // Copied under the lock but run after its release: the mutex is not recursive, so a
    // constructor using the registry would otherwise deadlock.
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_factories.find(name);
        if (it == m_factories.end()) return nullptr;
        factory = it->second;
    }
    std::unique_ptr<StateBehaviour> made = factory();
    if (made && fields.is_object()) {
        JsonFieldReader reader(fields, std::string(source) + ": " + std::string(name));
        made->Fields(reader);
    }
    return made;
}

}  // namespace engine
