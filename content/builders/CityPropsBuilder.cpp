// The city's breakable buildings and their shard sets ("Entities/Prefabs/Shatter/<name>_shatter"),
// solid props, small humans ("Entities/Prefabs/Character/small_human_<n>") with their animator, and the
// helicopter with people aboard. Levels place them through the functions of CityContent.h.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/AnimationDocs.h"
#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/CityContent.h"
#include "content/builders/EnemyBuild.h"
#include "content/kit/Body.h"
#include "content/kit/Fracture.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "content/kit/Scales.h"
#include "content/kit/Skeleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/JsonFieldReader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/BulletController.h"
#include "game/enemies/PropAircraft.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"
#include "game/enemies/PropStatic.h"
#include "game/enemies/SmallHumanCollision.h"
#include "game/enemies/SmallHumanController.h"

namespace content::city {

namespace {

namespace eb = enemy_build;
namespace pc = kit::palette::city;

struct BuildingKind {
    // Width, height and depth. Facade, shard volume and collider are all raised by half the
    // height, so they stand on y = 0 and line up.
    glm::vec3 size;
    kit::Colour wall;
    // Only the product of the three is used, as the wanted shard count before clamping: 3 x 8 x 3
    // asks for 72.
    int nx, ny, nz;
};

// A std::map is walked in key order, not in the order written here: block_a, block_b, bridge,
// tower_a, tower_b, water_tower. The builder hands out shard seeds in that order, so a new name
// changes the seeds of those sorted after it. The keys must also match BuildingNames.
const std::map<std::string, BuildingKind>& Buildings() {
    static const std::map<std::string, BuildingKind> kinds = {
        {"tower_a", {{10, 36, 10}, pc::kWallBlueGrey, 3, 8, 3}},
        {"tower_b", {{14, 24, 12}, pc::kWallSand, 3, 6, 3}},
        {"block_a", {{22, 10, 16}, pc::kWallCream, 4, 3, 3}},
        {"block_b", {{12, 14, 22}, pc::kWallRose, 3, 4, 4}},
        {"water_tower", {{6, 18, 6}, kit::Colour{0x9AA0AA}, 2, 6, 2}},
        {"bridge", {{30, 3, 7}, kit::Colour{0x8B8F96}, 8, 1, 3}},
    };
    return kinds;
}

// The crate a giant carries on its back: breakable like a building, never placed as one in a street
// (so it is not among BuildingNames and does not move the buildings' shard seeds).
const BuildingKind& CrateKind() {
    static const BuildingKind crate{{3.2f, 2.6f, 2.2f}, kit::Colour{0x8A6A43}, 2, 2, 2};
    return crate;
}

// The crate is checked first because it is not in the table. Any other unknown name makes at()
// throw std::out_of_range.
const BuildingKind& KindOf(const std::string& name) {
    return name == kCarriedCrate ? CrateKind() : Buildings().at(name);
}

std::string Lit() {
    return std::string(kit::materials::kVertexLit);
}

// A facade: the body, a window band per storey and a roof slab.
kit::MeshBuilder BuildingMesh(const std::string& name, const BuildingKind& k) {
    kit::MeshBuilder m;
    m.SetColour(k.wall);
    m.PushTranslate({0, k.size.y * 0.5f, 0});
    m.Box(k.size);
    m.Pop();
    // A bridge has no storeys or roof: it gets a road strip lying on its top, 80 percent of the
    // depth wide (7 x 0.8 = 5.6), and returns before the bands.
    if (name == "bridge") {
        m.SetColour(pc::kRoad);
        m.PushTranslate({0, k.size.y + 0.05f, 0});
        m.Box({k.size.x, 0.1f, k.size.z * 0.8f});
        m.Pop();
        return m;
    }
    m.SetColour(pc::kWindow);
    // A band is 1.1 high about y, so the test keeps its top below the wall's. It sticks out 0.06
    // on each side, which keeps its faces off the wall's and avoids flicker. The crate, 2.6 high,
    // fails the test at once and gets no band.
    for (float y = 2.0f; y + 1.0f < k.size.y; y += kit::scale::kStorey) {
        m.PushTranslate({0, y, 0});
        m.Box({k.size.x + 0.12f, 1.1f, k.size.z + 0.12f});
        m.Pop();
    }
    m.SetColour(pc::kRoof);
    // The slab is 0.4 thick, so raising its centre by 0.2 rests it on the wall top. It lies above
    // the size in the table and so outside the collider.
    m.PushTranslate({0, k.size.y + 0.2f, 0});
    m.Box({k.size.x + 0.4f, 0.4f, k.size.z + 0.4f});
    m.Pop();
    return m;
}

std::string BuildingMeshPath(const std::string& name) {
    return "Entities/Meshes/City/" + name;
}

void WriteShardSet(BuildContext& ctx, const std::string& name, const BuildingKind& k, std::uint32_t seed) {
    engine::World& world = ctx.world();
    engine::GameObject* staging = eb::Staging(world, "staging");
    // The building's volume, standing on y = 0 in its own frame, cut by the kit's fracture tool.
    kit::MeshBuilder volume;
    // A plain box without windows or roof, since SplitConvex works on a convex solid. It has the
    // facade's size and frame, so the shards fill the place of the building they replace.
    volume.SetColour(k.wall);
    volume.PushTranslate({0, k.size.y * 0.5f, 0});
    volume.Box(k.size);
    volume.Pop();
    kit::FractureOptions options;
    // The clamp limits the cost of large buildings and keeps small ones from breaking into too few
    // pieces; the crate asks for 2 x 2 x 2 = 8.
    options.count = std::clamp(k.nx * k.ny * k.nz, kit::scale::kShardMin, kit::scale::kShardMax);
    options.seed = seed;
    options.inside = pc::kPavement;
    const auto shards = kit::Fracture::SplitConvex(*volume.BuildUnoptimised(name), options);
    engine::GameObject* root = kit::Fracture::Instantiate(ctx, shards, name + "_shatter",
                                                          "Entities/Meshes/Shatter/" + name, {Lit()});
    // Instantiate makes its root outside the staging object, so it is moved under it here;
    // otherwise destroying the staging object would leave the shards in the world.
    root->transform()->SetParent(staging->transform(), false);
    // The pieces start kinematic, so they hold the building's shape instead of falling apart as
    // soon as the set appears.
    for (engine::Transform* child : root->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        go->SetLayer(game::PropShatter::kPropLayer);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<game::PropShatter>();
    }
    ctx.WriteTemplate(std::string(game::PropShatterMain::kShatterFolder) + name + "_shatter", *root);
    world.DestroyImmediate(staging);
}

// Returns the mesh and fills in the size used for the collider; all three branches set it, so
// callers need not. A name other than car or kiosk gives the lamp.
kit::MeshBuilder StaticMesh(const std::string& name, glm::vec3& size) {
    kit::MeshBuilder m;
    if (name == "car") {
        size = {kit::scale::kCarWidth, kit::scale::kCarHeight, kit::scale::kCarLength};
        m.SetColour(kit::palette::harbour::kContainerBlue);
        m.PushTranslate({0, 0.55f, 0});
        m.BevelledBox({size.x, 0.8f, size.z}, 0.15f);
        m.Pop();
        m.SetColour(pc::kWindow);
        // The body spans 0.15 to 0.95 in height and the cabin 0.85 to 1.45, so the cabin sinks 0.1
        // into the body and leaves no gap.
        m.PushTranslate({0, 1.15f, -0.2f});
        m.BevelledBox({size.x * 0.9f, 0.6f, size.z * 0.5f}, 0.15f);
        m.Pop();
        m.SetColour(kit::Colour{0x222222});
        // The wheels lie on their side, with axles along x, and their radius equals their height
        // above ground, so they touch y = 0. Their places are fixed numbers and do not follow
        // kCarWidth or kCarLength.
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.4f, 1.4f}) {
                m.PushTRS({x, 0.35f, z}, {0, 0, 90});
                m.Cylinder(0.35f, 0.25f, 10);
                m.Pop();
            }
    } else if (name == "kiosk") {
        size = {3, 3, 2.5f};
        m.SetColour(pc::kWallCream);
        m.PushTranslate({0, 1.2f, 0});
        m.Box({3, 2.4f, 2.5f});
        m.Pop();
        m.SetColour(kit::palette::harbour::kContainerRed);
        m.PushTranslate({0, 2.6f, 0.2f});
        m.Box({3.4f, 0.4f, 3.0f});
        m.Pop();
    } else {
        // The collider is 0.6 wide around a pole only 0.24 thick. The lamp head reaches out to z
        // 0.7, past the collider's edge at 0.3.
        size = {0.6f, 6, 0.6f};
        m.SetColour(kit::Colour{0x4A4F55});
        m.PushTranslate({0, 3, 0});
        m.Cylinder(0.12f, 6, 8);
        m.Pop();
        m.SetColour(pc::kWindowLit);
        m.PushTranslate({0, 6, 0.3f});
        m.Box({0.4f, 0.3f, 0.8f});
        m.Pop();
    }
    return m;
}

