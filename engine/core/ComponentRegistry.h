#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// Component types by name, so templates and scenes can name them. Each type registers once, from its
// source file, with COLOSSUS_COMPONENT(Type).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <class T>
    bool Register(std::string name) {
        return Add(std::move(name), std::type_index(typeid(T)),
                   [] { return std::unique_ptr<Component>(new T()); });
    }

    // Null for an unknown name (logged).
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;
    // "" for an unregistered type.
    const std::string& NameOf(const Component& component) const;
    // A freshly constructed, never attached instance: the defaults a writer leaves out.
    const Component* DefaultInstance(std::string_view name);
    std::vector<std::string> Names() const;

private:
    bool Add(std::string name, std::type_index type, Factory factory);

    struct Entry {
        Factory factory;
        std::unique_ptr<Component> defaults;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Entry, std::less<>> m_byName;
    std::unordered_map<std::type_index, std::string> m_names;
};

}  // namespace engine

#define COLOSSUS_COMPONENT_JOIN2(a, b) a##b
#define COLOSSUS_COMPONENT_JOIN(a, b) COLOSSUS_COMPONENT_JOIN2(a, b)
// Registers a component type under its class name. Use once, in the type's source file, at namespace scope.
#define COLOSSUS_COMPONENT(Type)                                                     \
    [[maybe_unused]] static const bool COLOSSUS_COMPONENT_JOIN(kRegistered_, Type) = \
        ::engine::ComponentRegistry::Instance().Register<Type>(#Type)
