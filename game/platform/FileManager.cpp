/*
 * Reads, writes and deletes small files given as a folder plus a bare name. The calls that take a
 * name build their path through one helper, which checks the name and adds the extension, so a
 * refused name ends the call before the disk is touched. No state is kept between calls, and
 * failures come back as false or none.
 */
#include "game/platform/FileManager.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/JsonDocument.h"

namespace game {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> FileIn(const fs::path& folder, std::string_view name, const char* extension) {
    if (!FileManager::IsConfinedName(name)) {
        engine::Log::Warning("FileManager: refused the name \"" + std::string(name) +
                             "\": a file name may not leave its folder");
        return std::nullopt;
    }
    // The extension is appended as text, so a dot in the name survives: "level.1" gives
    // "level.1.json".
    return folder / (std::string(name) + extension);
}

}  // namespace

bool FileManager::IsConfinedName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool FileManager::CreateFile(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder's state decides, not the result of create_directories, which is false for a
    // folder that already exists.
    if (fs::is_directory(path, ec)) return true;
    engine::Log::Warning("FileManager: cannot create the folder " + path.string());
    return false;
}

bool FileManager::CreateFile(const fs::path& path, std::string_view name, std::string_view info) {
    const std::optional<fs::path> file = FileIn(path, name, ".json");
    // The name is checked first, so a refused one does not leave a new folder behind.
    if (!file || !CreateFile(path)) return false;
    fs::path temporary = *file;
    // The process id keeps two processes from sharing a temporary: "save" in process 4242 goes
    // through "save.json.tmp-4242".
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(info.data(), static_cast<std::streamsize>(info.size()));
        out.flush();
        // Stream errors stick, so this one test covers the open, the write and the flush.
        if (!out) {
            std::error_code ec;
            fs::remove(temporary, ec);
            engine::Log::Warning("FileManager: cannot write " + file->string());
            return false;
        }
    }
    std::error_code ec;
    // The stream was closed by the end of its block, so the whole content is handed over before
    // the rename replaces the old file.
    fs::rename(temporary, *file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        engine::Log::Warning("FileManager: cannot write " + file->string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::optional<std::string> FileManager::LoadFile(const fs::path& path, std::string_view name) {
    const std::optional<fs::path> file = FileIn(path, name, ".json");
    if (!file) return std::nullopt;
    std::string error;
    return engine::JsonDocument::ReadRegularFile(*file, error);
}

std::optional<std::vector<std::uint8_t>> FileManager::LoadImageByte(const fs::path& imagePath,
                                                                    std::string_view name) {
    const std::optional<fs::path> file = FileIn(imagePath, name, ".png");
    if (!file) return std::nullopt;
    std::string error;
    const std::optional<std::string> bytes = engine::JsonDocument::ReadRegularFile(*file, error);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool FileManager::DeleteFile(const fs::path& path, std::string_view name) {
    const std::optional<fs::path> file = FileIn(path, name, ".json");
    if (!file) return false;
    std::error_code ec;
    fs::remove(*file, ec);
    // An absent file counts as success. The link itself is looked at, so a dangling link still
    // counts as present.
    return !fs::exists(fs::symlink_status(*file, ec));
}

}  // namespace game
