#include "game/level/LevelContentChecker.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/app/GameSetting.h"
#include "game/data/BulletTemplate.h"
#include "game/data/MapTemplate.h"
#include "game/data/StringTemplate.h"
#include "game/data/WeaponTemplate.h"
#include "game/level/MapNode.h"

namespace game {

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class Row>
std::vector<std::pair<int, typename Row::RowPtr>> Rows(const fs::path& dir, const std::string& table) {
    std::vector<std::pair<int, typename Row::RowPtr>> rows;
    Row::Validate(ReadText(dir / (table + ".txt")), &rows);
    return rows;
}

bool TemplateExists(const fs::path& dir, const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(dir / (path + ".prefab"), ec);
}

void Add(std::vector<LevelContentChecker::Problem>& out, fs::path file, int record, std::string reason) {
    out.push_back({std::move(file), record, std::move(reason)});
}

}  // namespace

std::vector<LevelContentChecker::Problem> LevelContentChecker::Check(const fs::path& dir) {
    std::vector<Problem> out;
    std::error_code ec;
    if (!fs::is_directory(dir / "Entities" / "Prefabs", ec)) return out;
    CheckLevelPrefabs(dir, out);
    CheckSceneStyles(dir, out);
    CheckNamedTemplates(dir, out);
    CheckTemplateStringKeys(dir, out);
    return out;
}

void LevelContentChecker::CheckLevelPrefabs(const fs::path& dir, std::vector<Problem>& out) {
    const fs::path table = dir / "MapTemplate.txt";
    for (const auto& [record, row] : Rows<MapTemplate>(dir, "MapTemplate"))
        if (!TemplateExists(dir, "Entities/Prefabs/Map_1/" + row->LevelPrefab))
            Add(out, table, record, "level " + row->key + ": no level template Entities/Prefabs/Map_1/" +
                                        row->LevelPrefab);
    if (!TemplateExists(dir, "Entities/Prefabs/map/level_test"))
        Add(out, dir, 0, "no test level template Entities/Prefabs/map/level_test");
}

void LevelContentChecker::CheckSceneStyles(const fs::path& dir, std::vector<Problem>& out) {
    const fs::path file = dir / (std::string(GameSetting::kResourcePath) + ".json");
    GameSetting setting;
    std::string error;
    if (!setting.FromJson(ReadText(file), error)) {
        Add(out, file, 0, "the settings do not read: " + error);
        return;
    }
    std::set<std::string> keys;
    for (const auto& [record, row] : Rows<MapTemplate>(dir, "MapTemplate"))
        keys.insert(row->key);
    std::set<std::string> sprites;
    try {
        const nlohmann::json atlas = nlohmann::json::parse(ReadText(dir / "UI" / "Game.atlas"));
        for (const auto& s : atlas.at("sprites"))
            sprites.insert(s.at("name").get<std::string>());
    } catch (const nlohmann::json::exception&) {
        Add(out, dir / "UI" / "Game.atlas", 0, "the game atlas does not read");
    }
    auto checkList = [&](const std::vector<GameSetting::SceneStyle>& styles, const std::string& list) {
        if (styles.size() < 2) Add(out, file, 0, list + ": fewer than two scene styles");
        for (std::size_t i = 0; i < styles.size(); ++i) {
            const GameSetting::SceneStyle& s = styles[i];
            const std::string where = list + "[" + std::to_string(i) + "] " + s.SceneStyleName;
            auto need = [&](const std::string& key, const char* what) {
                if (!keys.count(key)) Add(out, file, 0, where + ": " + what + " \"" + key + "\" is no level row");
            };
            need(s.BossLevelName, "BossLevelName");
            need(s.AwardLevelName, "AwardLevelName");
            for (const std::string& key : s.LevelList)
                need(key, "LevelList entry");
            if (s.LevelList.size() < 5) Add(out, file, 0, where + ": LevelList has fewer than five entries");
            if (!sprites.empty() && !sprites.count(s.SkinIcon_1))
                Add(out, file, 0, where + ": SkinIcon_1 \"" + s.SkinIcon_1 + "\" is not in the game atlas");
        }
    };
    checkList(setting.lis_SceneStyle, "lis_SceneStyle");
    if (!setting.lis_SceneStyleTestBoss.empty()) checkList(setting.lis_SceneStyleTestBoss, "lis_SceneStyleTestBoss");
}

