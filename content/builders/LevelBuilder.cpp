// The level templates: one under "Entities/Prefabs/Map_1/" for every row of the level table (named by
// its LevelPrefab) and the editor's "level_test" under "Entities/Prefabs/map/", each made from its
// compact description in content/levels/levels.json: the style's scenery under "env", the level
// controller with its values, the enemies on their walks, the small humans, the props and protected
// targets, the point the giants attack in the intro, and a camera path for the rows that ride one.
//
// Enemies, small humans and breakable props are placed as named anchors with their walk paths; an
// anchor carries the kind's template once that template exists (the description's "template", else
// the kind's default below), so giving a kind or a level its template is a one-line change.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/LevelScenery.h"
#include "engine/core/GameObject.h"
#include "engine/core/SplitText.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/CameraPath.h"
#include "game/level/LevelCast.h"
#include "game/level/MapController.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// The template each kind is dressed with when a description names none ("" until the kind has one).
const std::map<std::string, std::string> kDefaultTemplates = {
    {"giant", ""}, {"flyer", ""}, {"ape", ""}, {"siren", ""}, {"human", ""}, {"breakable", ""}, {"aircraft", ""},
};
constexpr const char* kCharacterFolder = "Entities/Prefabs/Character/";

struct LevelRow {
    std::string key;
    int cameraType = 0;
    std::string prefab;
    int sceneType = 0;
};

