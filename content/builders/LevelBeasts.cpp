#include "content/builders/LevelBeasts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/EnemyBuild.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/CharacterKingKong.h"
#include "game/enemies/CharacterSiren.h"
#include "game/enemies/SmallHumanController.h"
#include "game/level/SignPointAction.h"

namespace content {

namespace {

using engine::GameObject;
using nlohmann::json;
using PT = game::SignPointAction::SignPointType;
using AA = game::SignPointAction::AnimatorAction;
namespace eb = enemy_build;

constexpr const char* kCharacterFolder = "Entities/Prefabs/Character/";
// A point's f_MoveSpeed per unit of the description's speed: the walk covers five units per unit of
// move speed each second, so 0.6 walks at the giants' 3 m/s and 1.2 runs at twice that.
constexpr float kWalk = 0.6f;
constexpr float kRun = 1.2f;
// The layer of solid props (shots and ground rays stop on it).
constexpr int kSolidLayer = 16;
constexpr float kFlyHeight = 28.0f;

glm::vec3 Ground(const json& xz) { return {xz.at(0).get<float>(), 0.0f, xz.at(1).get<float>()}; }

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : glm::vec3(0, 0, -1);
}

const char* TemplateOf(const std::string& kind) {
    if (kind == "ape") return "kingkong";
    if (kind == "siren") return "siren";
    if (kind == "flyer") return "flyer";
    return nullptr;
}

// The living targets of attack points: the small humans the level builder placed under "humans".
std::vector<engine::Component*> LevelHumans(GameObject& level) {
    std::vector<engine::Component*> humans;
    if (engine::Transform* holder = level.transform()->Find("humans"))
        for (auto* h : holder->gameObject()->GetComponentsInChildren<game::SmallHumanController>(true))
            humans.push_back(h);
    return humans;
}

glm::vec3 HumansCentre(const std::vector<engine::Component*>& humans, const glm::vec3& fallback) {
    if (humans.empty()) return fallback;
    glm::vec3 sum(0.0f);
    for (auto* h : humans)
        sum += h->transform()->position();
    return sum / static_cast<float>(humans.size());
}

// Replaces the template's marked points with the level's: each is (position, type, action, speed).
struct PointPlan {
    glm::vec3 at;
    PT type;
    AA action = AA::None;
    float speed = kWalk;
    // Where it faces (or lunges to, or the jump's heading); none: 3 units along its local x.
    bool hasLook = false;
    glm::vec3 look{0.0f};
    bool skip = false;
    bool humans = false;
    float idle = 1.0f;
};

void LayPoints(engine::World& world, game::SignPointWalker& walker, const std::vector<PointPlan>& plan,
               const std::vector<engine::Component*>& humans) {
    engine::Transform* holder = walker.transform()->FindDeep(game::SignPointWalker::kSignPointName);
    if (!holder) {
        holder = eb::Child(world, walker.transform(), game::SignPointWalker::kSignPointName)->transform();
    }
    while (holder->childCount() > 0)
        world.DestroyImmediate(holder->GetChild(holder->childCount() - 1)->gameObject());
    // The points stay where the level puts them, whatever the anchor's turn.
    holder->SetPosition(glm::vec3(0.0f));
    holder->SetRotation(glm::quat(1, 0, 0, 0));
    for (const PointPlan& p : plan) {
        GameObject* go = eb::Child(world, holder, "point");
        go->transform()->SetPosition(p.at);
        auto* point = go->AddComponent<game::SignPointAction>();
        point->en_SignPointType = p.type;
        point->en_AnimatorAction = p.action;
        point->f_MoveSpeed = p.speed;
        point->f_IdleTime = p.idle;
        point->b_Skip = p.skip;
        if (p.humans)
            for (auto* h : humans)
                point->lis_SmallHumanController.emplace_back(h);
        if (p.hasLook) {
            GameObject* dir = eb::Child(world, go->transform(), game::SignPointAction::kDirectionName);
            dir->transform()->SetPosition(p.look);
        }
    }
}

// A sandstone pillar with a flat top the ape lands on; its top point is the child "top".
GameObject* PlaceTower(engine::World& world, GameObject& parent, const std::string& name, const glm::vec3& at) {
    GameObject* tower = eb::Child(world, parent.transform(), name);
    tower->transform()->SetPosition(at);
    tower->SetLayer(kSolidLayer);
    kit::AttachMesh(*tower, LevelBeasts::kTowerMesh, {std::string(kit::materials::kVertexLit)});
    auto* box = tower->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, LevelBeasts::kTowerHeight * 0.5f, 0});
    box->SetSize({8, LevelBeasts::kTowerHeight, 8});
    eb::Child(world, tower->transform(), "top", {0, LevelBeasts::kTowerHeight, 0});
    return tower;
}

