#include "game/screens/SpriteNameChecker.h"

#include <nlohmann/json.hpp>

#include "engine/resources/JsonDocument.h"
#include "game/data/ArchivesType.h"
#include "game/data/BulletTemplate.h"
#include "game/data/SignInTemplate.h"
#include "game/data/StringTemplate.h"
#include "game/screens/WeaponUpType.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kGameAtlas = "UI/Game";

// The file's text, empty when it cannot be read (only regular files are: a FIFO would block).
std::string ReadText(const fs::path& file) {
    std::string error;
    return engine::JsonDocument::ReadRegularFile(file, error).value_or(std::string());
}

std::string ResourcePath(const fs::path& resources, const fs::path& file) {
    fs::path rel = file.lexically_relative(resources);
    rel.replace_extension();
    return rel.generic_string();
}

// The table file, from the table folder, else from the built copy.
fs::path TableFile(const fs::path& tables, const fs::path& resources, const std::string& name) {
    std::error_code ec;
    const fs::path own = tables / (name + ".txt");
    return fs::is_regular_file(own, ec) ? own : resources / (name + ".txt");
}

template <class Table>
std::vector<std::pair<int, typename Table::RowPtr>> Rows(const fs::path& file) {
    std::vector<std::pair<int, typename Table::RowPtr>> rows;
    Table::Validate(ReadText(file), &rows);
    return rows;
}

// Whether `text` reads as "<atlas path>:<sprite name>": a folder path without spaces, one colon.
bool SplitSpritePath(const std::string& text, std::string& atlas, std::string& name) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    if (text.find(':', colon + 1) != std::string::npos) return false;
    atlas = text.substr(0, colon);
    name = text.substr(colon + 1);
    if (atlas.find('/') == std::string::npos || atlas.find(' ') != std::string::npos) return false;
    return true;
}

bool HasImage(const json& object) {
    const auto comps = object.find("components");
    if (comps == object.end() || !comps->is_array()) return false;
    for (const json& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == "Image") return true;
    return false;
}

}  // namespace

std::vector<std::string> SpriteNameChecker::RuleNames() {
    std::vector<std::string> names = {"jinbi",        "bg_icon1",  "bg_icon2",  "btn_PrivacySetting",
                                      "btn_PrivacySetting_cn", "@HeadShot", "@EyeShot", "@armshot",
                                      "@legshot",     "@wingshot", "@Penetrate"};
    for (const ArchivesType type : {ArchivesType::RangeLevel, ArchivesType::ViewLevel, ArchivesType::ProfitLevel}) {
        names.push_back("icon_" + ToString(type));
        names.push_back("icon_ads_" + ToString(type));
    }
    for (const auto& n : EnumNamesOf(WeaponUpType{}))
        names.push_back("level_" + std::string(n.name));
    return names;
}

std::map<std::string, std::set<std::string>> SpriteNameChecker::Atlases(const fs::path& resources,
                                                                        std::vector<Problem>& out) {
    std::map<std::string, std::set<std::string>> atlases;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(resources, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".atlas" || !it->is_regular_file(ec)) continue;
        const json doc = json::parse(ReadText(it->path()), nullptr, false);
        if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
            out.push_back({it->path(), 0, "the atlas does not read"});
            continue;
        }
        std::set<std::string>& names = atlases[ResourcePath(resources, it->path())];
        for (const json& s : doc["sprites"])
            if (s.is_object() && s.contains("name") && s["name"].is_string()) names.insert(s["name"].get<std::string>());
    }
    return atlases;
}

std::vector<SpriteNameChecker::Problem> SpriteNameChecker::Check(const fs::path& tables, const fs::path& resources) {
    std::vector<Problem> out;
    const auto atlases = Atlases(resources, out);
    const auto game = atlases.find(kGameAtlas);
    const std::set<std::string> none;
    const std::set<std::string>& gameNames = game != atlases.end() ? game->second : none;
    if (game == atlases.end()) out.push_back({resources, 0, std::string("no atlas ") + kGameAtlas});
    auto needGame = [&](const fs::path& file, int record, const std::string& name, const std::string& why) {
        if (!gameNames.count(name))
            out.push_back({file, record, "sprite \"" + name + "\" (" + why + ") is not in the atlas " + kGameAtlas});
    };

    for (const std::string& name : RuleNames())
        needGame(resources / "UI" / "Game.atlas", 0, name, "looked up by the game");

    const fs::path bullets = TableFile(tables, resources, BulletTemplate::kTableName);
    for (const auto& [record, row] : Rows<BulletTemplate>(bullets))
        if (row->UnlockType != "signin") needGame(bullets, record, "icon_" + row->BulletPrefab, "ammunition icon");
    const fs::path signIn = TableFile(tables, resources, SignInTemplate::kTableName);
    for (const auto& [record, row] : Rows<SignInTemplate>(signIn))
        if (row->RewardType == "Weapon" || row->RewardType == "Bullet")
            needGame(signIn, record, "icon_" + row->RewardKey, "sign-in reward icon");

    std::map<std::string, std::string> english, chinese;
    for (const auto& [record, row] : Rows<StringTemplate>(TableFile(tables, resources, "StringTemplate")))
        english[row->key] = row->text;
    for (const auto& [record, row] : Rows<StringTemplate>(TableFile(tables, resources, "StringTemplate_Chinese")))
        chinese[row->key] = row->text;

    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(resources, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path ext = it->path().extension();
        if ((ext != ".prefab" && ext != ".scene") || !it->is_regular_file(ec)) continue;
        const json doc = json::parse(ReadText(it->path()), nullptr, false);
        if (doc.is_discarded()) continue;  // the template checks report it
        std::set<std::string> reported;
        auto report = [&](std::string reason) {
            if (reported.insert(reason).second) out.push_back({it->path(), 0, std::move(reason)});
        };
        std::vector<const json*> stack{&doc};
        while (!stack.empty()) {
            const json* node = stack.back();
            stack.pop_back();
            if (node->is_string()) {
                std::string atlas, name;
                if (!SplitSpritePath(node->get_ref<const std::string&>(), atlas, name)) continue;
                const auto found = atlases.find(atlas);
                if (found != atlases.end()) {
                    if (!found->second.count(name))
                        report("sprite \"" + name + "\" is not in the atlas " + atlas);
                } else if (atlas.rfind("UI/", 0) == 0) {
                    report("sprite \"" + name + "\" names the atlas " + atlas + ", which does not exist");
                }
            } else if (node->is_object()) {
                if (auto n = node->find("name"); n != node->end() && n->is_string()) {
                    const std::string& key = n->get_ref<const std::string&>();
                    if (key.size() > 1 && key[0] == '@' && HasImage(*node)) {
                        for (const auto* strings : {&english, &chinese})
                            if (auto row = strings->find(key); row != strings->end() && !gameNames.count(row->second))
                                report("sprite \"" + row->second + "\" (the text of " + key +
                                       ") is not in the atlas " + kGameAtlas);
                    }
                }
                for (const auto& [k, v] : node->items())
                    if (v.is_structured() || v.is_string()) stack.push_back(&v);
            } else if (node->is_array()) {
                for (const auto& v : *node)
                    if (v.is_structured() || v.is_string()) stack.push_back(&v);
            }
        }
    }
    return out;
}

}  // namespace game
