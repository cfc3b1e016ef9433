#include <string>

#include <gtest/gtest.h>

#include "content/builders/LevelScenery.h"
#include "content/kit/Scales.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/SceneLook.h"
#include "engine/resources/Resources.h"

namespace {

// The built sets of the three styles: what a level dresses itself with must leave the budget room
// for its giants and props (a level shows at most kLevelTriangles), and draw in a couple of calls.
struct Style {
    const char* name;
    int minTriangles;  // a set far below this has lost its streets or its harbour
};

const Style kStyles[] = {{"city", 8000}, {"harbor", 3000}, {"desert", 3000}};

// Three giants at their most and the props a level places keep this share of the budget free.
constexpr int kSetBudget = kit::scale::kLevelTriangles - 3 * kit::scale::kGiantMaxTriangles - 6000;

TEST(LevelSceneryTest, EachStylesSetStaysInsideTheBudgetInAFewDrawsWithItsOwnAirAndSun) {
    for (const Style& style : kStyles)
        for (int seed = 0; seed < 4; ++seed) {
            SCOPED_TRACE(std::string(style.name) + " seed " + std::to_string(seed));
            engine::World world;
            world.MakeCurrent();
            world.resources().SetRoot(engine::Resources::DefaultRoot());
            engine::GameObject* env = world.CreateGameObject("env");
            content::LevelScenery::DressStyle(world, *env, style.name, seed);

            int triangles = 0, draws = 0;
            for (engine::MeshRenderer* r : world.FindObjectsOfType<engine::MeshRenderer>(true)) {
                auto* filter = r->gameObject()->GetComponent<engine::MeshFilter>();
                ASSERT_NE(filter, nullptr);
                auto mesh = filter->sharedMesh();
                ASSERT_NE(mesh, nullptr) << r->gameObject()->name() << " has no built mesh";
                triangles += static_cast<int>(mesh->triangles().size() / 3);
                draws += mesh->subMeshCount();
            }
            EXPECT_GE(triangles, style.minTriangles);
            EXPECT_LE(triangles, kSetBudget);
            EXPECT_LE(draws, 3) << "static scenery is merged";
            EXPECT_NE(env->GetComponent<engine::SceneLook>(), nullptr);
            EXPECT_EQ(world.FindObjectsOfType<engine::Light>(true).size(), 1u) << "one sun";
        }
}

}  // namespace
