/*
 * Checks level keys, suggests near ones for a mistyped key, and moves the campaign progress to a
 * chosen chapter. Suggestions rank the playable keys by edit distance; the chapter jump gathers
 * its inputs from the game's tables, has CampaignProgress replay the wins, and stores the
 * resulting state.
 */
#include "game/app/LevelRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/app/CampaignProgress.h"
#include "game/app/GameController.h"
#include "game/data/GameSetting.h"
#include "game/data/GameManager.h"
#include "game/data/MapTemplate.h"

namespace game {

namespace {

// Levenshtein distance with a single row in place of a full table: `diagonal` saves the value of
// the row above that the last write replaced. For "ab" and "b" the row goes from 0 1 to 1 1 to 2
// 1, so the distance is 1.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Sorting here, with the stable sort in Nearest, puts keys of equal distance in alphabetical
// order. The test level is added afterwards and so comes last among its equals.
std::vector<std::string> PlayableKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, row] : MapTemplate::Dic()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    keys.emplace_back(GameController::kTestLevel);
    return keys;
}

}  // namespace

bool LevelRequest::Known(const std::string& key) {
    // The test level counts as known without a look at the table, and an empty key is refused
    // before the lookup.
    return key == GameController::kTestLevel || (!key.empty() && MapTemplate::Tem(key) != nullptr);
}

std::vector<std::string> LevelRequest::Nearest(const std::string& key, std::size_t count) {
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (std::string& k : PlayableKeys()) ranked.emplace_back(EditDistance(key, k), std::move(k));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) out.push_back(ranked[i].second);
    return out;
}

void LevelRequest::ApplyChapter(engine::World& world, int chapter) {
    std::vector<std::string> pool;
    for (const MapTemplate::RowPtr& row : GameManager::Inst().MapTemp()) pool.push_back(row->key);
    engine::Random& random = world.random();
    // An empty pick becomes index 0. The draws use the world's own generator, so they also advance
    // it for whatever draws next.
    const CampaignProgress::Draw draw = [&random](int count) { return static_cast<int>(random.Pick(static_cast<std::size_t>(count)).value_or(0)); };
    // Without a controller the replay runs as if the bonus level test were off.
    const bool bonus = GameController::Instance() && GameController::Instance()->BonusLevelTestOn();
    const CampaignProgress::State state =
        CampaignProgress::Replay(chapter, GameSetting::Instance().ListSceneStyle(), CampaignProgress::TableRows(world),
                                 pool, bonus, draw);
    CampaignProgress::Store(state);
}

}  // namespace game
