#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

class World;

// Names for assets made at run time (baked meshes, material instances, area shapes), so that a field
// holding one can be written as a path like a loaded resource and a copy of a live object binds the
// same asset. Entries are weak: the name resolves as long as something still holds the asset.
class RuntimeAssets {
public:
    explicit RuntimeAssets(World& world);
    static RuntimeAssets& Get();

    // Whether a path names a run-time asset rather than a resource file.
    static bool IsRuntimePath(std::string_view path) { return path.rfind(kPrefix, 0) == 0; }

    // The name of `asset`, registering it on first use.
    template <class T>
    std::string NameOf(const std::shared_ptr<T>& asset) {
        return NameOfImpl(std::type_index(typeid(T)), std::static_pointer_cast<void>(asset));
    }
    // The asset of that name, or null when it is gone or of another type.
    template <class T>
    std::shared_ptr<T> Find(std::string_view name) {
        return std::static_pointer_cast<T>(FindImpl(std::type_index(typeid(T)), name));
    }

    static constexpr std::string_view kPrefix = "runtime:";

private:
    std::string NameOfImpl(std::type_index type, const std::shared_ptr<void>& asset);
    std::shared_ptr<void> FindImpl(std::type_index type, std::string_view name);
    void Prune();

    struct Entry {
        std::type_index type;
        std::weak_ptr<void> asset;
    };
    std::map<std::string, Entry, std::less<>> m_byName;
    std::map<const void*, std::string> m_names;
    std::uint64_t m_next = 1;
    std::size_t m_pruneAt = 64;
};

}  // namespace engine
