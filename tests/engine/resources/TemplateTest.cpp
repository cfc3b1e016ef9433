/*
 * These tests cover the way from JSON to live objects and back. ObjectSerializer writes a tree
 * using the Fields method of its components, Template holds such JSON, and world.Instantiate
 * builds copies whose references are bound anew. Everything and BuildRig supply a component and a
 * tree with the hard cases, and further tests feed in malformed, oversized and too deeply nested
 * data. The second half checks how Resources limits paths, caches what it loads and reports files
 * it cannot read.
 */
#include <fstream>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/ObjectSerializer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// The gap between the values makes a mood stored by its position, 1 in place of 3, come back
// wrong.
enum class Mood { Calm = 0, Angry = 3 };

struct Waypoint {
    glm::vec3 at{0};
    float wait = 1;
    // A plain struct needs no base class to be saved inside a list; this method is enough.
    void Fields(FieldArchive& a) {
        a.Field("at", at);
        a.Field("wait", wait);
    }
};

// Holds one field of every supported kind.
class Everything : public Component {
public:
    // The initial values matter: a field equal to its default is left out when writing, and a
    // field that is missing or refused when reading keeps it. Several tests compare with these
    // numbers.
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    double total = 0;
    std::string label = "none";
    glm::vec2 v2{0};
    glm::vec4 colour{1, 1, 1, 1};
    glm::quat spin{1, 0, 0, 0};
    Mood mood = Mood::Calm;
    std::vector<int> ints;
    std::vector<bool> bools;
    std::vector<Waypoint> route;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Everything> twin;
    std::vector<Ref<GameObject>> crowd;

    // One list serves both reading and writing, so a member that is not named here is neither
    // saved nor restored. The names are also the JSON keys used in the tests below.
    void Fields(FieldArchive& a) override {
        Component::Fields(a);
        a.Field("flag", flag);
        a.Field("count", count);
        a.Field("speed", speed);
        a.Field("total", total);
        a.Field("label", label);
        a.Field("v2", v2);
        a.Field("colour", colour);
        a.Field("spin", spin);
        a.Field("mood", mood);
        a.Field("ints", ints);
        a.Field("bools", bools);
        a.Field("route", route);
        a.Field("target", target);
        a.Field("anchor", anchor);
        a.Field("twin", twin);
        a.Field("crowd", crowd);
    }
};
COLOSSUS_COMPONENT(Everything);

class TemplateTest : public testing_support::WorldTest {
protected:
    // root
    //  ├─ body (Everything, pointing at head, arm#1, the root's Everything and a crowd)
    //  │   ├─ head
    //  │   ├─ arm
    //  │   └─ arm   (a second child of the same name)
    //  └─ hidden (inactive)
    GameObject* BuildRig() {
        GameObject* root = Make("root");
        root->SetLayer(11);
        // The root and the body both carry this component, so a reference to the wrong one of the
        // two can be told apart.
        auto* rootEv = root->AddComponent<Everything>();
        rootEv->label = "root";
        GameObject* body = Make("body", root->transform());
        GameObject* head = Make("head", body->transform());
        Make("arm", body->transform());
        GameObject* arm2 = Make("arm", body->transform());
        GameObject* hidden = Make("hidden", root->transform());
        hidden->SetActive(false);
        head->transform()->SetLocalPosition({0, 1.75f, 0});
        head->transform()->SetLocalEulerAngles({10, 20, 30});
        auto* e = body->AddComponent<Everything>();
        e->flag = true;
        e->count = -7;
        // 0.1 has no exact binary form, which makes it a good check that a float survives the trip
        // through text.
        e->speed = 0.1f;
        e->total = 1e10;
        e->label = "巨人";
        e->v2 = {1, 2};
        e->spin = Transform::EulerToQuat({0, 45, 0});
        e->mood = Mood::Angry;
        e->ints = {1, 2, 3};
        e->bools = {true, false, true};
        // The two waypoints differ from the defaults in both members, so a lost or swapped entry
        // would show.
        e->route = {{{1, 0, 0}, 2}, {{0, 0, 5}, 0.5f}};
        e->target = head;
        // Both arms have the same name, so a path made of names alone would lead to the first one.
        e->anchor = arm2->transform();
        e->twin = rootEv;
        // The list mixes an active object, an inactive one and an empty reference; the empty one
        // must keep its slot.
        e->crowd = {Ref<GameObject>(head), Ref<GameObject>(hidden), nullptr};
        return root;
    }
};

