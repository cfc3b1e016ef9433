/*
 * Watches the game once per frame and turns each level played to a win or loss into one record of
 * shots, hits, kills, time and gold. A late-update hook drives a small state machine: play starts
 * a record, the result panel fixes its combat figures, and the closing of that panel adds the
 * gold, stores the record and calls onLevel. The formatters only read finished records, so a level
 * still in progress is absent from the summary.
 */
#include "game/autoplay/LevelReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/app/GameController.h"
#include "game/data/GameManager.h"
#include "game/data/MoneyManager.h"
#include "game/level/MapController.h"
#include "game/player/PlayerView.h"

namespace game {

namespace {

int GoldCount() {
    MoneyManager* money = MoneyManager::Instance();
    return money ? money->GetMoney(MoneyType::Gold).i_Count : 0;
}

}  // namespace

LevelReport::LevelReport(engine::World& world) : m_world(world) {
    // The callback captures this, so the hook has to be removed before the object dies, and the
    // world must outlive the report.
    m_hook = m_world.AddHook(engine::FramePhase::LateUpdate, kHookOrder, [this] { Tick(); });
}

LevelReport::~LevelReport() {
    m_world.RemoveHook(m_hook);
}

int LevelReport::LiveCharacters() const {
    const GameController* gc = GameController::Instance();
    if (!gc || !gc->sMapController) return 0;
    return static_cast<int>(gc->sMapController->GetLiveCharacter().size());
}

void LevelReport::Tick() {
    const engine::Time& time = m_world.time();
    GameController* gc = GameController::Instance();
    const bool result = gc && (gc->sWinPanel || gc->sLosePanel);
    const bool playing = gc && !result && !gc->b_NoGame && gc->sMapController && gc->sGamePanel;
    const engine::Pointer& pointer = m_world.Service<engine::Input>().pointer();

    if (playing && m_phase != Phase::Playing) {
        m_phase = Phase::Playing;
        m_current = {};
        m_current.chapter = GameManager::Inst().Chapter();
        m_current.level = gc->temp_map ? gc->temp_map->key : std::string();
        m_levelStart = time.time();
        m_startCharacters = m_lastLive = LiveCharacters();
        // Starts as counted because no shot is pending; a character lost before the first shot is
        // then no hit.
        m_shotCounted = true;
        m_scopeUp = false;
    }
    if (m_phase == Phase::Playing) {
        // A release with the scope up fires: the scope was up while the pointer held it last frame.
        if (pointer.releasedThisFrame && m_scopeUp && playing) {
            ++m_current.shots;
            m_lastShot = time.time();
            m_shotCounted = false;
        }
        const auto* view =
            gc && gc->playerView ? dynamic_cast<const PlayerView*>(gc->playerView.Get()) : nullptr;
        // Updated after the release test above, which needs last frame's value; moving it earlier
        // would lose shots.
        m_scopeUp = playing && pointer.held && view && view->b_CanShoting;

        const int live = LiveCharacters();
        // One shot earns at most one hit, however many characters fall within the window.
        if (live < m_lastLive && !m_shotCounted && time.time() - m_lastShot <= kHitWindow) {
            ++m_current.hits;
            m_shotCounted = true;
        }
        // The baseline only falls: with live counts 5, 4, 6, 5 the last drop is no hit, since 5 is
        // not below 4.
        m_lastLive = std::min(m_lastLive, live);
        if (result) {
            m_current.result = gc->sWinPanel ? "win" : "lose";
            m_current.kills = std::max(0, m_startCharacters - live);
            // Rounds to milliseconds: 12.34567 becomes 12.346.
            m_current.seconds = std::round((time.time() - m_levelStart) * 1000.0) / 1000.0;
            // Baseline for the payout: 500 gold here and 650 when the panel closes record a gain
            // of 150.
            m_goldAtResult = GoldCount();
            m_phase = Phase::Result;
            return;
        }
    }
    // The record is complete when its result screen closes: what the screen paid is known then.
    if (!result && m_phase == Phase::Result) {
        m_current.gold = GoldCount() - m_goldAtResult;
        m_current.index = static_cast<int>(m_records.size()) + 1;
        m_records.push_back(m_current);
        m_phase = Phase::Outside;
        if (onLevel) onLevel(m_current);
    }
}

std::string LevelReport::ReportLine(const Record& r) {
    // The ordered type keeps keys in insertion order, so rearranging these assignments changes the
    // output.
    nlohmann::ordered_json j;
    j["chapter"] = r.chapter;
    j["level"] = r.level;
    j["result"] = r.result;
    j["shots"] = r.shots;
    j["hits"] = r.hits;
    j["kills"] = r.kills;
    j["seconds"] = r.seconds;
    j["gold"] = r.gold;
    return j.dump();
}

std::string LevelReport::LevelLine(const Record& r) {
    char line[256];
    std::snprintf(line, sizeof line, "level %d %s %s %d shots %d hits %d kills %.1f s %+d gold", r.index,
                  r.level.c_str(), r.result.c_str(), r.shots, r.hits, r.kills, r.seconds, r.gold);
    return line;
}

std::string LevelReport::Summary(std::string_view who) const {
    int won = 0, shots = 0, kills = 0, gold = 0;
    double seconds = 0;
    for (const Record& r : m_records) {
        // Adds 1 for a win; any other result counts as lost below.
        won += r.result == "win";
        shots += r.shots;
        kills += r.kills;
        gold += r.gold;
        seconds += r.seconds;
    }
    const std::size_t n = m_records.size();
    const double rate = n ? 100.0 * won / static_cast<double>(n) : 0.0;
    char perKill[32];
    // Without kills the ratio has no value, so a dash replaces the division.
    if (kills > 0)
        std::snprintf(perKill, sizeof perKill, "%.2f", static_cast<double>(shots) / kills);
    else
        std::snprintf(perKill, sizeof perKill, "-");
    char line[384];
    std::snprintf(line, sizeof line,
                  "%.*s: %zu levels, %d won, %zu lost, win rate %.0f%%, %s shots per kill, %.0f gold per "
                  "level, %.1f s played",
                  static_cast<int>(who.size()), who.data(), n, won, n - static_cast<std::size_t>(won), rate,
                  perKill, n ? static_cast<double>(gold) / static_cast<double>(n) : 0.0, seconds);
    return line;
}

}  // namespace game
