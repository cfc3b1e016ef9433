/*
 * Takes content builders through a full round trip: a sample builder creates objects in a
 * short-lived world, the build context writes them below a temporary folder, and the fixture's
 * world then loads them from there. The builder is run by name, so the macro argument and the
 * string handed to RunAll have to match. A second test checks that a path leading out of the
 * folder is refused and recorded as an error.
 */
#include <fstream>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/Harness.h"

using namespace engine;

namespace {

COLOSSUS_CONTENT_BUILDER(TestOnlySample) {
    GameObject* root = ctx.world().CreateGameObject("Sample");
    GameObject* child = ctx.world().CreateGameObject("Part");
    child->transform()->SetParent(root->transform(), false);
    child->transform()->SetLocalPosition({0, 2, 0});
    ctx.WriteTemplate("Entities/Prefabs/Sample", *root);
    ctx.WriteScene("SampleScene", {ctx.world().CreateGameObject("Sun")});
}

class BuildContextTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
};

TEST_F(BuildContextTest, BuildersWriteTemplatesAndScenesTheGameLoads) {
    {
        // This world ends with the block, so whatever is found later must have come from the
        // written files.
        World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path(), "content");
        EXPECT_EQ(content::BuilderRegistry::RunAll(ctx, {"TestOnlySample"}), 1);
        EXPECT_TRUE(ctx.errors().empty());
        // One template and one scene make 2; the child is stored within its root's template and
        // isn't counted separately.
        EXPECT_EQ(ctx.written(), 2);
        EXPECT_EQ(builderWorld.ObjectCount(), 0u) << "written objects are freed";
    }
    world.MakeCurrent();
    world.resources().SetRoot(dir.path());
    auto tmpl = world.resources().Load<Template>("Entities/Prefabs/Sample");
    ASSERT_NE(tmpl, nullptr);
    GameObject* copy = world.Instantiate(*tmpl);
    ASSERT_NE(copy->transform()->Find("Part"), nullptr);
    EXPECT_EQ(copy->transform()->Find("Part")->localPosition(), glm::vec3(0, 2, 0));
    EXPECT_TRUE(world.scenes().LoadScene("SampleScene"));
    EXPECT_NE(world.Find("Sun"), nullptr);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "no half-written files are left";
}

TEST_F(BuildContextTest, PathsOutsideTheResourceFolderAreRefused) {
    content::BuildContext ctx(world, dir.path(), "content");
    EXPECT_FALSE(ctx.WriteJson("../escape.json", nlohmann::json::object()));
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_NE(ctx.errors()[0].find("'..'"), std::string::npos);
    // The refusal has to come before any file is created, so the place the path would resolve to
    // is checked too.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.json"));
}

}  // namespace
