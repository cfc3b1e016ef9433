#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/StateBehaviour.h"

namespace engine {

// State behaviour types by name, so controllers can name them.
class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

    static StateBehaviourRegistry& Instance();

    template <class T>
    bool Register(std::string name) {
        return Add(std::move(name), [] { return std::unique_ptr<StateBehaviour>(new T()); });
    }
    bool Has(std::string_view name) const;

    // A new instance with its fields read from `fields` (an object of values by field name). Missing
    // fields keep their defaults; a malformed value is logged (naming `source`) and keeps its default.
    // Null for an unknown type.
    std::unique_ptr<StateBehaviour> Create(std::string_view name, const nlohmann::json& fields,
                                           std::string_view source) const;

private:
    bool Add(std::string name, Factory factory);

    mutable std::mutex m_mutex;
    std::map<std::string, Factory, std::less<>> m_factories;
};

}  // namespace engine

#define COLOSSUS_STATE_BEHAVIOUR_JOIN2(a, b) a##b
#define COLOSSUS_STATE_BEHAVIOUR_JOIN(a, b) COLOSSUS_STATE_BEHAVIOUR_JOIN2(a, b)
// Registers a state behaviour type under its class name. Use once, in the type's source file, at
// namespace scope.
#define COLOSSUS_STATE_BEHAVIOUR(Type)                                                         \
    [[maybe_unused]] static const bool COLOSSUS_STATE_BEHAVIOUR_JOIN(kStateBehaviour_, Type) = \
        ::engine::StateBehaviourRegistry::Instance().Register<Type>(#Type)
