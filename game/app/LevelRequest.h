#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

// What the command line asked of the level choice, kept in the world for the game controllers of the
// run: a level to play on every start (`--level`), and a chapter to put the progress at once, before
// the first level (`--chapter`).
struct LevelRequest {
    explicit LevelRequest(engine::World&) {}

    // Empty: the store's signs choose, as in a player's game.
    std::string level;
    std::optional<int> chapter;
    bool chapterApplied = false;

    // Whether `key` names a level `--level` can play: a row of the level table or the test level.
    static bool Known(const std::string& key);
    // Up to `count` playable keys nearest to `key` (by edit distance, ignoring case), nearest first.
    static std::vector<std::string> Nearest(const std::string& key, std::size_t count = 5);
    // Puts the progress where unbroken wins from chapter 1 would leave it at `chapter` (the world's
    // resources give each level's enemy count; the world's random makes the style draws).
    static void ApplyChapter(engine::World& world, int chapter);
};

}  // namespace game
