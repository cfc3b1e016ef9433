#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where an installed program keeps its read-only files: beside its own executable, at a path fixed
// when it was installed (bin/colossus finds ../share/colossus), so the installed tree works from
// any working directory and under any prefix, including an unpacked package.
class InstallLayout {
public:
    // The folder of the running executable, absolute; nothing when the system cannot tell.
    static std::optional<std::filesystem::path> ExecutableFolder();

    // `executableFolder` / `relativeResources` when that is a folder; nothing otherwise (a program
    // run from its build tree, whose resources are the build's).
    static std::optional<std::filesystem::path> Resources(const std::filesystem::path& executableFolder,
                                                          const std::filesystem::path& relativeResources);
};

}  // namespace engine