TEST_F(TemplateTest, WrittenTreesInstantiateToEqualCopiesWithReferencesRebound) {
    GameObject* original = BuildRig();
    const nlohmann::json written = ObjectSerializer::Write(*original);
    auto tmpl = Template::FromJson(written, "test/rig");

    GameObject* copy = world.Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    // Comparing the JSON covers the whole tree at once, but a value lost in both writings would go
    // unnoticed, so the members are also checked one by one below.
    EXPECT_EQ(ObjectSerializer::Write(*copy), written) << "a copy writes exactly like its original";

    auto* e = copy->transform()->Find("body")->gameObject()->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->label, "巨人");
    EXPECT_EQ(e->mood, Mood::Angry);
    EXPECT_EQ(e->bools, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(e->route.size(), 2u);
    EXPECT_FLOAT_EQ(e->route[1].wait, 0.5f);
    EXPECT_FLOAT_EQ(e->speed, 0.1f);
    EXPECT_EQ(copy->layer(), 11);
    EXPECT_FALSE(copy->transform()->Find("hidden")->gameObject()->activeSelf());

    // Every reference points into the copy, at the object that matches by position in the tree.
    EXPECT_EQ(e->target.Get(), copy->transform()->Find("body/head")->gameObject());
    // The children of body are head, arm, arm, so index 2 is the second arm.
    EXPECT_EQ(e->anchor.Get(), copy->transform()->Find("body")->GetChild(2));
    EXPECT_EQ(e->twin.Get(), copy->GetComponent<Everything>());
    ASSERT_EQ(e->crowd.size(), 3u);
    EXPECT_EQ(e->crowd[1].Get(), copy->transform()->Find("hidden")->gameObject());
    EXPECT_FALSE(e->crowd[2]);
    EXPECT_NE(e->target.Get(), original->transform()->Find("body/head")->gameObject());
}

TEST_F(TemplateTest, DefaultsAreLeftOutAndMissingMembersReadAsDefaults) {
    GameObject* plain = Make("plain");
    plain->AddComponent<Everything>();
    const nlohmann::json j = ObjectSerializer::Write(*plain);
    // An exact comparison: no transform, layer, active flag or empty "fields" may appear for an
    // object with nothing but defaults.
    EXPECT_EQ(j, nlohmann::json::parse(R"({"name": "plain", "components": [{"type": "Everything"}]})"));

    auto t = Template::FromJson(nlohmann::json::parse(R"({"name": "x", "components": [
        {"type": "Everything", "fields": {"count": 9}}]})"),
                                "test/x");
    // One field is given and the others are not, so the read must change count and leave its
    // neighbours alone.
    auto* e = world.Instantiate(*t)->GetComponent<Everything>();
    EXPECT_EQ(e->count, 9);
    EXPECT_FLOAT_EQ(e->speed, 1.5f);
    EXPECT_EQ(e->label, "none");
}

TEST_F(TemplateTest, LiveCopiesKeepReferencesThatPointOutside) {
    GameObject* outside = Make("outside");
    GameObject* thing = Make("thing");
    auto* e = thing->AddComponent<Everything>();
    e->target = outside;
    e->anchor = thing->transform();
    // The copy is made from the live object and not from JSON, which is why a reference to
    // something outside the tree can survive.
    GameObject* copy = world.Instantiate(*thing);
    auto* ce = copy->GetComponent<Everything>();
    EXPECT_EQ(ce->target.Get(), outside);
    // The anchor pointed at the copied object itself, so it must move to the copy, while the
    // target outside stays the same.
    EXPECT_EQ(ce->anchor.Get(), copy->transform());

    // A file cannot point outside its tree: such a reference is written as none.
    EXPECT_TRUE(ObjectSerializer::Write(*thing)["components"][0]["fields"]["target"].is_null());
}

