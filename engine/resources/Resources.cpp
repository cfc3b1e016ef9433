/*
 * Finds resource files below a root directory and keeps loaded assets in a shared cache. A path
 * passes CheckPath as text, then Locate tries it with each extension and compares the resolved
 * file with the canonical root. That root is worked out in SetRoot, so the two stored roots must
 * change together.
 */
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

#ifndef COLOSSUS_DEFAULT_RESOURCES
#define COLOSSUS_DEFAULT_RESOURCES "Resources"
#endif

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root) {
    SetRoot(root.empty() ? DefaultRoot() : std::move(root));
}

Resources& Resources::Get() {
    return World::Current().resources();
}

fs::path Resources::DefaultRoot() {
    return fs::path(COLOSSUS_DEFAULT_RESOURCES);
}

// The cache is emptied because its assets came from the old root; holders of a shared pointer keep
// theirs. weakly_canonical accepts a root that does not exist yet.
void Resources::SetRoot(fs::path root) {
    m_root = std::move(root);
    std::error_code ec;
    m_canonicalRoot = fs::weakly_canonical(m_root, ec);
    if (ec) m_canonicalRoot = m_root.lexically_normal();
    m_cache.clear();
}

std::optional<std::string> Resources::CheckPath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.front() == '/' || path.front() == '\\') return "absolute paths are not resource paths";
    // Catches drive prefixes such as "C:".
    if (path.size() >= 2 && path[1] == ':') return "absolute paths are not resource paths";
    if (path.find('\0') != std::string_view::npos) return "the path contains a NUL character";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        // Only a whole segment counts: "a/../b" is refused, "a..b" passes.
        if (path.substr(start, end - start) == "..") return "'..' would leave the resource root";
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::Locate(std::string_view path,
                                          const std::vector<std::string>& extensions) const {
    if (auto why = CheckPath(path)) {
        Log::Error("resources: refused '" + std::string(path) + "': " + *why);
        return std::nullopt;
    }
    // The order of extensions is a priority, as the first acceptable file wins.
    for (const std::string& ext : extensions) {
        fs::path file = m_root / (std::string(path) + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // A link inside the root may still point outside it.
        const fs::path real = fs::weakly_canonical(file, ec);
        if (ec) continue;
        auto [rootEnd, realIt] =
            std::mismatch(m_canonicalRoot.begin(), m_canonicalRoot.end(), real.begin(), real.end());
        // The comparison goes by path component, so with the root "/data/res" a file in
        // "/data/res2" is refused, though its text begins the same.
        if (rootEnd != m_canonicalRoot.end()) {
            Log::Error("resources: refused '" + std::string(path) +
                       "': it resolves outside the resource root");
            return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

void Resources::ReportBadFile(std::string_view path, const fs::path& file, const std::string& error) {
    Log::Error("resources: cannot load '" + std::string(path) + "' from " + file.string() + ": " + error);
}

std::size_t Resources::UnloadUnusedAssets() {
    std::size_t dropped = 0;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // A count of 1 means that only the cache still holds the asset.
        if (it->second.use_count() == 1) {
            it = m_cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

std::shared_ptr<TextAsset> TextAsset::LoadFile(const fs::path& file, const std::string& path,
                                               std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    std::ostringstream ss;
    // For an empty file this sets the stream's failbit, but str() still returns an empty text and
    // the load succeeds.
    ss << in.rdbuf();
    auto asset = std::make_shared<TextAsset>();
    asset->text = ss.str();
    asset->path = path;
    return asset;
}

}  // namespace engine
