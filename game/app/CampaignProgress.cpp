/*
 * Plays a campaign forward without running it: pick a level key from the state, look up its row,
 * apply the win, and repeat until the chapter is reached. Replay drives that loop over ChooseLevel
 * and Win, which work only on their arguments; level facts and random draws come in as functions.
 * TableRows supplies the facts from the level table and the templates, and Store writes a finished
 * state out. The number of draws depends on the path taken, so the order of calls to `draw`
 * decides what a seeded run yields.
 */
#include "game/app/CampaignProgress.h"

#include <algorithm>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/data/ActionType.h"
#include "game/data/Archives.h"
#include "game/data/ArchivesType.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MapTemplate.h"

namespace game {

namespace {

constexpr const char* kLevelFolder = "Entities/Prefabs/Map_1/";

// Gives null for an index outside the list, negative ones included, so callers test the pointer
// and not the range.
const GameSetting::SceneStyle* StyleAt(const std::vector<GameSetting::SceneStyle>& styles, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < styles.size() ? &styles[static_cast<std::size_t>(i)] : nullptr;
}

// The level controller's serialised fields somewhere in a template's object tree.
const nlohmann::json* FindLevelFields(const nlohmann::json& node) {
    // Depth-first: a node holding either key is taken before its children are searched, and the
    // first match ends the search. The result points into the tree passed in, so that tree must
    // outlive it.
    if (node.is_object()) {
        if (node.contains("i_EnemyCount") || node.contains("b_award")) return &node;
        for (const auto& [key, value] : node.items())
            if (const nlohmann::json* found = FindLevelFields(value)) return found;
    } else if (node.is_array()) {
        for (const nlohmann::json& value : node)
            if (const nlohmann::json* found = FindLevelFields(value)) return found;
    }
    return nullptr;
}

}  // namespace

std::string CampaignProgress::ChooseLevel(const State& state, const std::vector<GameSetting::SceneStyle>& styles,
                                          const RowLookup& rows, const std::vector<std::string>& pool,
                                          const Draw& draw) {
    // An empty sign means nothing is pending. A sign that names no row is passed over, and the
    // choice falls to the next source.
    auto exists = [&](const std::string& key) { return !key.empty() && rows(key).has_value(); };
    if (exists(state.awardSign)) return state.awardSign;
    if (exists(state.bossSign)) return state.bossSign;
    if (const GameSetting::SceneStyle* s = StyleAt(styles, state.now)) {
        // The chapter number is appended to the style name: a style named Desert at chapter 14
        // gives Desert14.
        const std::string key = s->SceneStyleName + std::to_string(state.chapter);
        if (exists(key)) return key;
        if (!s->LevelList.empty()) {
            const std::string& drawn = s->LevelList[static_cast<std::size_t>(draw(static_cast<int>(s->LevelList.size())))];
            if (exists(drawn)) return drawn;
        }
    }
    // The pool's key is returned without a row check; Replay looks it up and stops when there is
    // no row.
    if (!pool.empty()) return pool[static_cast<std::size_t>(draw(static_cast<int>(pool.size())))];
    return {};
}

void CampaignProgress::Win(State& state, const std::string& key, const Row& row,
                           const std::vector<GameSetting::SceneStyle>& styles, bool bonusLevels, const Draw& draw) {
    // Loading a pending bonus level consumes its sign, won or not.
    if (key == state.awardSign) state.awardSign.clear();
    // A bonus level leaves the chapter where it is. Beating the pending boss also restarts the
    // kill count towards the next one.
    if (!row.isAward) {
        ++state.chapter;
        if (!state.bossSign.empty() && key == state.bossSign) {
            state.kill = 0;
            state.bossSign.clear();
        }
    }
    const GameSetting::SceneStyle* now = StyleAt(styles, state.now);
    if (!now && !styles.empty()) now = &styles.front();  // the result screen reads a bad index as 0
    state.kill += row.isBoss || row.isAward ? 0 : row.enemies;
    if (!now) return;
    // Boss wins count here as well. With kAwardEvery at 4 the counter runs 1, 2, 3, 4, and the
    // fifth win makes it 5, which resets it to 0 and schedules the bonus level.
    if (bonusLevels && !row.isAward && ++state.award > kAwardEvery) {
        state.award = 0;
        state.awardSign = now->AwardLevelName;
    }
    if (state.kill < now->Kill) return;
    // The boss name has to be read before `now` moves below: the style changes when its boss is
    // scheduled, not when that boss is beaten.
    state.bossSign = now->BossLevelName;
    const int n = static_cast<int>(styles.size());
    // An out-of-range `next` is read as 0. With three styles, now 0 and next 1 become 1 and 2;
    // after that, next 2 has no successor, so the one to follow is drawn from 0 and 1. A single
    // style follows itself without a draw.
    const int next = state.next >= 0 && state.next < n ? state.next : 0;
    int after = next;
    if (next + 1 < n) {
        after = next + 1;
    } else if (n > 1) {
        std::vector<int> others;
        for (int i = 0; i < n; ++i)
            if (i != next) others.push_back(i);
        after = others[static_cast<std::size_t>(draw(static_cast<int>(others.size())))];
    }
    state.now = next;
    state.next = after;
}

CampaignProgress::State CampaignProgress::Replay(int chapter, const std::vector<GameSetting::SceneStyle>& styles,
                                                 const RowLookup& rows, const std::vector<std::string>& pool,
                                                 bool bonusLevels, const Draw& draw, std::vector<std::string>* played) {
    State state;
    // A bonus level pending when the chapter is reached is left pending: it is the next to play.
    while (state.chapter < chapter) {
        const std::string key = ChooseLevel(state, styles, rows, pool, draw);
        const std::optional<Row> row = key.empty() ? std::nullopt : rows(key);
        // Covers both an empty key and a key without a row; the state reached so far is returned.
        if (!row) break;
        if (played) played->push_back(key);
        Win(state, key, *row, styles, bonusLevels, draw);
    }
    return state;
}

// The returned function keeps a reference to `world`, so it must not be called once the world is
// gone. The bonus level names are copied here, once.
CampaignProgress::RowLookup CampaignProgress::TableRows(engine::World& world) {
    // Held by pointer so that copies of the lookup share one cache and the non-mutable lambda can
    // still fill it.
    auto cache = std::make_shared<std::map<std::string, std::optional<Row>>>();
    std::vector<std::string> awards;
    for (const GameSetting::SceneStyle& s : GameSetting::Instance().lis_SceneStyle) awards.push_back(s.AwardLevelName);
    for (const GameSetting::SceneStyle& s : GameSetting::Instance().lis_SceneStyleTestBoss)
        awards.push_back(s.AwardLevelName);
    return [&world, cache, awards](const std::string& key) -> std::optional<Row> {
        // Failed lookups are cached too, as empty optionals, so a key is not searched for twice.
        if (auto it = cache->find(key); it != cache->end()) return it->second;
        std::optional<Row> result;
        if (MapTemplate::RowPtr map = MapTemplate::Tem(key)) {
            Row row;
            row.isBoss = map->IsBoss;
            row.isAward = std::find(awards.begin(), awards.end(), key) != awards.end();
            // When the template or its level fields are not found there is still a row, with 0
            // enemies and the bonus mark taken from the name list alone.
            if (auto tmpl = world.resources().Load<engine::Template>(kLevelFolder + map->LevelPrefab))
                if (const nlohmann::json* fields = FindLevelFields(tmpl->root())) {
                    row.enemies = fields->value("i_EnemyCount", 0);
                    row.isAward = row.isAward || fields->value("b_award", false);
                }
            result = row;
        }
        (*cache)[key] = result;
        return result;
    };
}

// Empty signs are passed on too, so the whole state is handed over and not just what is pending.
// Save comes last, after all the writes.
void CampaignProgress::Store(const State& state) {
    GamePlayerPrefs::SetInt("GA-ChapterIndex", state.chapter);
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NowSceneStyle, std::to_string(state.now));
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NextSceneStyle, std::to_string(state.next));
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, state.bossSign);
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, state.awardSign);
    Archives::SetArchiveCount(ArchivesType::SceneKill, state.kill, "null");
    Archives::SetArchiveCount(ArchivesType::AwardLevel, state.award, "null");
    GamePlayerPrefs::Save();
}

}  // namespace game