TEST_F(TemplateTest, InstancesTakeTheirLocalPlacementUnderTheParent) {
    Transform* parent = Make("parent")->transform();
    parent->SetPosition({100, 0, 0});
    auto t = Template::FromJson(nlohmann::json::parse(R"({"name": "p",
        "transform": {"position": [1, 2, 3], "euler": [0, 90, 0]}})"),
                                "test/p");
    GameObject* go = world.Instantiate(*t, parent);
    EXPECT_EQ(go->transform()->parent(), parent);
    // The parent is moved but neither turned nor scaled, so the world position is the plain sum
    // (100, 0, 0) + (1, 2, 3).
    EXPECT_EQ(go->transform()->position(), glm::vec3(101, 2, 3));
    // A turn of 90 degrees about y swings forward from +z to +x; the tolerance covers the rounding
    // of the rotation.
    EXPECT_NEAR(go->transform()->forward().x, 1.0f, 1e-5f);
}

TEST_F(TemplateTest, MalformedDataKeepsDefaultsAndSaysWhere) {
    testing_support::LogCapture log;
    auto t = Template::FromJson(nlohmann::json::parse(R"({"name": "bad", "components": [
        {"type": "Everything", "fields": {"count": "many", "v2": [1], "target": "no/such/child"}},
        {"type": "NoSuchComponent"},
        {"fields": {}}
    ]})"),
                                "Entities/bad");
    GameObject* go = world.Instantiate(*t);
    ASSERT_NE(go, nullptr);
    auto* e = go->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->v2, glm::vec2(0));
    EXPECT_FALSE(e->target);
    // The message names the source, the object, the component and the field, so a mistake can be
    // found in the file from the log alone.
    EXPECT_TRUE(log.Contains("Entities/bad: bad (Everything): field 'count' should be a number"));
    EXPECT_TRUE(log.Contains("unknown component type 'NoSuchComponent'"));
    EXPECT_TRUE(log.Contains("reference 'no/such/child' not found"));
    EXPECT_TRUE(log.Contains("without a \"type\""));

    // The root of a tree has to be a JSON object; an array gives nullptr and nothing is built.
    EXPECT_EQ(ObjectSerializer::Instantiate(world, nlohmann::json::array(), nullptr, nullptr, "x"), nullptr);
}

// Numbers a field cannot hold are refused by name, never converted: the object is built with defaults.
TEST_F(TemplateTest, NumbersOutOfTheFieldsRangeKeepTheDefault) {
    testing_support::LogCapture log;
    auto t = Template::FromJson(nlohmann::json::parse(R"({"name": "wild", "layer": 1e30,
        "transform": {"position": [1e300, 0, 0], "euler": [0, 1e300, 0]},
        "components": [{"type": "Everything", "fields": {"count": 1e30, "speed": -1e300, "total": 1e300,
            "ints": [1, 4294967296, 2], "spin": [0, 0, 0, 1e300], "twin": {"path": ".", "index": 1e30}}}]})"),
                                "Entities/wild");
    GameObject* go = world.Instantiate(*t);
    ASSERT_NE(go, nullptr);
    auto* e = go->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->speed, 1.5f);
    EXPECT_EQ(e->total, 1e300) << "a double holds it";
    // A refused element becomes 0 and keeps its place, so the 2 after it stays third.
    EXPECT_EQ(e->ints, (std::vector<int>{1, 0, 2}));
    // One number out of range makes the whole quaternion fall back to its default; the position
    // below behaves the same way.
    EXPECT_EQ(e->spin, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(go->layer(), 0);
    EXPECT_EQ(go->transform()->localPosition(), glm::vec3(0));
    for (const char* field : {"'count'", "'speed'", "'spin'", "'layer'", "'euler'", "'position'"})
        EXPECT_TRUE(log.Contains(field)) << field;
}

TEST_F(TemplateTest, TreesDeeperThanTheLimitAreCutWithOneError) {
    nlohmann::json node = {{"name", "leaf"}};
    // Each pass wraps the tree so far in a new parent, so 400 passes around the leaf make 401
    // levels.
    for (int i = 0; i < 400; ++i)
        node = nlohmann::json{{"name", "n"}, {"children", nlohmann::json::array({std::move(node)})}};
    testing_support::LogCapture log;
    GameObject* root = ObjectSerializer::Instantiate(world, node, nullptr, nullptr, "Scenes/deep");
    ASSERT_NE(root, nullptr);
    // The root counts as level 1, so 256 is the number of objects along the chain and not the
    // number of steps between them.
    int depth = 1;
    for (Transform* t = root->transform(); !t->children().empty(); t = t->children().front())
        ++depth;
    EXPECT_EQ(depth, 256);
    // One line for the whole cut, however many levels lie below it.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("Scenes/deep")) << log.lines[0];
    EXPECT_TRUE(log.Contains("deeper than 256")) << log.lines[0];
}

