#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A small file utility of the platform layer (the game does not call it). Files are named by a folder
// and a bare name: a name that is empty, holds a path separator or a NUL, or is "." or "..", is
// refused with a warning, so no call reaches outside the given folder. Writes replace the file in
// one step (a temporary beside it, then a rename), so a kill never leaves half a file.
class FileManager {
public:
    // Creates the folder (and its parents) when missing; true when it exists afterwards.
    static bool CreateFile(const std::filesystem::path& path);
    // Writes `info` (UTF-8 text) as path/name.json, creating the folder; true on success.
    static bool CreateFile(const std::filesystem::path& path, std::string_view name, std::string_view info);
    // The text of path/name.json, or none when it cannot be read (absent, not a regular file).
    static std::optional<std::string> LoadFile(const std::filesystem::path& path, std::string_view name);
    // The bytes of imagePath/name.png, or none.
    static std::optional<std::vector<std::uint8_t>> LoadImageByte(const std::filesystem::path& imagePath,
                                                                  std::string_view name);
    // Deletes path/name.json; true when it is gone afterwards.
    static bool DeleteFile(const std::filesystem::path& path, std::string_view name);

    // True for a name that stays inside its folder.
    static bool IsConfinedName(std::string_view name);
};

}  // namespace game
