#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace game {

// The record of every level a run ends, kept by watching the game, whoever plays it: the built-in
// player, a script, a person in the window or a replay of any of them. It reads the game's state and
// the pointer each frame (from a LateUpdate hook that runs before the built-in player acts) and acts
// on nothing, so a replay of a run keeps the same records as the run did.
//
// A level is entered when the game is in play (the level panel up, no result screen); it ends when a
// win or lose screen comes up and is recorded when that screen closes, with the gold it paid.
class LevelReport {
public:
    struct Record {
        int index = 0;  // the level result's number in this run, from 1
        int chapter = 0;
        std::string level;   // the level key (the level table's row key)
        std::string result;  // "win" or "lose"
        int shots = 0;       // releases of the pointer with the scope up, in play
        int hits = 0;        // shots followed by a kill within kHitWindow
        int kills = 0;       // characters of the level that died
        double seconds = 0;  // game time from entering play to the result screen
        int gold = 0;        // gold earned while its result screen was up
    };

    static constexpr double kHitWindow = 1.5;  // game seconds after a shot in which a kill counts
    static constexpr int kHookOrder = 900;

    explicit LevelReport(engine::World& world);
    ~LevelReport();
    LevelReport(const LevelReport&) = delete;
    LevelReport& operator=(const LevelReport&) = delete;

    // Called with each record as its level ends.
    std::function<void(const Record&)> onLevel;
    const std::vector<Record>& records() const { return m_records; }

    // One JSON object on one line.
    static std::string ReportLine(const Record& record);
    // The per-level line for people.
    static std::string LevelLine(const Record& record);
    // "WHO: N levels, W won, L lost, ..." over the records (the same for the same run).
    std::string Summary(std::string_view who) const;

    void Tick();

private:
    enum class Phase { Outside, Playing, Result };
    int LiveCharacters() const;

    engine::World& m_world;
    engine::World::HookId m_hook = 0;
    std::vector<Record> m_records;
    Phase m_phase = Phase::Outside;
    Record m_current;
    double m_levelStart = 0;
    int m_startCharacters = 0;
    int m_lastLive = 0;
    int m_goldAtResult = 0;
    bool m_scopeUp = false;  // at the last look the pointer held a raised scope
    double m_lastShot = -1e9;
    bool m_shotCounted = true;
};

}  // namespace game