// The level table's rows as the builder needs them (key, CameraType, LevelPrefab, SceneType).
std::vector<LevelRow> ReadRows(content::BuildContext& ctx) {
    std::ifstream in(ctx.contentDir() / "tables" / "MapTemplate.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<LevelRow> rows;
    if (text.empty()) {
        ctx.Error("levels: cannot read tables/MapTemplate.txt");
        return rows;
    }
    for (std::string_view record : engine::SplitText(text, "%-%")) {
        const auto f = engine::SplitText(record, "%^%");
        if (f.size() < 7) continue;
        LevelRow row;
        row.key = std::string(f[0]);
        while (!row.key.empty() && (row.key.front() == '\n' || row.key.front() == '\r')) row.key.erase(0, 1);
        row.cameraType = std::atoi(std::string(f[1]).c_str());
        row.prefab = std::string(f[5]);
        row.sceneType = std::atoi(std::string(f[6]).c_str());
        rows.push_back(std::move(row));
    }
    return rows;
}

glm::vec3 Ground(const json& xz) { return {xz.at(0).get<float>(), 0.0f, xz.at(1).get<float>()}; }

float YawTowards(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    return glm::degrees(std::atan2(d.x, d.z));
}

GameObject* Child(engine::World& w, GameObject& parent, const std::string& name, const glm::vec3& at = {}) {
    GameObject* go = w.CreateGameObject(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
}

engine::CameraPath* Path(engine::World& w, GameObject& parent, const std::string& name,
                         const std::vector<glm::vec3>& points) {
    GameObject* go = Child(w, parent, name);
    auto* path = go->AddComponent<engine::CameraPath>();
    std::vector<engine::CameraPath::Waypoint> wps;
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::CameraPath::Waypoint wp;
        wp.position = points[i];
        const glm::vec3 next = points[std::min(i + 1, points.size() - 1)];
        const glm::vec3 prev = points[i == 0 ? 0 : i - 1];
        wp.tangent = (next - prev) * 0.25f;
        wps.push_back(wp);
    }
    path->SetWaypoints(std::move(wps));
    return path;
}

// Puts the named template (if it exists in the built resources) on the anchor.
bool Dress(content::BuildContext& ctx, GameObject& anchor, const std::string& kind, const json& entry) {
    std::string name = entry.value("template", std::string());
    if (name.empty())
        if (auto it = kDefaultTemplates.find(kind); it != kDefaultTemplates.end()) name = it->second;
    if (name.empty()) return false;
    auto tmpl = ctx.world().resources().Load<engine::Template>(kCharacterFolder + name);
    if (!tmpl) {
        ctx.Error("levels: no template " + std::string(kCharacterFolder) + name + " for " + anchor.name());
        return false;
    }
    ctx.world().Instantiate(*tmpl, anchor.transform());
    return true;
}

game::ProtectionTarget ParseProtection(const std::string& s) {
    if (s == "Build") return game::ProtectionTarget::Build;
    if (s == "People") return game::ProtectionTarget::People;
    return game::ProtectionTarget::Aircraft;
}

void BuildLevel(content::BuildContext& ctx, const std::string& name, const json& d, int cameraType,
                const std::string& resourcePath) {
    engine::World& w = ctx.world();
    GameObject* root = w.CreateGameObject(name);
    auto* level = root->AddComponent<game::MapController>();
    level->MaxHp = d.value("maxHp", 1);
    level->protectionTarget = ParseProtection(d.value("protection", std::string("People")));

    GameObject* env = Child(w, *root, game::MapController::kEnvName);
    content::LevelScenery::DressStyle(w, *env, d.value("style", std::string("city")), d.value("seed", 0));

    GameObject* target = Child(w, *root, "tran_temporary", Ground(d.at("target")));
    level->tran_temporary = target->transform();

    GameObject* enemies = Child(w, *root, "enemies");
    int index = 0;
    for (const json& e : d.value("enemies", json::array())) {
        const std::string kind = e.value("kind", std::string("giant"));
        const glm::vec3 at = Ground(e.at("at"));
        const glm::vec3 to = Ground(e.at("to"));
        const std::string id = kind + "_" + std::to_string(index++);
        GameObject* anchor = Child(w, *enemies, id, at);
        anchor->transform()->SetLocalEulerAngles({0, YawTowards(at, to), 0});
        anchor->transform()->SetLocalScale(glm::vec3(e.value("scale", 1.0f)));
        Path(w, *enemies, id + "_path", {at, (at + to) * 0.5f, to});
        Dress(ctx, *anchor, kind, e);
    }

    if (d.contains("award")) {
        const json& a = d.at("award");
        level->b_award = true;
        level->RandomPos_Z = {a.at("posZ").at(0).get<float>(), a.at("posZ").at(1).get<float>()};
        level->RandomRot_Y = {a.at("rotY").at(0).get<float>(), a.at("rotY").at(1).get<float>()};
        level->intervalTime = a.value("interval", 3.5f);
        level->AwardGameTime = a.value("time", 60.0f);
        GameObject* spawn = Child(w, *root, "spawn");
        GameObject* model = Child(w, *spawn, "model");
        const json& m = d.value("model", json::object());
        model->transform()->SetLocalScale(glm::vec3(m.value("scale", 1.0f)));
        if (Dress(ctx, *model, "giant", m)) level->model = game::LevelCast::EnemyIn(*model);
        model->SetActive(false);
    }

    GameObject* humans = Child(w, *root, "humans");
    index = 0;
    for (const json& h : d.value("humans", json::array())) {
        const glm::vec3 at = Ground(h.at("at"));
        const std::string id = "human_" + std::to_string(index++);
        GameObject* anchor = Child(w, *humans, id, at);
        if (h.contains("run")) {
            const glm::vec3 run = Ground(h.at("run"));
            anchor->transform()->SetLocalEulerAngles({0, YawTowards(at, run), 0});
            Path(w, *humans, id + "_path", {at, run});
        }
        Dress(ctx, *anchor, "human", h);
    }

    GameObject* props = Child(w, *root, "props");
    int targets = 0;
    index = 0;
    for (const json& p : d.value("props", json::array())) {
        const std::string kind = p.value("kind", std::string("car"));
        const glm::vec3 at = Ground(p.at("at"));
        const std::string id = kind + "_" + std::to_string(index++);
        if (p.value("protect", false)) ++targets;
        if (kind == "breakable") {
            const json& s = p.value("size", json::array({8, 10, 8}));
            GameObject* anchor = Child(w, *props, id, at);
            if (!Dress(ctx, *anchor, kind, p))
                content::LevelScenery::Place(w, *anchor, "block", {}, 0,
                                             {s.at(0).get<float>(), s.at(1).get<float>(), s.at(2).get<float>()},
                                             "model");
        } else if (kind == "aircraft") {
            GameObject* anchor = Child(w, *props, id, at + glm::vec3(0, 18, 0));
            Dress(ctx, *anchor, kind, p);
        } else {
            content::LevelScenery::Place(w, *props, kind, at, static_cast<float>(index * 37 % 360), glm::vec3(1), id);
        }
    }
    level->i_TargetCount = targets;

    // Rows that ride a vehicle (camera type 2) follow a path down the street.
    if (cameraType == 2)
        level->sCameraPath = Path(w, *root, "camera_path", {{0, 3, -10}, {0, 3, 20}, {4, 3, 45}, {0, 3, 70}});

    ctx.WriteTemplate(resourcePath, *root);
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(MapLevels) {
    content::LevelScenery::WriteMeshes(ctx);
    std::ifstream in(ctx.contentDir() / "levels" / "levels.json", std::ios::binary);
    const json doc = json::parse(in, nullptr, false);
    if (!in || !doc.is_object() || !doc.contains("levels")) {
        ctx.Error("levels: cannot read levels/levels.json");
        return;
    }
    const json& levels = doc.at("levels");
    for (const LevelRow& row : ReadRows(ctx)) {
        if (!levels.contains(row.key)) {
            ctx.Error("levels: no description for the level row " + row.key);
            continue;
        }
        try {
            BuildLevel(ctx, row.prefab, levels.at(row.key), row.cameraType, "Entities/Prefabs/Map_1/" + row.prefab);
        } catch (const json::exception& e) {
            ctx.Error("levels: " + row.key + ": " + e.what());
        }
    }
    if (levels.contains("level_test"))
        BuildLevel(ctx, "level_test", levels.at("level_test"), 0, "Entities/Prefabs/map/level_test");
}
