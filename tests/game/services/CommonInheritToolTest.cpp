/*
 * Checks that references found by an authoring-time load step travel inside a serialized template,
 * so that instantiating it has to restore fields and nothing more. A small tree of objects is
 * loaded once, written out, read back as a template and instantiated. A static counter tells how
 * often the load step ran.
 */
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/ObjectSerializer.h"
#include "engine/resources/Template.h"
#include "game/data/CommonInheritTool.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class Gatherer : public game::CommonInheritTool {
public:
    Ref<Transform> muzzle;
    float range = 0;
    static inline int loads = 0;

    void LoadState() override {
        CommonInheritTool::LoadState();
        ++loads;
        muzzle = transform()->FindDeep("muzzle");
        range = 250;
    }
    void Fields(FieldArchive& a) override {
        CommonInheritTool::Fields(a);
        a.Field("muzzle", muzzle);
        a.Field("range", range);
    }
};
COLOSSUS_COMPONENT(Gatherer);

class CommonInheritToolTest : public testing_support::WorldTest {};

TEST_F(CommonInheritToolTest, TheAuthoringStepIsStoredWithTheTemplateAndNotRunAgain) {
    GameObject* gun = Make("gun");
    gun->AddComponent<Gatherer>();
    GameObject* barrel = Make("barrel", gun->transform());
    barrel->SetActive(false);
    Make("muzzle", barrel->transform());
    Make("scope", gun->transform())->AddComponent<Gatherer>();

    // Reset so that the explicit load alone is counted. The gun and the scope each carry a
    // Gatherer, hence 2, and the count must still be 2 after Instantiate.
    Gatherer::loads = 0;
    EXPECT_EQ(game::CommonInheritTool::DoLoadAll(*gun), 2);
    auto tmpl = Template::FromJson(ObjectSerializer::Write(*gun), "Entities/Prefabs/Weapon/gun");

    GameObject* copy = world.Instantiate(*tmpl);
    auto* g = copy->GetComponent<Gatherer>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Gatherer::loads, 2) << "instantiating does not run the authoring step";
    EXPECT_FLOAT_EQ(g->range, 250);
    EXPECT_EQ(g->muzzle.Get(), copy->transform()->Find("barrel/muzzle")) << "found under an inactive child";
}

}  // namespace