// The ape's loop: it roars at its start, walks and runs in, jumps onto a tower beside its way and roars
// there, jumps down, lunges at the people, attacks them while any lives, rages and walks back.
void PlaceApe(engine::World& world, GameObject& enemies, game::CharacterKingKong& ape,
              const std::string& id, const glm::vec3& at, const glm::vec3& to, float speed,
              const std::vector<engine::Component*>& humans) {
    const glm::vec3 u = Flat(to - at);
    const float length = glm::length(glm::vec3(to.x - at.x, 0, to.z - at.z));
    // The tower stands on the side away from the street's middle.
    const float side = at.x < 0 ? -1.0f : 1.0f;
    glm::vec3 s(u.z, 0, -u.x);
    if (s.x * side < 0) s = -s;
    const glm::vec3 towerAt = at + u * (0.58f * length) + s * 10.0f;
    GameObject* tower = PlaceTower(world, enemies, id + "_tower", towerAt);
    const glm::vec3 top = tower->transform()->Find("top")->position();

    const glm::vec3 walkIn = at + u * (0.3f * length) + s * 5.0f;
    const glm::vec3 runIn = at + u * (0.45f * length);
    const glm::vec3 down = at + u * (0.8f * length) - s * 2.0f;
    const glm::vec3 lunge = down + Flat(HumansCentre(humans, to) - down) * 8.0f;
    const glm::vec3 back = at + u * (0.4f * length) - s * 6.0f;
    std::vector<PointPlan> plan;
    plan.push_back({at, PT::Walk, AA::Roar, kWalk * speed});
    plan.push_back({walkIn, PT::Walk, AA::None, kWalk * speed});
    plan.push_back({runIn, PT::Run, AA::None, kRun * speed});
    PointPlan jumpUp{top, PT::JumpTower, AA::None, kRun * speed};
    jumpUp.hasLook = true;
    jumpUp.look = top + Flat(top - runIn) * 3.0f;
    plan.push_back(jumpUp);
    plan.push_back({top, PT::Walk, AA::Roar, kWalk * speed});
    PointPlan jumpDown{down, PT::JumpToPoint, AA::None, kRun * speed};
    jumpDown.hasLook = true;
    jumpDown.look = down + Flat(down - top) * 3.0f;
    plan.push_back(jumpDown);
    PointPlan sudden{down, PT::SuddenAttack, AA::None, kRun * speed};
    sudden.hasLook = true;
    sudden.look = lunge;
    // Getting up again, it goes for the people rather than lunging once more.
    sudden.skip = true;
    plan.push_back(sudden);
    PointPlan attack{to, PT::Attack, AA::Angry, kWalk * speed};
    attack.humans = true;
    attack.hasLook = true;
    attack.look = HumansCentre(humans, to);
    plan.push_back(attack);
    plan.push_back({back, PT::Walk, AA::Angry, kWalk * speed});
    LayPoints(world, ape, plan, humans);
}

// The siren rises from the sea at its start, swims in, pauses, comes to the quay's edge to strike at
// the people once and swims back out. It keeps to the water: its attack reach ends at the sea's edge.
void PlaceSiren(engine::World& world, game::CharacterSiren& siren, const glm::vec3& at, const glm::vec3& to,
                float speed, const std::vector<engine::Component*>& humans) {
    const glm::vec3 u = Flat(to - at);
    const glm::vec3 s(u.z, 0, -u.x);
    const glm::vec3 mid = (at + to) * 0.5f + s * 10.0f;
    const glm::vec3 centre = HumansCentre(humans, to);
    const glm::vec3 edge(centre.x, 0, LevelBeasts::kSeaEdge + 8.0f);
    siren.f_AttackRadius = std::max(8.0f, glm::length(centre - edge));
    std::vector<PointPlan> plan;
    plan.push_back({at, PT::Walk, AA::None, kWalk * speed});
    plan.push_back({mid, PT::Walk, AA::None, kWalk * speed});
    PointPlan idle{to - s * 6.0f, PT::RandomIdle, AA::None, kWalk * speed};
    idle.idle = 3.0f;
    plan.push_back(idle);
    plan.push_back({to, PT::Walk, AA::None, kWalk * speed});
    PointPlan attack{edge, PT::Attack, AA::None, kWalk * speed};
    attack.humans = true;
    plan.push_back(attack);
    plan.push_back({glm::mix(to, at, 0.4f) - s * 8.0f, PT::Walk, AA::None, kWalk * speed});
    LayPoints(world, siren, plan, humans);
}

void SetWaypoints(engine::CameraPath& path, const std::vector<glm::vec3>& points) {
    std::vector<engine::CameraPath::Waypoint> wps;
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::CameraPath::Waypoint wp;
        wp.position = points[i];
        const glm::vec3 next = points[std::min(i + 1, points.size() - 1)];
        const glm::vec3 prev = points[i == 0 ? 0 : i - 1];
        wp.tangent = (next - prev) * 0.25f;
        wps.push_back(wp);
    }
    path.SetWaypoints(std::move(wps));
}

