/*
 * Picks the data directory from the override, the environment or the current directory, and
 * creates it on request. Resolve only works out a path and creates nothing, so Ensure has to
 * succeed before files are written there.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "colossus";

// An empty variable counts as unset, so Resolve moves on to its next choice.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

fs::path DataDirectory::Resolve(const std::optional<fs::path>& overrideDir) {
    if (overrideDir) return *overrideDir;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / kAppFolder;
    }
    if (const char* home = NonEmptyEnv("HOME")) return fs::path(home) / ".local" / "share" / kAppFolder;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // Without a readable current directory the relative name still lands there when opened.
    return ec ? fs::path("colossus-data") : cwd / "colossus-data";
}

bool DataDirectory::Ensure(const fs::path& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // is_directory reuses ec, so a failure of either call supplies the reason in the message
    // below.
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) {
        *error = "cannot create data directory '" + dir.string() +
                 "': " + (ec ? ec.message() : std::string("a file that is not a directory is in the way"));
    }
    return false;
}

}  // namespace engine
