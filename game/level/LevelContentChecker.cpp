/*
 * Checks level content on disk and collects what is wrong as a list of problems instead of
 * stopping at the first. Check works out where the settings and the built resources lie, then runs
 * the style, named-template and string-key checks, which append to the same list. Problems found
 * here carry record 0, since they concern a whole file or folder and not a table row. JSON is
 * parsed without exceptions, so a broken file becomes a problem entry.
 */
#include "game/level/LevelContentChecker.h"

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonDocument.h"
#include "game/data/GameSetting.h"
#include "game/data/StringTemplate.h"
#include "game/level/MapNode.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// The file's text, empty when it cannot be read (only regular files are: a FIFO would block).
std::string ReadText(const fs::path& file) {
    // The error text is dropped, so callers cannot tell an unreadable file from an empty one.
    std::string error;
    return engine::JsonDocument::ReadRegularFile(file, error).value_or(std::string());
}

std::set<std::string> StringKeys(const fs::path& file) {
    std::vector<std::pair<int, StringTemplate::RowPtr>> rows;
    // Only the collected rows matter here; what Validate returns is not used.
    StringTemplate::Validate(ReadText(file), &rows);
    std::set<std::string> keys;
    for (const auto& [record, row] : rows)
        keys.insert(row->key);
    return keys;
}

bool TemplateExists(const fs::path& dir, const std::string& path) {
    // With an error code, a path that cannot be examined answers false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / (path + ".prefab"), ec);
}

void Add(std::vector<LevelContentChecker::Problem>& out, fs::path file, int record, std::string reason) {
    out.push_back({std::move(file), record, std::move(reason)});
}

}  // namespace

std::vector<LevelContentChecker::Problem> LevelContentChecker::Check(const fs::path& dir,
                                                                     const std::optional<fs::path>& resources) {
    std::vector<Problem> out;
    std::error_code ec;
    std::optional<fs::path> built = resources;
    // When no resources are given, `dir` itself serves as the built tree if it holds
    // Entities/Prefabs.
    if (!built && fs::is_directory(dir / "Entities" / "Prefabs", ec)) built = dir;
    fs::path settings = dir / (std::string(GameSetting::kResourcePath) + ".json");
    // The fallback looks for the bare file name at the top of the built resources, without the
    // folders that kResourcePath may contain.
    if (!fs::is_regular_file(settings, ec) && built) settings = *built / settings.filename();
    // With no built resources the atlas path is empty, which turns off the icon check but leaves
    // the list lengths checked.
    if (fs::is_regular_file(settings, ec))
        CheckSceneStyles(settings, built ? *built / "UI" / "Game.atlas" : fs::path(), out);
    if (built) {
        CheckNamedTemplates(*built, out);
        CheckTemplateStringKeys(dir, *built, out);
    }
    return out;
}

void LevelContentChecker::CheckSceneStyles(const fs::path& settings, const fs::path& atlas,
                                           std::vector<Problem>& out) {
    GameSetting setting;
    std::string error;
    if (!setting.FromJson(ReadText(settings), error)) return;  // the table checker reports it
    std::set<std::string> sprites;
    std::error_code ec;
    const bool haveAtlas = !atlas.empty() && fs::is_regular_file(atlas, ec);
    if (haveAtlas) {
        // A text that fails to parse yields a discarded value, which is not an object and so ends
        // in the else branch. The sprite set then stays empty while haveAtlas is still true, so
        // each style's icon is reported too.
        const nlohmann::json doc = nlohmann::json::parse(ReadText(atlas), nullptr, false);
        if (doc.is_object() && doc.contains("sprites") && doc["sprites"].is_array()) {
            for (const auto& s : doc["sprites"])
                if (s.is_object() && s.contains("name") && s["name"].is_string())
                    sprites.insert(s["name"].get<std::string>());
        } else {
            Add(out, atlas, 0, "the game atlas does not read");
        }
    }
    auto checkList = [&](const std::vector<GameSetting::SceneStyle>& styles, const std::string& list) {
        // The win screen draws the next style among the others, and the route reads five entries of a
        // style's list.
        if (styles.size() < 2) Add(out, settings, 0, list + ": fewer than two scene styles");
        for (std::size_t i = 0; i < styles.size(); ++i) {
            const GameSetting::SceneStyle& s = styles[i];
            // The index counts from 0, so the third style of the main list is reported as
            // "lis_SceneStyle[2]" followed by its name.
            const std::string where = list + "[" + std::to_string(i) + "] " + s.SceneStyleName;
            if (s.LevelList.size() < 5) Add(out, settings, 0, where + ": LevelList has fewer than five entries");
            if (haveAtlas && !sprites.count(s.SkinIcon_1))
                Add(out, settings, 0, where + ": SkinIcon_1 \"" + s.SkinIcon_1 + "\" is not in the game atlas");
        }
    };
    checkList(setting.lis_SceneStyle, "lis_SceneStyle");
    // The boss test list may be empty and is then skipped, whereas an empty lis_SceneStyle is
    // reported as having fewer than two styles.
    if (!setting.lis_SceneStyleTestBoss.empty()) checkList(setting.lis_SceneStyleTestBoss, "lis_SceneStyleTestBoss");
}