// The flyer takes off where it stands, flies its nodes over the street between `at` and `to` (hovering
// and firing at each), and, once a wing is lost, walks and fires from land points near the people.
void PlaceFlyer(game::CharacterFly& fly, const glm::vec3& at, const glm::vec3& to, float speed,
                const std::vector<engine::Component*>& humans) {
    const glm::vec3 u = Flat(to - at);
    const glm::vec3 s(u.z, 0, -u.x);
    const glm::vec3 up(0, kFlyHeight, 0);
    // The paths hold world points: their objects are put at the level's origin, unturned.
    auto world = [](engine::Transform* t) {
        t->SetPosition(glm::vec3(0.0f));
        t->SetRotation(glm::quat(1, 0, 0, 0));
    };
    if (fly.tran_flyTarget) fly.tran_flyTarget->SetPosition(at + up);
    if (engine::CameraPath* node = fly.node_path.Get()) {
        world(node->transform());
        SetWaypoints(*node, {at + up, glm::mix(at, to, 0.35f) + s * 14.0f + up + glm::vec3(0, 2, 0),
                             glm::mix(at, to, 0.7f) - s * 12.0f + up, to + up + glm::vec3(0, -4, 0)});
        // After the last node's laser it makes for node 0 again: the loop brings its cart round to it
        // (on an open path the cart would wait at the end for ever, and so would the level).
        node->SetLooped(true);
    }
    if (engine::CameraPath* land = fly.land_path.Get()) {
        world(land->transform());
        const glm::vec3 near = HumansCentre(humans, to);
        const glm::vec3 away = Flat(at - near);
        SetWaypoints(*land, {glm::mix(at, to, 0.5f), near + away * 14.0f + s * 8.0f, near + away * 16.0f - s * 8.0f});
    }
    if (fly.node_Dolly) fly.node_Dolly->SetSpeed(6.0f * speed);
    if (fly.land_Dolly) fly.land_Dolly->SetSpeed(2.0f * speed);
}

}  // namespace

void LevelBeasts::WriteMeshes(BuildContext& ctx) {
    namespace kp = kit::palette;
    kit::MeshBuilder b;
    // Three stacked, slightly turned slabs narrowing upwards, and a flat cap.
    const float h = kTowerHeight;
    const glm::vec3 slabs[] = {{11, h * 0.4f, 10}, {9, h * 0.35f, 8.5f}, {8, h * 0.25f, 8}};
    float y = 0;
    int i = 0;
    for (const glm::vec3& size : slabs) {
        b.SetColour(i % 2 ? kp::desert::kCanyonWall : kp::desert::kRock);
        b.PushTRS({0, y + size.y * 0.5f, 0}, {0, 12.0f * static_cast<float>(i) - 8.0f, 0});
        b.Box(size);
        b.Pop();
        y += size.y;
        ++i;
    }
    b.SetColour(kp::desert::kDuneShade);
    b.PushTranslate({0, h - 0.2f, 0});
    b.Box({8.6f, 0.4f, 8.6f});
    b.Pop();
    ctx.WriteMesh(kTowerMesh, *b.Build("ape_tower"));
}

void LevelBeasts::Place(BuildContext& ctx, GameObject& level, const json& d) {
    engine::World& world = ctx.world();
    engine::Transform* enemies = level.transform()->Find("enemies");
    if (!enemies) return;
    const std::vector<engine::Component*> humans = LevelHumans(level);
    int index = 0;
    for (const json& e : d.value("enemies", json::array())) {
        const std::string kind = e.value("kind", std::string("giant"));
        const std::string id = kind + "_" + std::to_string(index++);
        const char* name = TemplateOf(kind);
        if (!name) continue;
        engine::Transform* anchor = enemies->Find(id);
        if (!anchor) {
            ctx.Error("levels: no anchor " + id + " for the " + kind);
            continue;
        }
        // The anchor's straight walk path is the ape's, siren's and flyer's own routes now.
        if (engine::Transform* walk = enemies->Find(id + "_path")) world.DestroyImmediate(walk->gameObject());
        // An anchor the description already dressed with a template of its own keeps it.
        GameObject* beast = anchor->childCount() > 0 ? anchor->GetChild(0)->gameObject() : nullptr;
        if (!beast) {
            auto tmpl = world.resources().Load<engine::Template>(std::string(kCharacterFolder) + name);
            if (!tmpl) {
                ctx.Error("levels: no template " + std::string(kCharacterFolder) + name + " for " + id);
                continue;
            }
            beast = world.Instantiate(*tmpl, anchor);
        }
        const glm::vec3 at = Ground(e.at("at"));
        const glm::vec3 to = Ground(e.at("to"));
        const float speed = e.value("speed", 1.0f);
        if (e.contains("hp"))
            if (auto* character = beast->GetComponent<game::CharacterController>()) character->f_Hp = e.at("hp").get<int>();
        if (auto* ape = beast->GetComponent<game::CharacterKingKong>())
            PlaceApe(world, *enemies->gameObject(), *ape, id, at, to, speed, humans);
        else if (auto* siren = beast->GetComponent<game::CharacterSiren>())
            PlaceSiren(world, *siren, at, to, speed, humans);
        else if (auto* fly = beast->GetComponent<game::CharacterFly>())
            PlaceFlyer(*fly, at, to, speed, humans);
    }
}

}  // namespace content

COLOSSUS_CONTENT_BUILDER(BeastTowers) {
    content::LevelBeasts::WriteMeshes(ctx);
}