// The small human's animator: idle (random idles), run, and the reactions the level triggers.
void WriteHumanController(BuildContext& ctx, const kit::Skeleton& sk) {
    // Builds the slash-separated path of a bone from its parent's, so parents must come before
    // their children in bones(). With the order reversed, the lookup would yield an empty parent
    // path and the curves would point at nothing.
    std::map<std::string, std::string> paths;
    for (const kit::Bone& b : sk.bones())
        paths[b.name] = (b.parent >= 0 ? paths[sk.bone(b.parent).name] + "/" : "") + b.name;
    // Curve paths are relative to the object with the animator. The prefix is the name HumanBody
    // gives the skeleton under that object; rename one and the other must follow.
    auto curve = [&](std::string_view bone, const animation_docs::Keys& keys) {
        return animation_docs::Curve("ragdoll/" + paths[std::string(bone)], "rotation", keys);
    };
    namespace B = kit::bones;
    const glm::vec3 z(0.0f);
    // Looping clips end on the pose they start from, so they repeat without a jump. In run, the
    // left thigh swings with the right arm and the right thigh with the left arm. Trip and die do
    // not loop and end away from the rest pose, bent by 80 and -90 degrees.
    nlohmann::json clips = {
        {{"name", "idle"}, {"length", 2.0}, {"loop", true}, {"curves", {curve(B::kHead, {{0, z}, {1, {0, 20, 0}}, {2, z}})}}},
        {{"name", "run"}, {"length", 0.6}, {"loop", true},
         {"curves", {curve(B::kLThigh, {{0, {-35, 0, 0}}, {0.3f, {35, 0, 0}}, {0.6f, {-35, 0, 0}}}),
                     curve(B::kRThigh, {{0, {35, 0, 0}}, {0.3f, {-35, 0, 0}}, {0.6f, {35, 0, 0}}}),
                     curve(B::kLUpperArm, {{0, {35, 0, 0}}, {0.3f, {-35, 0, 0}}, {0.6f, {35, 0, 0}}}),
                     curve(B::kRUpperArm, {{0, {-35, 0, 0}}, {0.3f, {35, 0, 0}}, {0.6f, {-35, 0, 0}}})}}},
        {{"name", "surprise"}, {"length", 0.8}, {"curves", {curve(B::kLUpperArm, {{0, z}, {0.3f, {-150, 0, 0}}, {0.8f, z}}),
                                                           curve(B::kRUpperArm, {{0, z}, {0.3f, {-150, 0, 0}}, {0.8f, z}})}}},
        {{"name", "fear"}, {"length", 1.0}, {"loop", true}, {"curves", {curve(B::kSpine, {{0, {20, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {20, 0, 0}}})}}},
        {{"name", "trip"}, {"length", 1.0}, {"curves", {curve(B::kSpine, {{0, z}, {1, {80, 0, 0}}})}}},
        {{"name", "die"}, {"length", 1.0}, {"curves", {curve(B::kSpine, {{0, z}, {1, {-90, 0, 0}}})}}},
    };
    // Transitions find parameters by name, so one tested below has to be declared here with the
    // right type.
    nlohmann::json params = nlohmann::json::array();
    for (const char* t : {"t_surprise", "t_die", "t_flee", "t_fear", "t_siturun", "t_trip", "t_rest", "t_IdleRandom"})
        params.push_back({{"name", t}, {"type", "trigger"}});
    params.push_back({{"name", "b_run"}, {"type", "bool"}});
    params.push_back({{"name", "RandomIdle"}, {"type", "float"}});
    nlohmann::json states = {
        {{"name", "idle"}, {"clip", "idle"}, {"behaviours", {{{"type", "RandomIdle"}, {"fields", {{"b_Int", true}}}}}}},
        {{"name", "run"}, {"clip", "run"}},
        {{"name", "surprise"}, {"clip", "surprise"}},
        // A cowering human shifts between its idles now and then.
        {{"name", "fear"}, {"clip", "fear"}, {"behaviours", {{{"type", "RandomIdleB"}}}}},
        {{"name", "trip"}, {"clip", "trip"}},
        {{"name", "die"}, {"clip", "die"}}};
    // The default mode suits triggers and a bool that must be true; "ifnot" is for a bool that
    // must be false.
    auto on = [](const char* from, const char* to, const char* p, const char* mode = "if") {
        return nlohmann::json{{"from", from}, {"to", to}, {"conditions", {{{"parameter", p}, {"mode", mode}}}}};
    };
    // A start of "*" means any state, so those triggers can interrupt whatever is playing. Run
    // returns to idle whenever b_run is false, so a human sent running by t_flee or t_siturun
    // needs b_run set as well to keep running. Surprise alone leaves by exit time, without a
    // trigger.
    nlohmann::json transitions = {on("*", "die", "t_die"),        on("*", "surprise", "t_surprise"),
                                  on("*", "fear", "t_fear"),      on("*", "run", "t_flee"),
                                  on("*", "run", "t_siturun"),    on("*", "trip", "t_trip"),
                                  on("*", "idle", "t_rest"),      on("idle", "run", "b_run"),
                                  on("run", "idle", "b_run", "ifnot"),
                                  {{"from", "surprise"}, {"to", "idle"}, {"exitTime", 1.0}}};
    ctx.WriteJson("Entities/Animation/Human/small_human.controller",
                  {{"parameters", params}, {"clips", clips}, {"states", states}, {"defaultState", "idle"},
                   {"transitions", transitions}});
    ctx.WriteJson("Entities/Animation/Human/helicopter.controller",
                  {{"parameters", {{{"name", "f_helicopter"}, {"type", "float"}}}}, {"states", {{{"name", "fly"}}}}});
}

// Sets fields by their stored names through the component's own reader, used here for the
// animator's controller and the material field skin_MaterialBlack.
void SetField(engine::Component& c, const nlohmann::json& fields) {
    engine::JsonFieldReader reader(fields, "city content");
    c.Fields(reader);
}

// The body of a small human (also the helicopter's pilot): the animated model on layer 25 with a
// one-piece ragdoll under it.
engine::GameObject* HumanBody(BuildContext& ctx, engine::Transform* parent, int look) {
    // The returned model carries animator, kinematic body and trigger-side components, and the
    // skeleton hangs below it with a body of its own. The look must not be negative, as it indexes
    // the colour lists through a remainder.
    engine::World& world = ctx.world();
    engine::GameObject* model = eb::Child(world, parent, "model");
    model->SetLayer(game::BulletController::kHumanLayer);
    SetField(*model->AddComponent<engine::Animator>(), {{"controller", "Entities/Animation/Human/small_human"}});
    model->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* box = model->AddComponent<engine::BoxCollider>();
    // Centre 0.9 and height 1.8 put the box from the feet at y 0 up to 1.8.
    box->SetCenter({0, 0.9f, 0});
    box->SetSize({0.6f, 1.8f, 0.5f});
    auto* collision = model->AddComponent<game::SmallHumanCollision>();
    SetField(*collision, {{"skin_MaterialBlack", std::string(kit::materials::kDeath)}});
    kit::BodyProportions p;
    kit::Skeleton sk = kit::Skeleton::Humanoid(p);
    kit::BodyStyle style;
    // Skin and clothes repeat at different lengths, and the accent is the next cloth colour: look
    // 2 takes skin 2, cloth 2 and accent 3.
    style.skin = kit::palette::character::kHumanSkins[look % 3];
    style.cloth = kit::palette::character::kClothes[look % 4];
    style.accent = kit::palette::character::kClothes[(look + 1) % 4];
    style.glowingEyes = false;
    style.segments = 6;
    kit::DressBody(sk, style);
    // The mesh path holds the look's number, so the helicopter pilot with look 2 shares the path
    // of small_human_2. The name "ragdoll" is part of the animation curve paths.
    engine::GameObject* ragdoll = sk.Instantiate(ctx, "ragdoll", "Entities/Meshes/Human/look_" + std::to_string(look), {Lit()});
    ragdoll->transform()->SetParent(model->transform(), false);
    auto* rb = ragdoll->AddComponent<engine::Rigidbody>();
    rb->SetMass(70);
    auto* rbox = ragdoll->AddComponent<engine::BoxCollider>();
    // The ragdoll's box runs from 0.05 to 1.75 in height and is smaller than the model's box on
    // every axis, so it lies fully inside it.
    rbox->SetCenter({0, 0.9f, 0});
    rbox->SetSize({0.5f, 1.7f, 0.4f});
    return model;
}

void WriteHumans(BuildContext& ctx) {
    // One controller serves all looks, because HumanBody also builds its skeleton from default
    // proportions and so gets the same bone paths.
    WriteHumanController(ctx, kit::Skeleton::Humanoid(kit::BodyProportions{}));
    // PlaceHuman takes the look modulo 3, so this count and that remainder have to change
    // together.
    for (int look = 0; look < 3; ++look) {
        engine::World& world = ctx.world();
        engine::GameObject* staging = eb::Staging(world, "staging");
        engine::GameObject* root = eb::Child(world, staging->transform(), "small_human_" + std::to_string(look));
        auto* human = root->AddComponent<game::SmallHumanController>();
        human->str_EffectName = "human_die";
        human->f_MaxSpeed = 4;
        engine::GameObject* tips = eb::Child(world, root->transform(), "tips", {0, 2.4f, 0});
        auto* ps = tips->AddComponent<engine::ParticleSystem>();
        // The tips wait to be played rather than starting with the human. At 4 a second living 0.8
        // s, about 3 are alive at once, within the cap of 6.
        ps->SetPlayOnAwake(false);
        ps->SetStartColor(kit::palette::ui::kButtonPrimary.rgba());
        ps->SetStartSize(0.5f);
        ps->SetStartSpeed(0.5f);
        ps->SetStartLifetime(0.8f);
        ps->SetRateOverTime(4);
        ps->SetMaxParticles(6);
        human->ps_tips = ps;
        HumanBody(ctx, root->transform(), look);
        ctx.WriteTemplate("Entities/Prefabs/Character/small_human_" + std::to_string(look), *root);
        world.DestroyImmediate(staging);
    }
}

// The result may be null, so callers check it before instantiating.
std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
    return engine::Resources::Get().Load<engine::Template>(path);
}

}  // namespace

