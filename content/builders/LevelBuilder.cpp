// The level templates: one under "Entities/Prefabs/Map_1/" for every row of the level table (named by
// its LevelPrefab) and the editor's "level_test" under "Entities/Prefabs/map/", each made from its
// compact description in content/levels/levels.json: the style's scenery under "env", the level
// controller with its values, the enemies on their walks, the small humans, the props and protected
// targets, the point the giants attack in the intro, and a camera path for the rows that ride one.
//
// Giants are the giant templates of their attack type ("giant_attack_<n>", or the description's
// "template") with a walk path and cart; small humans, breakable buildings, solid props and
// helicopters come from the city content. Flyers, apes and sirens are placed as named anchors that
// LevelBeasts dresses with their template, marked points, paths and towers.
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/CityContent.h"
#include "content/builders/LevelBeasts.h"
#include "content/builders/LevelScenery.h"
#include "content/builders/PlayerRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SplitText.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/PropAircraft.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropShatterMain.h"
#include "game/level/LevelCast.h"
#include "game/level/MapController.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// The template each kind is dressed with when a description names none ("" until the kind has one).
const std::map<std::string, std::string> kDefaultTemplates = {
    {"flyer", ""},
    {"ape", ""},
    {"siren", ""},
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

// A giant that walks to marked points and attacks the spot ahead of each (move type 3) takes its points
// from its own path of marks, and without one it has nowhere to go: it would stand where it was placed
// for ever, neither attacking nor dying unless shot, and the level could never end. Its marks are the
// description's "marks" ([x, z] in the level's space), else two points beside its walk's end. The
// giant reads a mark as the marks object's position plus the point, so that object stands at the
// world origin, unturned and unscaled; the spot it attacks lies 6 m nearer the player.
void PlaceMarks(engine::World& w, GameObject& giant, GameObject& level, const json& e, const glm::vec3& to) {
    std::vector<glm::vec3> marks;
    for (const json& m : e.value("marks", json::array())) marks.push_back(Ground(m));
    if (marks.empty()) marks = {to + glm::vec3(-6, 0, 2), to + glm::vec3(6, 0, -2)};
    GameObject* go = Child(w, giant, "marks");
    go->transform()->SetPosition(glm::vec3(0.0f));
    go->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 scale = go->transform()->lossyScale();
    go->transform()->SetLocalScale(go->transform()->localScale() / glm::max(glm::abs(scale), glm::vec3(1e-4f)));
    std::vector<engine::CameraPath::Waypoint> wps;
    for (const glm::vec3& m : marks) {
        engine::CameraPath::Waypoint wp;
        wp.position = level.transform()->TransformPoint(m);
        wp.tangent = level.transform()->TransformDirection(glm::vec3(0, 0, -6));
        wps.push_back(wp);
    }
    go->AddComponent<engine::CameraPath>()->SetWaypoints(std::move(wps));
}

// A giant of the description's template (else of its attack type) walking from `at` to `to` on a path
// cart; null, with the error recorded, when the template is missing.
// A giant described with "carry" bears a breakable crate on its back, fixed to its upper spine: a shot
// into it breaks it, and the giant's death breaks it too (its authoring step lists the props it carries).
void Carry(content::BuildContext& ctx, GameObject& giant) {
    engine::Transform* spine = giant.transform()->FindDeep("Bip001 Spine1");
    if (!spine) {
        ctx.Error("levels: " + giant.name() + " has no upper spine to carry a crate on");
        return;
    }
    const glm::vec3 back = -giant.transform()->forward();
    const glm::vec3 at = spine->position() + back * 1.9f - glm::vec3(0, 1.3f, 0);
    GameObject* crate = content::city::PlaceBuilding(ctx, spine, content::city::kCarriedCrate, at, 0.0f);
    if (!crate) return;
    crate->transform()->SetRotation(giant.transform()->rotation());
    if (engine::Transform* standIn = spine->Find(std::string(content::city::kCarriedCrate) + "_shatter")) {
        standIn->SetPosition(at);
        standIn->SetRotation(giant.transform()->rotation());
    }
}

GameObject* PlaceGiant(content::BuildContext& ctx, GameObject& parent, const std::string& id, const json& e,
                       const glm::vec3& at, const glm::vec3& to) {
    const int attack = e.value("attack", 0);
    std::string name = e.value("template", std::string());
    if (name.empty()) name = "giant_attack_" + std::to_string(attack);
    auto tmpl = ctx.world().resources().Load<engine::Template>(kCharacterFolder + name);
    if (!tmpl) {
        ctx.Error("levels: no giant template " + std::string(kCharacterFolder) + name);
        return nullptr;
    }
    engine::World& w = ctx.world();
    GameObject* go = w.Instantiate(*tmpl, parent.transform());
    go->SetName(id);
    go->transform()->SetPosition(parent.transform()->TransformPoint(at));
    go->transform()->SetLocalEulerAngles({0, YawTowards(at, to), 0});
    go->transform()->SetLocalScale(glm::vec3(e.value("scale", 1.0f)));
    auto* giant = go->GetComponent<game::CharacterGiants>();
    if (!giant) return go;
    if (e.contains("hp")) giant->f_Hp = e.at("hp").get<int>();
    // A gold giant's limbs come off as flying gold instead of loose pieces.
    if (e.value("gold", false))
        for (game::PropGiantsBody* part : go->GetComponentsInChildren<game::PropGiantsBody>(true))
            if (part->en_BodyPart != game::BodyPart::Body && part->en_BodyPart != game::BodyPart::Head &&
                part->en_BodyPart != game::BodyPart::Eye)
                part->b_PopupGold = true;
    giant->en_GiantsMoveType = static_cast<game::GiantsMoveType>(e.value("move", 0));
    const glm::vec3 from = parent.transform()->TransformPoint(at);
    const glm::vec3 dest = parent.transform()->TransformPoint(to);
    GameObject* pathGo = content::city::MakePath(ctx, go->transform(), "path", {from, (from + dest) * 0.5f, dest});
    GameObject* cartGo = Child(w, *go, "cart");
    cartGo->transform()->SetPosition(from);
    auto* cart = cartGo->AddComponent<engine::PathCart>();
    cart->SetPath(pathGo->GetComponent<engine::CameraPath>());
    cart->SetSpeed(3.0f * e.value("speed", 1.0f));
    cart->SetUpdateMethod(engine::PathCart::UpdateMethod::FixedUpdate);
    if (giant->en_GiantsMoveType == game::GiantsMoveType::直接移动到一个坐标攻击标记坐标)
        PlaceMarks(w, *go, parent, e, to);
    if (e.value("carry", false)) Carry(ctx, *go);
    return go;
}

// A description may build on another ("base": its key) with changes: a field replaces the base's, a
// field named with a trailing "+" appends to the base's list ("enemies+"), and "enemyAll" is merged
// into every enemy (after the lists are complete). Bases may build on bases, to a depth of 8.
std::optional<json> Resolve(const json& levels, const std::string& key, std::string& error, int depth = 0) {
    if (!levels.contains(key)) {
        error = "no description " + key;
        return std::nullopt;
    }
    const json& entry = levels.at(key);
    if (!entry.is_object()) {
        error = key + " is not an object";
        return std::nullopt;
    }
    if (!entry.contains("base")) return entry;
    if (depth >= 8 || !entry.at("base").is_string()) {
        error = key + ": its base is not a level key, or bases nest too deep";
        return std::nullopt;
    }
    std::optional<json> out = Resolve(levels, entry.at("base").get<std::string>(), error, depth + 1);
    if (!out) return std::nullopt;
    for (const auto& [field, value] : entry.items())
        if (field != "base" && field != "enemyAll" && !field.ends_with("+")) (*out)[field] = value;
    for (const auto& [field, value] : entry.items()) {
        if (!field.ends_with("+")) continue;
        json& list = (*out)[field.substr(0, field.size() - 1)];
        if (!list.is_array()) list = json::array();
        if (!value.is_array()) {
            error = key + ": " + field + " is not a list";
            return std::nullopt;
        }
        for (const json& item : value) list.push_back(item);
    }
    if (entry.contains("enemyAll"))
        for (json& e : (*out)["enemies"]) e.update(entry.at("enemyAll"));
    return out;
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
        if (kind == "giant") {
            PlaceGiant(ctx, *enemies, id, e, at, to);
            continue;
        }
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
        // The bonus giants are copies of `model`, made under its parent at local (0, 0, z) and turned
        // by a small yaw: the spawn point is turned to face the player, so local +z walks towards it.
        GameObject* spawn = Child(w, *root, "spawn");
        spawn->transform()->SetLocalEulerAngles({0, 180, 0});
        const json& m = d.value("model", json::object());
        if (GameObject* model = PlaceGiant(ctx, *spawn, "model", m, Ground(m.value("at", json::array({0, 0}))),
                                           Ground(m.value("to", json::array({0, 40}))))) {
            if (auto* giant = model->GetComponent<game::CharacterGiants>()) {
                giant->b_Award = true;
                level->model = giant;
            }
            model->SetActive(false);
        }
    }

    GameObject* humans = Child(w, *root, "humans");
    index = 0;
    for (const json& h : d.value("humans", json::array())) {
        const glm::vec3 at = Ground(h.at("at"));
        // A human that does not run still stands on a short path (it trips or steps back on it).
        std::vector<glm::vec3> walk{at, h.contains("run") ? Ground(h.at("run")) : at + glm::vec3(1.5f, 0, -1.5f)};
        const auto action = static_cast<game::SmallHumanController::SmallHumanAction>(h.value("action", 0));
        content::city::PlaceHuman(ctx, humans->transform(), action, walk, index++);
    }

    GameObject* props = Child(w, *root, "props");
    int targets = 0;
    index = 0;
    for (const json& p : d.value("props", json::array())) {
        const std::string kind = p.value("kind", std::string("car"));
        const glm::vec3 at = Ground(p.at("at"));
        const float yaw = static_cast<float>(index * 37 % 360);
        const bool protect = p.value("protect", false);
        const std::string id = kind + "_" + std::to_string(index++);
        if (kind == "breakable") {
            const auto& names = content::city::BuildingNames();
            const std::string name = p.value("building", names[static_cast<std::size_t>(index) % names.size()]);
            GameObject* building = content::city::PlaceBuilding(ctx, props->transform(), name, at, yaw);
            if (protect && building)
                if (auto* main = building->GetComponentInChildren<game::PropShatterMain>(true))
                    level->lis_LosePropShatterMain.emplace_back(main);
        } else if (kind == "aircraft") {
            const glm::vec3 c = at + glm::vec3(0, 18, 0);
            GameObject* heli = content::city::PlaceHelicopter(
                ctx, props->transform(), {c + glm::vec3(-12, 0, 0), c + glm::vec3(0, 2, 10), c + glm::vec3(12, 0, 0),
                                          c + glm::vec3(0, -1, -10)});
            if (protect && heli)
                if (auto* aircraft = heli->GetComponentInChildren<game::PropAircraft>(true))
                    level->lis_LosePropAircraft.emplace_back(aircraft);
        } else if (kind == "car" || kind == "kiosk" || kind == "lamp") {
            content::city::PlaceStatic(ctx, props->transform(), kind, at, yaw);
        } else {
            content::LevelScenery::Place(w, *props, kind, at, yaw, glm::vec3(1), id);
        }
        if (protect) ++targets;
    }
    level->i_TargetCount = targets;

    // Rows that ride a vehicle (camera type 2) follow a path down the street. The cart carries the
    // whole player rig, whose eye sits PlayerRig::kEyeHeight above it, so the path runs that far below
    // a car-top eye. The view keeps facing the path object: it stands ahead, high enough that with the
    // aim's rest pitch the view meets the giants' heads.
    if (cameraType == 2) {
        constexpr float kCarEye = 3.2f;
        const float y = kCarEye - content::PlayerRig::kEyeHeight;
        const glm::vec3 ahead(0, 32, 110);
        std::vector<glm::vec3> street{{0, y, -10}, {0, y, 5}, {3, y, 20}, {0, y, 32}};
        for (glm::vec3& p : street) p -= ahead;  // waypoints are in the path object's space
        engine::CameraPath* path = Path(w, *root, "camera_path", street);
        path->transform()->SetLocalPosition(ahead);
        level->sCameraPath = path;
    }

    content::LevelBeasts::Place(ctx, *root, d);
    // The walking kinds' authoring step sets their kind's health; the level's own (its "hp", else the
    // template's) is put back after it.
    std::vector<std::pair<game::CharacterController*, int>> health;
    for (game::CharacterController* c : root->GetComponentsInChildren<game::CharacterController>(true))
        health.emplace_back(c, c->f_Hp);
    ctx.WriteTemplate(resourcePath, *root, [&health] {
        for (const auto& [character, hp] : health) {
            character->f_Hp = hp;
            character->f_MaxHp = hp;
        }
    });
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
            std::string error;
            const std::optional<json> description = Resolve(levels, row.key, error);
            if (!description) {
                ctx.Error("levels: " + error);
                continue;
            }
            BuildLevel(ctx, row.prefab, *description, row.cameraType, "Entities/Prefabs/Map_1/" + row.prefab);
        } catch (const json::exception& e) {
            ctx.Error("levels: " + row.key + ": " + e.what());
        }
    }
}
