#include "engine/platform/InstallLayout.h"

#include <SDL.h>

namespace engine {

namespace fs = std::filesystem;

std::optional<fs::path> InstallLayout::ExecutableFolder() {
    // SDL resolves symbolic links (a launcher in /usr/local/bin pointing into the tree) and needs no
    // initialisation; it is also the call that answers on the phone.
    char* base = SDL_GetBasePath();
    if (base == nullptr) return std::nullopt;
    fs::path folder(base);
    SDL_free(base);
    std::error_code ec;
    folder = fs::weakly_canonical(folder, ec);
    if (ec || folder.empty()) return std::nullopt;
    return folder;
}

std::optional<fs::path> InstallLayout::Resources(const fs::path& executableFolder,
                                                 const fs::path& relativeResources) {
    if (executableFolder.empty() || relativeResources.empty()) return std::nullopt;
    const fs::path candidate = (executableFolder / relativeResources).lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(candidate, ec)) return std::nullopt;
    return candidate;
}

}  // namespace engine