// --- resources ---------------------------------------------------------------------------------------

class ResourcesTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    // The root is the Resources folder inside the temporary directory, so secret.txt lies one
    // level above it and is reachable by "../secret" or through the link. Each stream is a
    // temporary that closes at the end of its statement, which puts the contents on disk before a
    // test reads them.
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "Resources" / "Entities");
        std::ofstream(dir.path() / "Resources" / "Entities" / "box.prefab") << R"({"name": "box"})";
        std::ofstream(dir.path() / "Resources" / "Entities" / "broken.prefab") << R"({"name": )";
        std::ofstream(dir.path() / "secret.txt") << "outside";
        std::filesystem::create_symlink(dir.path() / "secret.txt", dir.path() / "Resources" / "link.txt");
        world.resources().SetRoot(dir.path() / "Resources");
    }
};

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    struct Case {
        const char* path;
        bool safe;
    };
    // The paths are judged by their text, without looking at the disk: the second one names
    // nothing that exists and still passes. Dots within a name are fine, while "..", a leading
    // slash, backslashes, drive letters and the empty path are refused.
    const Case cases[] = {
        {"Entities/box", true},
        {"a/b.c/d", true},
        {"..", false},
        {"../secret", false},
        {"Entities/../../secret", false},
        {"/etc/passwd", false},
        {"\\\\server\\share", false},
        {"C:/Windows", false},
        {"", false},
        {"Entities\\..\\..\\x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Resources::CheckPath(c.path).has_value(), c.safe) << c.path;

    testing_support::LogCapture log;
    EXPECT_EQ(world.resources().Load<TextAsset>("../secret"), nullptr);
    EXPECT_TRUE(log.Contains("refused '../secret'"));
    // The text "link" is harmless in itself, so this case has to be caught after the link has been
    // followed.
    EXPECT_EQ(world.resources().Load<TextAsset>("link"), nullptr)
        << "a link that points outside is refused too";
    EXPECT_TRUE(log.Contains("resolves outside the resource root"));
}

TEST_F(ResourcesTest, LoadsOnceAndDropsUnusedOnRequest) {
    auto a = world.resources().Load<Template>("Entities/box");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "box");
    // Equal pointers show that the second load came from the cache and did not build a second
    // template.
    EXPECT_EQ(world.resources().Load<Template>("Entities/box"), a);
    EXPECT_EQ(world.resources().Load<Template>("Entities/missing"), nullptr);
    EXPECT_EQ(world.resources().UnloadUnusedAssets(), 0u) << "still held";
    // The test held the last outside reference, so now the cache is the only owner and the
    // template counts as unused.
    a.reset();
    EXPECT_EQ(world.resources().UnloadUnusedAssets(), 1u);
    EXPECT_EQ(world.resources().CachedCount(), 0u);

    // The capture starts before the first broken file is loaded, so that its message is not
    // missed.
    testing_support::LogCapture log;
    EXPECT_EQ(world.resources().Load<Template>("Entities/broken"), nullptr);
    EXPECT_TRUE(log.Contains("cannot load 'Entities/broken'"));
    EXPECT_TRUE(log.Contains("malformed JSON"));

    // Hostile files: a clear error each, never an exception or a stack overflow.
    std::ofstream(dir.path() / "Resources" / "Entities" / "huge.prefab") << R"({"name": "x", "layer": 1e999})";
    std::ofstream(dir.path() / "Resources" / "Entities" / "deep.prefab")
        << std::string(12000, '[') << std::string(12000, ']');
    // A directory that bears an asset's file name exists on disk but cannot be read as a file; the
    // load must return nullptr.
    std::filesystem::create_directory(dir.path() / "Resources" / "Entities" / "folder.prefab");
    EXPECT_EQ(world.resources().Load<Template>("Entities/huge"), nullptr);
    EXPECT_TRUE(log.Contains("cannot load 'Entities/huge'"));
    EXPECT_EQ(world.resources().Load<Template>("Entities/deep"), nullptr);
    EXPECT_TRUE(log.Contains("nested deeper than 64 levels"));
    EXPECT_EQ(world.resources().Load<Template>("Entities/folder"), nullptr);
}

}  // namespace
