#pragma once

#include <filesystem>
#include <string>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace startup_test {

// The designer data folder of the source tree.
inline std::filesystem::path ContentDir() {
    return std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content";
}

// Runs the start-up scene builder into `resources` (in a world of its own, as the content build does)
// and copies the tables beside them; returns the builder's errors joined, empty on success.
inline std::string BuildStartupResources(const std::filesystem::path& resources) {
    engine::World* previous = engine::World::CurrentOrNull();
    std::string errors;
    {
        engine::World builderWorld;
        content::BuildContext ctx(builderWorld, resources, ContentDir());
        content::BuilderRegistry::RunAll(ctx, {"StartupScenes"});
        for (const auto& e : ctx.errors())
            errors += e + "\n";
    }
    if (previous) previous->MakeCurrent();
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "tables"))
        if (entry.path().extension() == ".txt")
            std::filesystem::copy_file(entry.path(), resources / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    // The program refuses an installation without its settings.
    std::filesystem::copy_file(ContentDir() / "GameSetting.json", resources / "GameSetting.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The built object templates, the levels among them: an installation with no level that can be
    // built ends its run with status 1.
    // Hard links: as quick as a link, and inside the root (the resources refuse a path leading out).
    // What the start-up builder made itself is kept.
    const std::filesystem::path built = std::filesystem::path(COLOSSUS_DEFAULT_RESOURCES) / "Entities";
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(built, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path to = resources / "Entities" / std::filesystem::relative(it->path(), built);
        if (it->is_directory())
            std::filesystem::create_directories(to, ec);
        else if (!std::filesystem::exists(to))
            std::filesystem::create_hard_link(it->path(), to, ec);
    }
    if (ec) errors += "cannot link the object templates: " + ec.message() + "\n";
    return errors;
}

}  // namespace startup_test
