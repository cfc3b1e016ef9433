#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "game/data/TableChecker.h"

namespace game {

// The checks of the level content that the table checker leaves: the scene styles' shape (at least two
// per list, five list entries each as the route reads them, an icon in the game atlas), the test level
// and the route's treasure chest among the built templates, and every string key a built template uses
// ("@" objects) in both string tables. Template checks need the built resources (`resources`, else a
// `dir` that holds built templates); without them only the styles are checked. Used by
// `colossus-content check`.
class LevelContentChecker {
public:
    using Problem = TableChecker::Problem;

    static std::vector<Problem> Check(const std::filesystem::path& dir,
                                      const std::optional<std::filesystem::path>& resources = std::nullopt);

    static void CheckSceneStyles(const std::filesystem::path& settings, const std::filesystem::path& atlas,
                                 std::vector<Problem>& out);
    static void CheckNamedTemplates(const std::filesystem::path& resources, std::vector<Problem>& out);
    static void CheckTemplateStringKeys(const std::filesystem::path& tables, const std::filesystem::path& resources,
                                        std::vector<Problem>& out);
};

}  // namespace game