// The order is that of this list, not the table's sorted one. An entry missing from Buildings()
// would make KindOf throw when the building is placed.
const std::vector<std::string>& BuildingNames() {
    static const std::vector<std::string> names = {"tower_a", "tower_b", "block_a", "block_b", "water_tower", "bridge"};
    return names;
}

const std::vector<std::string>& StaticNames() {
    static const std::vector<std::string> names = {"car", "kiosk", "lamp"};
    return names;
}

// Points are in world space. An empty list gives a path without waypoints, and a single point gets
// a zero tangent because it is its own neighbour on both sides.
engine::GameObject* MakePath(BuildContext& ctx, engine::Transform* parent, const std::string& name,
                             const std::vector<glm::vec3>& points, bool looped) {
    engine::GameObject* go = eb::Child(ctx.world(), parent, name);
    // Has to precede the loop, which converts the points into this object's space; moving the
    // object afterwards would shift the whole path.
    go->transform()->SetPosition(glm::vec3(0.0f));
    auto* path = go->AddComponent<engine::CameraPath>();
    std::vector<engine::CameraPath::Waypoint> wps;
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::CameraPath::Waypoint w;
        w.position = go->transform()->InverseTransformPoint(points[i]);
        // At the ends of an open path a missing neighbour is replaced by the point itself; a
        // looped path wraps round to the other end.
        const glm::vec3 prev = points[i > 0 ? i - 1 : (looped ? points.size() - 1 : 0)];
        const glm::vec3 next = points[i + 1 < points.size() ? i + 1 : (looped ? 0 : i)];
        // The tangent is a sixth of the step between the two neighbours. For points at x 0, 6 and
        // 12 an open path gets 1, 2 and 1; looped, it gets -1, 2 and -1, so the ends turn towards
        // the closing stretch.
        w.tangent = (next - prev) * (1.0f / 6.0f);
        wps.push_back(w);
    }
    path->SetWaypoints(wps);
    path->SetLooped(looped);
    return go;
}

