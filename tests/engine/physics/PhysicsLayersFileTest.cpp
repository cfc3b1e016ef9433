/*
 * Checks the layer table's JSON round trip, its rejection of malformed documents and its loading
 * by a physics world. The parsing tests use bare PhysicsLayers values, while the startup tests
 * write a settings file or leave it out, point the resource root at that directory and then ask
 * the world for its physics service.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "support/Harness.h"

using namespace engine;

namespace {

TEST(PhysicsLayersFileTest, NamesAndIgnoredPairsReadAndWriteBack) {
    PhysicsLayers layers;
    std::string error;
    ASSERT_TRUE(
        PhysicsLayers::FromJson(nlohmann::json::parse(R"({"layers": {"12": "GiantParts", "18": "Ground",
        "21": "SeveredPieces"}, "ignoreCollisions": [[12, 21]]})"),
                                layers, error))
        << error;
    EXPECT_EQ(layers.LayerToName(12), "GiantParts");
    EXPECT_EQ(layers.NameToLayer("Ground"), 18);
    EXPECT_EQ(layers.NameToLayer("Nothing"), -1);
    // The file lists the pair as 12, 21; asking in the reverse order shows that a pair has no
    // direction.
    EXPECT_TRUE(layers.IsIgnored(21, 12));
    EXPECT_TRUE(layers.Collide(12, 18));
    PhysicsLayers again;
    ASSERT_TRUE(PhysicsLayers::FromJson(layers.ToJson(), again, error)) << error;
    EXPECT_EQ(again, layers);
    EXPECT_EQ(again.LayerToName(21), "SeveredPieces");
}

TEST(PhysicsLayersFileTest, BadFilesNameTheirProblemAndChangeNothing) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {R"([])", "one JSON object"},
        {R"({"ignoreCollisions": []})", "'layers' is missing"},
        {R"({"layers": {"32": "Far"}})", "layer '32' is not a number from 0 to 31"},
        {R"({"layers": {"x": "Far"}})", "layer 'x'"},
        {R"({"layers": {"3": ""}})", "layer 3 has no name"},
        {R"({"layers": {"3": "A", "4": "A"}})", "'A' is used twice"},
        {R"({"layers": {"3": "A"}, "ignoreCollisions": [[3]]})", "entry 0 is not two layer numbers"},
        {R"({"layers": {"3": "A"}, "ignoreCollisions": [[3, 4]]})", "entry 0 names a layer without a name"},
    };
    for (const Case& c : cases) {
        PhysicsLayers layers;
        // This pair is a marker: a parser that cleared its output before failing would lose it.
        layers.IgnoreCollision(1, 2);
        std::string error;
        EXPECT_FALSE(PhysicsLayers::FromJson(nlohmann::json::parse(c.text), layers, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " said: " << error;
        EXPECT_TRUE(layers.IsIgnored(1, 2)) << "untouched";
    }
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need a world get a
// suite of their own.
class PhysicsLayersStartupTest : public testing_support::WorldTest {};

TEST_F(PhysicsLayersStartupTest, EveryPhysicsWorldStartsWithTheLayerFile) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Settings");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // world looks for it.
    std::ofstream(dir.path() / "Settings" / "PhysicsLayers.json")
        << R"({"layers": {"11": "Second", "12": "Parts"}, "ignoreCollisions": [[11, 12]]})";
    world.resources().SetRoot(dir.path());
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    EXPECT_TRUE(physics.layers().IsIgnored(11, 12));
    EXPECT_EQ(physics.layers().NameToLayer("Parts"), 12);
}

TEST_F(PhysicsLayersStartupTest, WithoutTheFileEveryPairCollides) {
    testing_support::TempDir dir;
    world.resources().SetRoot(dir.path());
    EXPECT_FALSE(world.Service<PhysicsWorld>().layers().IsIgnored(11, 12));
}

}  // namespace
