#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/fx/RuntimeAssets.h"
#include "engine/resources/Resources.h"

namespace engine {

// A field holding a shared asset (mesh, material): either a resource loaded by path on first use, or
// an asset made at run time, which is given a run-time name so that writing the field and copying a
// live object keep it. T provides `const std::string& path() const` (empty for run-time assets) and
// the resource-type statics that Resources::Load needs.
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::string path) : m_path(std::move(path)) {}
    AssetHandle(std::shared_ptr<T> asset) { Set(std::move(asset)); }  // NOLINT: a handle stands for its asset

    // For the field archive: the path is the data.
    std::string& ResourcePath() {
        if (m_asset && m_path.empty()) m_path = NameFor(m_asset);
        return m_path;
    }
    void Invalidate() { m_asset.reset(); }

    const std::string& path() const { return m_path; }
    std::shared_ptr<T> Get() const {
        if (!m_asset && !m_path.empty()) {
            if (RuntimeAssets::IsRuntimePath(m_path))
                m_asset = RuntimeAssets::Get().Find<T>(m_path);
            else
                m_asset = Resources::Get().Load<T>(m_path);
        }
        return m_asset;
    }
    T* operator->() const { return Get().get(); }
    explicit operator bool() const { return static_cast<bool>(Get()); }

    void Set(std::shared_ptr<T> asset) {
        m_asset = std::move(asset);
        // The run-time name is given lazily (when written), so handles outside a world work too.
        m_path = m_asset && !m_asset->path().empty() ? m_asset->path() : std::string();
    }
    void Reset() {
        m_asset.reset();
        m_path.clear();
    }

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.Get() == b.Get(); }

private:
    static std::string NameFor(const std::shared_ptr<T>& asset) {
        return asset->path().empty() ? RuntimeAssets::Get().NameOf(asset) : asset->path();
    }
    std::string m_path;
    mutable std::shared_ptr<T> m_asset;
};

}  // namespace engine