// The mesh is referred to by path, while the collider size comes from the table. An unknown name
// throws in KindOf before any object is made.
engine::GameObject* PlaceBuilding(BuildContext& ctx, engine::Transform* parent, const std::string& name,
                                  const glm::vec3& position, float yaw) {
    const BuildingKind& k = KindOf(name);
    engine::World& world = ctx.world();
    engine::GameObject* go = eb::Child(world, parent, name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    kit::AttachMesh(*go, BuildingMeshPath(name), {Lit()});
    go->SetLayer(game::PropShatterMain::kWholePropLayer);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, k.size.y * 0.5f, 0});
    box->SetSize(k.size);
    auto* prop = go->AddComponent<game::PropShatterMain>();
    prop->str_EffectName = "prop_break";
    prop->str_SoundName = "hit_build";
    prop->f_Radius = 2.0f;
    // The shard set is taken from the pool when the level is made; this empty stand-in names it.
    engine::GameObject* standIn = eb::Child(world, parent, name + "_shatter", position);
    standIn->SetActive(false);
    prop->go_Shatter = standIn;
    return go;
}

engine::GameObject* PlaceStatic(BuildContext& ctx, engine::Transform* parent, const std::string& name,
                                const glm::vec3& position, float yaw) {
    glm::vec3 size(1.0f);
    // This call is made for the size it fills in, which the collider below needs.
    const auto mesh = StaticMesh(name, size).Build(name);
    engine::GameObject* go = eb::Child(ctx.world(), parent, name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    kit::AttachMesh(*go, "Entities/Meshes/City/" + name, {Lit()});
    go->SetLayer(16);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, size.y * 0.5f, 0});
    box->SetSize(size);
    auto* prop = go->AddComponent<game::PropStatic>();
    prop->str_EffectName = "prop_break";
    prop->str_SoundName = "hit_build";
    return go;
}

