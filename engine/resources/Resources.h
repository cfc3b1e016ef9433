#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Resources by path under one root folder (the build's Resources/, or --resources DIR).
// A resource path is relative, uses "/" and names no extension ("Entities/Prefabs/Weapon/98k"); each
// resource type knows its file extensions. Paths that would leave the root (absolute paths, ".."
// steps, links pointing outside) are refused with an error and yield none.
//
// A resource type T provides:
//   static std::vector<std::string> Extensions();           // tried in order, e.g. {".prefab"}
//   static std::shared_ptr<T> LoadFile(const std::filesystem::path& file, const std::string& path,
//                                      std::string& error); // null with a reason on a bad file
class Resources {
public:
    explicit Resources(std::filesystem::path root = {});
    // The resources of the current world.
    static Resources& Get();

    const std::filesystem::path& root() const { return m_root; }
    void SetRoot(std::filesystem::path root);
    // The folder the build assembles; used when no root is given.
    static std::filesystem::path DefaultRoot();

    // Why a resource path is not acceptable, or nullopt when it is.
    static std::optional<std::string> CheckPath(std::string_view path);
    // The file of a resource: the first extension that exists. Null for a missing or refused path.
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                const std::vector<std::string>& extensions) const;

    // Loaded once and shared; null when missing (silently: callers report in their own words) or
    // unreadable (logged with the reason).
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        const Key key{std::type_index(typeid(T)), std::string(path)};
        if (auto it = m_cache.find(key); it != m_cache.end()) return std::static_pointer_cast<T>(it->second);
        auto file = Locate(path, T::Extensions());
        if (!file) return nullptr;
        std::string error;
        std::shared_ptr<T> loaded = T::LoadFile(*file, std::string(path), error);
        if (!loaded) {
            ReportBadFile(path, *file, error);
            return nullptr;
        }
        m_cache.emplace(key, loaded);
        return loaded;
    }
    template <class T>
    bool Exists(std::string_view path) const {
        return Locate(path, T::Extensions()).has_value();
    }

    // Drops every cached resource that nothing else holds. Returns how many went.
    std::size_t UnloadUnusedAssets();
    std::size_t CachedCount() const { return m_cache.size(); }

private:
    using Key = std::pair<std::type_index, std::string>;
    static void ReportBadFile(std::string_view path, const std::filesystem::path& file,
                              const std::string& error);
    std::filesystem::path m_root;
    std::filesystem::path m_canonicalRoot;
    std::map<Key, std::shared_ptr<void>> m_cache;
};

// A text file ("*.txt", "*.csv", "*.json"): the tables and settings.
class TextAsset {
public:
    static std::vector<std::string> Extensions() { return {".txt", ".csv", ".json", ".bytes"}; }
    static std::shared_ptr<TextAsset> LoadFile(const std::filesystem::path& file, const std::string& path,
                                               std::string& error);
    std::string text;
    std::string path;
};

// A reference field to a resource: its path is data, the resource is loaded on first use.
template <class T>
class ResourceRef {
public:
    ResourceRef() = default;
    explicit ResourceRef(std::string path) : m_path(std::move(path)) {}
    std::string& ResourcePath() { return m_path; }
    const std::string& path() const { return m_path; }
    void Invalidate() { m_loaded.reset(); }
    std::shared_ptr<T> Get() const {
        if (!m_loaded && !m_path.empty()) m_loaded = Resources::Get().Load<T>(m_path);
        return m_loaded;
    }
    explicit operator bool() const { return static_cast<bool>(Get()); }

private:
    std::string m_path;
    mutable std::shared_ptr<T> m_loaded;
};

}  // namespace engine
