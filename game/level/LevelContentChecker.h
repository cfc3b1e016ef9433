#pragma once

#include <filesystem>
#include <vector>

#include "game/data/TableChecker.h"

namespace game {

// The checks of a built resource folder that go beyond the tables: every level row's LevelPrefab is a
// level template, every scene style names level rows (and has the five list entries the route reads
// and an icon in the game atlas), every template a table or the settings name exists, and every string
// key a template uses ("@" objects) is in both string tables. A folder without built templates (the
// designer's table folder) has nothing to check here. Used by `colossus-content check`.
class LevelContentChecker {
public:
    using Problem = TableChecker::Problem;

    // Every problem found; empty for a folder without built templates.
    static std::vector<Problem> Check(const std::filesystem::path& dir);

    static void CheckLevelPrefabs(const std::filesystem::path& dir, std::vector<Problem>& out);
    static void CheckSceneStyles(const std::filesystem::path& dir, std::vector<Problem>& out);
    static void CheckNamedTemplates(const std::filesystem::path& dir, std::vector<Problem>& out);
    static void CheckTemplateStringKeys(const std::filesystem::path& dir, std::vector<Problem>& out);
};

}  // namespace game