// Builds a holder with a path and a cart, and puts the human under the cart so that it is carried
// along. The points must not be empty, since the cart starts at the first one, and the look must
// not be negative.
engine::GameObject* PlaceHuman(BuildContext& ctx, engine::Transform* parent,
                               game::SmallHumanController::SmallHumanAction action,
                               const std::vector<glm::vec3>& points, int look) {
    engine::World& world = ctx.world();
    engine::GameObject* holder = eb::Child(world, parent, "human");
    engine::GameObject* pathGo = MakePath(ctx, holder->transform(), "path", points);
    engine::GameObject* cartGo = eb::Child(world, holder->transform(), "cart", points.front());
    auto* cart = cartGo->AddComponent<engine::PathCart>();
    cart->SetPath(pathGo->GetComponent<engine::CameraPath>());
    // Moving the cart in the fixed step keeps it in time with the physics bodies the human
    // carries.
    cart->SetUpdateMethod(engine::PathCart::UpdateMethod::FixedUpdate);
    auto tmpl = LoadTemplate("Entities/Prefabs/Character/small_human_" + std::to_string(look % 3));
    // Without its template the human is left out, and the caller still gets a holder with path and
    // cart.
    if (!tmpl) return holder;
    engine::GameObject* human = world.Instantiate(*tmpl, cartGo->transform());
    // The action is set on this instance only, so the shared template stays unchanged for other
    // humans.
    if (auto* h = human ? human->GetComponent<game::SmallHumanController>() : nullptr) h->en_SmallHumanAction = action;
    return holder;
}

