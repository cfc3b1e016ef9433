#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the game keeps what belongs to this installation (the preference store).
class DataDirectory {
public:
    // The first of: `overrideDir` (the --data-dir flag) as given; $XDG_DATA_HOME/colossus when that
    // variable holds an absolute path (relative values are invalid by the XDG rules and ignored);
    // $HOME/.local/share/colossus when HOME is set and not empty; colossus-data in the current
    // directory.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overrideDir);

    // Creates `dir` and its parents if needed. False, with the reason in `*error` when `error` is
    // not null, when the directory cannot be made or something other than a directory is there.
    static bool Ensure(const std::filesystem::path& dir, std::string* error);
};

}  // namespace engine
