/*
 * Runs the object pool against small prefab files written to a temporary folder. Objects come out
 * of CreatePool, go back through RecycleObj or, after a delay, TimingRecycleObj, and are reused by
 * name. The pool also keeps the templates it has loaded, separate from the idle objects, and
 * several tests depend on that difference.
 */
#include <fstream>

#include "engine/resources/Resources.h"
#include "game/services/PoolManager.h"
#include "support/Harness.h"

using namespace engine;
using game::PoolManager;
using game::PoolType;

namespace {

class PoolManagerTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    PoolManager* pool = nullptr;

    void SetUp() override {
        // The same name exists in the Effect and Weapon folders. The "glow" child is found in the
        // Effect one alone, so it tells which template an object was made from.
        Write("Effect/Prefabs/Spark", R"({"name": "Spark", "children": [{"name": "glow"}]})");
        Write("Entities/Prefabs/Weapon/Spark", R"({"name": "WeaponSpark"})");
        Write("Entities/Prefabs/map/Street", R"({"name": "Street"})");
        world.resources().SetRoot(dir.path());
        pool = Make("pool")->AddComponent<PoolManager>();
    }
    void Write(const std::string& path, const std::string& json) {
        const auto file = dir.path() / (path + ".prefab");
        // An output stream does not create missing folders. The stream on the next line is a
        // temporary, so the file is complete and closed when that statement ends.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
};

TEST_F(PoolManagerTest, TheKindMattersOnlyForTheFirstLoadOfAName) {
    GameObject* a = pool->CreatePool("Spark", PoolType::Effect);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Spark");
    EXPECT_NE(a->transform()->Find("glow"), nullptr) << "made from the Effect folder's template";
    GameObject* b = pool->CreatePool("Spark", PoolType::Weapon);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_NE(b->transform()->Find("glow"), nullptr) << "the cached template, not the Weapon folder's";
    // One load for two objects asked for with different kinds: templates are cached by name, and
    // the kind merely picks the folder when a name is first loaded.
    EXPECT_EQ(pool->TemplateLoads(), 1u);
    EXPECT_NE(pool->CreatePool("Street", PoolType::Map), nullptr) << "the Map kind's folder is lower-case";
}

TEST_F(PoolManagerTest, RecycledObjectsComeBackAndRenamedOnesAreFiledUnderTheirNewName) {
    Transform* parent = Make("parent")->transform();
    GameObject* a = pool->CreatePool("Spark", PoolType::Effect, parent);
    EXPECT_EQ(a->transform()->parent(), parent);
    pool->RecycleObj(a, true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(pool->CreatePool("Spark", PoolType::Effect, parent), a);
    EXPECT_TRUE(a->activeSelf());

    // Objects are filed under the name they carry when recycled, not the one they were created
    // with. Renaming therefore moves the object to another pool, and asking for "Renamed" returns
    // it although no such prefab exists.
    a->SetName("Renamed");
    pool->RecycleObj(a);
    EXPECT_EQ(pool->IdleCount("Spark"), 0u);
    EXPECT_EQ(pool->CreatePool("Renamed"), a);

    pool->RecycleObj(a);
    world.Destroy(a);
    // A step is run so that the destruction has taken effect before the pool is asked again.
    Steps(1);
    GameObject* fresh = pool->CreatePool("Renamed");
    EXPECT_EQ(fresh, nullptr) << "the destroyed idle object is dropped; no template is filed under that name";
}

TEST_F(PoolManagerTest, DelayedRecyclesCompleteInOrderOfTheirDelays) {
    GameObject* three = pool->CreatePool("Spark", PoolType::Effect);
    GameObject* five = pool->CreatePool("Spark", PoolType::Effect);
    GameObject* four = pool->CreatePool("Spark", PoolType::Effect);
    // The delays are given out of order, so finishing in the order of the requests would fail.
    pool->TimingRecycleObj(3, three);
    pool->TimingRecycleObj(5, five);
    pool->TimingRecycleObj(4, four);
    EXPECT_TRUE(pool->SweepRunning());

    std::vector<GameObject*> order;
    // Notes each object once, when it is first seen inactive. The delays lie a second apart, far
    // more than a frame, so the order of this list does not decide the result.
    auto note = [&] {
        for (GameObject* go : {three, four, five})
            if (!go->activeSelf() && std::find(order.begin(), order.end(), go) == order.end())
                order.push_back(go);
    };
    double firstAt = -1;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Steps(1);
        note();
        if (firstAt < 0 && !order.empty()) firstAt = world.time().time();
    }
    EXPECT_EQ(order, (std::vector<GameObject*>{three, four, five}));
    EXPECT_GT(firstAt, 3.0);
    // Due objects are collected by a sweep each 0.1 s, so the latest allowed moment is 3.0 + 0.1
    // plus one frame, about 3.117 s.
    EXPECT_LE(firstAt, 3.0 + 0.1 + 1.0 / 60 + 1e-9) << "at the first sweep after the delay";
    EXPECT_FALSE(pool->SweepRunning()) << "the sweep stops after the last";
    EXPECT_EQ(pool->IdleCount("Spark"), 3u);

    pool->TimingRecycleObj(0.5f, pool->CreatePool("Spark"));
    EXPECT_TRUE(pool->SweepRunning()) << "and starts again with the next request";
}

TEST_F(PoolManagerTest, DelaysHoldAtTimeScaleZeroAndDestroyedPendingObjectsLeaveNothing) {
    GameObject* a = pool->CreatePool("Spark", PoolType::Effect);
    GameObject* b = pool->CreatePool("Spark", PoolType::Effect);
    pool->TimingRecycleObj(0.2f, a);
    pool->TimingRecycleObj(0.2f, b);
    world.Destroy(b);
    // Delays count game time: a second of frames at scale 0 must not use up the 0.2 s. The half
    // second at scale 1 then covers the delay and a sweep.
    world.time().SetTimeScale(0);
    Steps(60);
    EXPECT_TRUE(a->activeSelf());
    world.time().SetTimeScale(1);
    Steps(30);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->IdleCount("Spark"), 1u);
    // The destroyed object must leave the waiting list as well, and not be counted as idle.
    EXPECT_EQ(pool->PendingCount(), 0u);
}

TEST_F(PoolManagerTest, DestroyAllKeepsTheTemplateCache) {
    GameObject* a = pool->CreatePool("Spark", PoolType::Effect);
    Ref<GameObject> ref(a);
    pool->RecycleObj(a);
    pool->DestroyAllObj();
    Steps(1);
    EXPECT_FALSE(ref);
    // With the folder deleted and unused assets unloaded, the pool's own cached template is the
    // one source left for a new object.
    std::filesystem::remove_all(dir.path() / "Effect");
    world.resources().UnloadUnusedAssets();
    EXPECT_NE(pool->CreatePool("Spark", PoolType::Effect), nullptr) << "made from the cached template";
    EXPECT_EQ(pool->TemplateLoads(), 1u);
}

TEST_F(PoolManagerTest, AMissingTemplateWarnsAndIsTriedAgainLater) {
    testing_support::LogCapture log;
    EXPECT_EQ(pool->CreatePool("Ghost", PoolType::Character), nullptr);
    EXPECT_TRUE(log.Contains("创建  <Entities/Prefabs/Character/Ghost>  物体失败"));
    // The failed load must not be remembered: once the file exists, the same request succeeds.
    Write("Entities/Prefabs/Character/Ghost", R"({"name": "Ghost"})");
    EXPECT_NE(pool->CreatePool("Ghost", PoolType::Character), nullptr);
}

}  // namespace
