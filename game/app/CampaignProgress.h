#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GameSetting.h"

namespace engine {
class World;
}

namespace game {

// The progress the store keeps between levels (chapter, scene-style signs, kill and bonus counters),
// and how a run of wins moves it. Replaying wins from chapter 1 is how `--chapter N` puts a store
// where a player who never lost would stand at chapter N, so that later rounds can be played.
class CampaignProgress {
public:
    struct State {
        int chapter = 1;
        int now = 0;   // NowSceneStyle
        int next = 1;  // NextSceneStyle
        int kill = 0;  // SceneKill
        int award = 0;  // AwardLevel: ordinary wins since the last bonus level was scheduled
        std::string bossSign;   // AddBossLevel
        std::string awardSign;  // AddAwardLevel
    };

    // What the replay needs to know of a level-table row.
    struct Row {
        bool isBoss = false;
        bool isAward = false;
        int enemies = 0;  // giants, flyers, apes and sirens the level holds
    };
    using RowLookup = std::function<std::optional<Row>(const std::string& key)>;
    // A uniform index below `count` (count > 0).
    using Draw = std::function<int(int count)>;

    // Every fifth ordinary win schedules a bonus level (when bonus levels are on).
    static constexpr int kAwardEvery = 4;

    // The key of the level the state chooses, as the level choice would (pending bonus, pending boss,
    // the style's key for the chapter, a draw from its list, a draw from `pool`); empty when none.
    static std::string ChooseLevel(const State& state, const std::vector<GameSetting::SceneStyle>& styles,
                                   const RowLookup& rows, const std::vector<std::string>& pool, const Draw& draw);
    // The state after winning `key` (as the win and its result screen record it).
    static void Win(State& state, const std::string& key, const Row& row,
                    const std::vector<GameSetting::SceneStyle>& styles, bool bonusLevels, const Draw& draw);
    // The state unbroken wins from a fresh store reach when the chapter first is `chapter` (and the
    // level keys played on the way, in order, into `played` when given). Stops early, at the chapter
    // reached, when no level can be chosen.
    static State Replay(int chapter, const std::vector<GameSetting::SceneStyle>& styles, const RowLookup& rows,
                        const std::vector<std::string>& pool, bool bonusLevels, const Draw& draw,
                        std::vector<std::string>* played = nullptr);

    // --- the running game
    // The row facts from the built level templates of the world's resources and the level table.
    static RowLookup TableRows(engine::World& world);
    // Writes the state into the store (one flush).
    static void Store(const State& state);
};

}  // namespace game