void LevelContentChecker::CheckNamedTemplates(const fs::path& resources, std::vector<Problem>& out) {
    if (!TemplateExists(resources, "Entities/Prefabs/map/level_test"))
        Add(out, resources, 0, "no template Entities/Prefabs/map/level_test (the test level)");
    // The name comes from MapNode's own constant, so the check follows when that is changed.
    if (!TemplateExists(resources, std::string("Effect/Prefabs/") + MapNode::kTreasureBox))
        Add(out, resources, 0, std::string("no template Effect/Prefabs/") + MapNode::kTreasureBox);
}

void LevelContentChecker::CheckTemplateStringKeys(const fs::path& tables, const fs::path& resources,
                                                  std::vector<Problem>& out) {
    std::error_code ec;
    // The English table decides the folder for both languages: a Chinese table lying alone in
    // `tables` is not read, and both then come from `resources`.
    const fs::path english = fs::is_regular_file(tables / "StringTemplate.txt", ec) ? tables : resources;
    const std::set<std::string> en = StringKeys(english / "StringTemplate.txt");
    const std::set<std::string> zh = StringKeys(english / "StringTemplate_Chinese.txt");
    // Stepping with an error code ends the walk on a folder error instead of throwing.
    for (auto it = fs::recursive_directory_iterator(resources, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".prefab" || !it->is_regular_file(ec)) continue;
        const nlohmann::json doc = nlohmann::json::parse(ReadText(it->path()), nullptr, false);
        if (doc.is_discarded()) {
            Add(out, it->path(), 0, "the template does not read");
            continue;
        }
        // Being a set, it reports a key once per template and table however many objects use it.
        std::set<std::string> used;
        // An explicit stack replaces recursion, so deep nesting does not use up the call stack.
        // The pointers stay valid because `doc` is not changed during the walk; the visiting order
        // does not matter, as the keys end up sorted.
        std::vector<const nlohmann::json*> stack{&doc};
        while (!stack.empty()) {
            const nlohmann::json* node = stack.back();
            stack.pop_back();
            if (node->is_object()) {
                if (auto name = node->find("name"); name != node->end() && name->is_string()) {
                    const std::string& n = name->get_ref<const std::string&>();
                    // A lone "@" is not a key. The "@" stays in the stored text, so the tables
                    // must list the key with it.
                    if (n.size() > 1 && n[0] == '@') used.insert(n);
                }
                // Scalars are not pushed: a string counts only as the "name" of an object, at any
                // depth.
                for (const auto& [k, v] : node->items())
                    if (v.is_structured()) stack.push_back(&v);
            } else if (node->is_array()) {
                for (const auto& v : *node)
                    if (v.is_structured()) stack.push_back(&v);
            }
        }
        // A key absent from both tables gives two problems, one for each language.
        for (const std::string& key : used) {
            if (!en.count(key)) Add(out, it->path(), 0, "string key " + key + " is not in StringTemplate");
            if (!zh.count(key)) Add(out, it->path(), 0, "string key " + key + " is not in StringTemplate_Chinese");
        }
    }
}

}  // namespace game
