#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/TableChecker.h"

namespace game {

// Finds every sprite name the content uses that no atlas holds: sprite fields of the built templates
// and scenes ("UI/Game:icon_gold" names the atlas "UI/Game"), the game-atlas pictures of "@" image
// objects (named by their text in both string tables), the icons the tables name (ammunition,
// sign-in rewards) and the game-atlas names the screens and tips ask for by rule (attribute, workshop,
// sign-in, privacy and shot-banner sprites). Used by `colossus-content check` over the built
// resources; `tables` holds the table texts (the built resources hold a copy as well).
class SpriteNameChecker {
public:
    using Problem = TableChecker::Problem;

    static std::vector<Problem> Check(const std::filesystem::path& tables, const std::filesystem::path& resources);

    // The game-atlas names the game code looks up by rule, independent of any table.
    static std::vector<std::string> RuleNames();

    // Every ".atlas" under `resources`, by resource path ("UI/Game"), with its sprite names. An atlas
    // that does not read is reported and left out.
    static std::map<std::string, std::set<std::string>> Atlases(const std::filesystem::path& resources,
                                                                std::vector<Problem>& out);
};

}  // namespace game