void LevelContentChecker::CheckNamedTemplates(const fs::path& dir, std::vector<Problem>& out) {
    const fs::path maps = dir / "MapTemplate.txt";
    for (const auto& [record, row] : Rows<MapTemplate>(dir, "MapTemplate")) {
        if (row->NodePrefab.empty()) continue;
        const std::string node = "Entities/Prefabs/Node/" + row->NodePrefab;
        if (!TemplateExists(dir, node + MapNode::kNormalSuffix) && !TemplateExists(dir, node))
            Add(out, maps, record, "level " + row->key + ": no node template " + node + MapNode::kNormalSuffix);
        if (!TemplateExists(dir, node + MapNode::kFinishSuffix))
            Add(out, maps, record, "level " + row->key + ": no node template " + node + MapNode::kFinishSuffix);
    }
    if (!TemplateExists(dir, std::string("Effect/Prefabs/") + MapNode::kTreasureBox))
        Add(out, dir, 0, std::string("no template Effect/Prefabs/") + MapNode::kTreasureBox);
    // Weapons and projectiles are checked once their builders have made their folders: a tree whose
    // weapon content is not built yet is not a tree with broken references.
    std::error_code ec;
    const bool weaponsBuilt = fs::is_directory(dir / "Entities/Prefabs/Weapon", ec);
    const bool bulletsBuilt = fs::is_directory(dir / "Entities/Prefabs/Bullet", ec);
    const fs::path weapons = dir / "WeaponTemplate.txt";
    for (const auto& [record, row] : Rows<WeaponTemplate>(dir, "WeaponTemplate")) {
        if (weaponsBuilt && !TemplateExists(dir, "Entities/Prefabs/Weapon/" + row->WeaponPrefab))
            Add(out, weapons, record, "weapon " + row->key + ": no template Entities/Prefabs/Weapon/" + row->WeaponPrefab);
        if (bulletsBuilt && !row->BulletPrefab.empty() &&
            !TemplateExists(dir, "Entities/Prefabs/Bullet/" + row->BulletPrefab))
            Add(out, weapons, record, "weapon " + row->key + ": no template Entities/Prefabs/Bullet/" + row->BulletPrefab);
    }
    const fs::path bullets = dir / "BulletTemplate.txt";
    for (const auto& [record, row] : Rows<BulletTemplate>(dir, "BulletTemplate"))
        if (bulletsBuilt && !TemplateExists(dir, "Entities/Prefabs/Bullet/" + row->BulletPrefab))
            Add(out, bullets, record, "ammunition " + row->key + ": no template Entities/Prefabs/Bullet/" + row->BulletPrefab);
}

void LevelContentChecker::CheckTemplateStringKeys(const fs::path& dir, std::vector<Problem>& out) {
    std::set<std::string> english, chinese;
    for (const auto& [record, row] : Rows<StringTemplate>(dir, "StringTemplate"))
        english.insert(row->key);
    for (const auto& [record, row] : Rows<StringTemplate>(dir, "StringTemplate_Chinese"))
        chinese.insert(row->key);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".prefab") continue;
        nlohmann::json doc = nlohmann::json::parse(ReadText(it->path()), nullptr, false);
        if (doc.is_discarded()) {
            Add(out, it->path(), 0, "the template does not read");
            continue;
        }
        std::set<std::string> used;
        std::vector<const nlohmann::json*> stack{&doc};
        while (!stack.empty()) {
            const nlohmann::json* node = stack.back();
            stack.pop_back();
            if (node->is_object()) {
                if (auto name = node->find("name"); name != node->end() && name->is_string()) {
                    const std::string& n = name->get_ref<const std::string&>();
                    if (n.size() > 1 && n[0] == '@') used.insert(n);
                }
                for (const auto& [k, v] : node->items())
                    if (v.is_structured()) stack.push_back(&v);
            } else if (node->is_array()) {
                for (const auto& v : *node)
                    if (v.is_structured()) stack.push_back(&v);
            }
        }
        for (const std::string& key : used) {
            if (!english.count(key)) Add(out, it->path(), 0, "string key " + key + " is not in StringTemplate");
            if (!chinese.count(key))
                Add(out, it->path(), 0, "string key " + key + " is not in StringTemplate_Chinese");
        }
    }
}

}  // namespace game