// The chain is holder, cart, crew, then pilot and machine side by side, so the cart's motion
// carries both. As in PlaceHuman, the points must not be empty.
engine::GameObject* PlaceHelicopter(BuildContext& ctx, engine::Transform* parent, const std::vector<glm::vec3>& points) {
    engine::World& world = ctx.world();
    engine::GameObject* holder = eb::Child(world, parent, "helicopter");
    engine::GameObject* pathGo = MakePath(ctx, holder->transform(), "path", points, true);
    engine::GameObject* cartGo = eb::Child(world, holder->transform(), "cart", points.front());
    auto* cart = cartGo->AddComponent<engine::PathCart>();
    cart->SetPath(pathGo->GetComponent<engine::CameraPath>());
    SetField(*cartGo->AddComponent<engine::Animator>(), {{"controller", "Entities/Animation/Human/helicopter"}});
    engine::GameObject* crew = eb::Child(world, cartGo->transform(), "crew");
    auto* people = crew->AddComponent<game::SmallHumanController>();
    people->en_SmallHumanAction = game::SmallHumanController::SmallHumanAction::None;
    people->str_EffectName = "human_die";
    HumanBody(ctx, crew->transform(), 2);
    engine::GameObject* heli = eb::Child(world, crew->transform(), "zhishengji");
    heli->SetLayer(game::BulletController::kHumanLayer);
    engine::GameObject* model = eb::Child(world, heli->transform(), "zhishengji02");
    kit::AttachMesh(*model, "Entities/Meshes/Bullet/zhishengji", {Lit()});
    // Only the mesh child is doubled in size; the collider below sits on its parent and is given
    // in unscaled units.
    model->transform()->SetLocalScale(glm::vec3(2.0f));
    model->SetLayer(game::BulletController::kHumanLayer);
    heli->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* box = heli->AddComponent<engine::BoxCollider>();
    // Centre 3 and height 5 put the box from 0.5 to 5.5, and it reaches 6 units to the front and
    // back.
    box->SetCenter({0, 3, 0});
    box->SetSize({5, 5, 12});
    engine::GameObject* effect = eb::Child(world, heli->transform(), "effect", {0, 6, 2});
    auto* wash = effect->AddComponent<engine::ParticleSystem>();
    wash->SetStartColor(kit::palette::effects::kSmoke.rgba(0.4f));
    wash->SetMaterialPath(std::string(kit::materials::kFxPuff));
    wash->SetEndAlpha(0.0f);
    wash->SetEndSize(2.0f);
    wash->SetStartSize(1.5f);
    wash->SetStartSpeed(4.0f);
    wash->SetRateOverTime(10);
    wash->SetMaxParticles(20);
    auto* aircraft = heli->AddComponent<game::PropAircraft>();
    aircraft->str_EffectName = "aircraft_crash";
    aircraft->str_SoundName = "explode";
    SetField(*aircraft, {{"skin_MaterialBlack", std::string(kit::materials::kDeath)}});
    return holder;
}

}  // namespace content::city

COLOSSUS_CONTENT_BUILDER(CityProps) {
    using namespace content::city;
    // Seeds run from 7 to 12 in the table's key order, so block_a gets 7 and water_tower 12. The
    // crate has its fixed seed 101 instead, outside this count.
    std::uint32_t seed = 7;
    for (const auto& [name, kind] : Buildings()) {
        ctx.WriteMesh(BuildingMeshPath(name), *BuildingMesh(name, kind).Build(name));
        WriteShardSet(ctx, name, kind, seed++);
    }
    ctx.WriteMesh(BuildingMeshPath(kCarriedCrate), *BuildingMesh(kCarriedCrate, CrateKind()).Build(kCarriedCrate));
    WriteShardSet(ctx, kCarriedCrate, CrateKind(), 101);
    for (const auto& name : StaticNames()) {
        // Needed only as an argument here; PlaceStatic asks for the size again when it places the
        // prop.
        glm::vec3 size;
        ctx.WriteMesh("Entities/Meshes/City/" + name, *StaticMesh(name, size).Build(name));
    }
    WriteHumans(ctx);
}
