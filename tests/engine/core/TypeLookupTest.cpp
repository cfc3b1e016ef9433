/*
 * Checks that the world's quick ways to find things agree with plain searches: components by type,
 * objects by name, and objects ordered by hierarchy key. Small empty structs form a class tree,
 * and WithValue adds an interface whose pointer differs from the object's own. The randomized case
 * builds two scenes from a fixed seed, changes them in stages, and after each stage compares
 * FindObjectsOfType with the list WalkOrder gathers root by root. Order counts in those
 * comparisons, so an index that finds the right set in the wrong order fails too.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/Harness.h"

using namespace engine;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// An interface implemented beside the component base: its part lies at an offset inside the object.
struct IValue {
    virtual ~IValue() = default;
    virtual int Value() const = 0;
};
// Base order matters: Derived comes first, so the IValue part follows it and its address differs
// from the component's. Value() reads payload[2] through that part and gives 3 * 7 = 21, which a
// wrongly adjusted pointer would not reach.
struct WithValue final : Derived, IValue {
    int payload[3] = {1, 2, 3};
    int Value() const override { return payload[2] * 7; }
};
struct Marker : Component {};

TEST(TypeLookup, FindsBasesDerivedClassesAndInterfacesInComponentOrder) {
    World world;
    GameObject* go = world.CreateGameObject("thing");
    Base* base = go->AddComponent<Base>();
    WithValue* both = go->AddComponent<WithValue>();
    // Added after WithValue, which is also a Derived, so a lookup of Derived must return the
    // earlier `both` and not the component of the exact class.
    Derived* derived = go->AddComponent<Derived>();
    go->AddComponent<Other>();

    // Twice: the first lookup learns each pair, the second reads what was learned.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(go->GetComponent<Base>(), base);
        EXPECT_EQ(go->GetComponent<Derived>(), both);
        EXPECT_EQ(go->GetComponent<WithValue>(), both);
        EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
        EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{base, both, derived}));
        EXPECT_EQ(go->GetComponents<Derived>(), (std::vector<Derived*>{both, derived}));
        IValue* value = go->GetComponent<IValue>();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value, static_cast<IValue*>(both)) << "the interface part, not the object's start";
        EXPECT_EQ(value->Value(), 21);
        const GameObject& constGo = *go;
        EXPECT_EQ(constGo.GetComponent<const Derived>(), both);
        // A plain Derived has no IValue part, so the cast must report null and not an address
        // inside some other object.
        EXPECT_EQ(ComponentType::Cast<IValue>(static_cast<Component*>(derived)), nullptr);
        EXPECT_EQ(ComponentType::Cast<Transform>(go->transform()), go->transform());
    }
    world.DestroyImmediate(both);
    // The first match is gone, so the lookup moves on to the next Derived. What was learned about
    // the classes must not bring back the removed component.
    EXPECT_EQ(go->GetComponent<Derived>(), derived);
    EXPECT_EQ(go->GetComponent<IValue>(), nullptr);
}

// The order a walk of every loaded scene's trees meets the components: the reference the world's
// per-class lists must reproduce.
template <class T>
std::vector<T*> WalkOrder(World& world, bool includeInactive) {
    // Roots are taken in ForEachRoot order and each adds its whole subtree, so the result is
    // grouped by root and ordered by the tree inside each group.
    std::vector<T*> out;
    world.ForEachRoot([&](GameObject& root) {
        for (T* t : root.GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    });
    return out;
}

struct Density {
    const char* name;
    float markerChance;  // how many objects carry the looked-up type: rare ones are served by the index
};

class FindObjectsOfTypeTest : public ::testing::TestWithParam<Density> {};

TEST_P(FindObjectsOfTypeTest, AgreesWithAWalkOfTheScenesAsTheyChange) {
    World world;
    world.scenes().RegisterScene("A", [](World&, Scene&) {});
    world.scenes().RegisterScene("B", [](World&, Scene&) {});
    world.scenes().LoadScene("A");
    world.Step(1.0 / 60);
    // Additive keeps A loaded beside B, so loadedScenes() holds two entries for the random index 0
    // or 1 below.
    world.scenes().LoadScene("B", LoadSceneMode::Additive);
    world.Step(1.0 / 60);
    // The fixed seed repeats the same tree and the same changes on each run, so a mismatch can be
    // reproduced.
    Random random(42);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        Scene* scene = world.scenes().loadedScenes()[static_cast<std::size_t>(random.Range(0, 2))];
        GameObject* go = world.CreateGameObject("o" + std::to_string(i), scene);
        // Roughly three in four objects go under an earlier one, which can lie in the other scene.
        // Picking from objects already made rules out a cycle here.
        if (!objects.empty() && random.Range(0, 4) != 0)
            go->transform()->SetParent(objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))]->transform());
        if (random.Range(0.0f, 1.0f) < GetParam().markerChance) go->AddComponent<Marker>();
        if (random.Range(0, 3) == 0) go->AddComponent<Derived>();
        // A second, independent draw, so one object can carry two Markers and both must be listed.
        // Over 300 objects about 60 come from here, on top of about 6 for "rare" (300 * 0.02) or
        // 180 for "common" (300 * 0.6).
        if (random.Range(0, 5) == 0) go->AddComponent<Marker>();
        objects.push_back(go);
    }
    GameObject* keeper = world.CreateGameObject("keeper");
    keeper->AddComponent<Marker>();
    world.DontDestroyOnLoad(keeper);

    // Base itself is not added to any object here, so that lookup has to be answered through
    // Derived. The single-object lookup must give the front of the walked list, or null when the
    // list is empty.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (bool inactive : {false, true}) {
            EXPECT_EQ(world.FindObjectsOfType<Marker>(inactive), WalkOrder<Marker>(world, inactive));
            EXPECT_EQ(world.FindObjectsOfType<Base>(inactive), WalkOrder<Base>(world, inactive));
            const auto all = WalkOrder<Marker>(world, inactive);
            EXPECT_EQ(world.FindObjectOfType<Marker>(inactive), all.empty() ? nullptr : all.front());
        }
    };
    check("made");
    for (int i = 0; i < 40; ++i) objects[static_cast<std::size_t>(random.Range(0, 300))]->SetActive(false);
    check("some inactive");
    for (int i = 0; i < 40; ++i) {
        Transform* t = objects[static_cast<std::size_t>(random.Range(0, 300))]->transform();
        t->SetSiblingIndex(random.Range(0, 5));
    }
    for (int i = 0; i < 20; ++i) {
        Transform* t = objects[static_cast<std::size_t>(random.Range(0, 300))]->transform();
        Transform* to = objects[static_cast<std::size_t>(random.Range(0, 300))]->transform();
        // About one move in three makes the object a root. The random target can also be the
        // object itself or something below it; whatever SetParent makes of that, index and walk
        // must still agree.
        t->SetParent(random.Range(0, 3) == 0 ? nullptr : to);
    }
    check("moved around");
    // The same object can be drawn twice, or lie under another drawn one, so each Ref is tested
    // before use. Once the step below has run, raw pointers in `objects` may dangle, and nothing
    // reads them from here on.
    std::vector<Ref<GameObject>> gone;
    for (int i = 0; i < 30; ++i) gone.emplace_back(objects[static_cast<std::size_t>(random.Range(0, 300))]);
    for (const auto& ref : gone)
        if (ref) world.Destroy(ref.Get());
    check("asked to be destroyed, still there until the frame ends");
    world.Step(1.0 / 60);
    check("destroyed");
    world.scenes().UnloadScene("A");
    world.Step(1.0 / 60);
    check("a scene unloaded");
}

INSTANTIATE_TEST_SUITE_P(Densities, FindObjectsOfTypeTest,
                         ::testing::Values(Density{"rare", 0.02f}, Density{"common", 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypeLookup, ObjectsByNameFollowRenamesAndDestruction) {
    World world;
    GameObject* a = world.CreateGameObject("button");
    GameObject* b = world.CreateGameObject("button");
    GameObject* c = world.CreateGameObject("label");
    // Both sides are sorted by address, so the comparison does not depend on the order in which
    // ObjectsNamed returns its matches.
    const auto named = [&](const char* name) {
        std::vector<GameObject*> v = world.ObjectsNamed(name);
        std::sort(v.begin(), v.end());
        return v;
    };
    const auto sorted = [](std::vector<GameObject*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(named("button"), sorted({a, b}));
    c->SetName("button");
    // Now b and c are the buttons, and "label" has lost its last holder, so it must give an empty
    // list and not a stale entry.
    a->SetName("gone");
    EXPECT_EQ(named("button"), sorted({b, c}));
    EXPECT_EQ(named("label"), std::vector<GameObject*>{});
    world.DestroyImmediate(b);
    EXPECT_EQ(named("button"), std::vector<GameObject*>{c});
    // Destroyed under its new name, so the entry to drop is the one for "gone", not the one it was
    // created with.
    world.DestroyImmediate(a);
    EXPECT_TRUE(world.ObjectsNamed("gone").empty());
}

TEST(TypeLookup, HierarchyKeysOrderObjectsAsTheWalkDoes) {
    World world;
    GameObject* r1 = world.CreateGameObject("r1");
    GameObject* r2 = world.CreateGameObject("r2");
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    a->transform()->SetParent(r1->transform());
    b->transform()->SetParent(r1->transform());
    // Vectors compare element by element, and a prefix sorts before anything longer: {0} < {0, 1}
    // < {1}. That is how a parent can come before its children and a whole subtree before the next
    // root.
    std::vector<std::size_t> kr1, kr2, ka, kb;
    ASSERT_TRUE(world.HierarchyKey(*r1, kr1) && world.HierarchyKey(*r2, kr2) && world.HierarchyKey(*a, ka) &&
                world.HierarchyKey(*b, kb));
    EXPECT_LT(kr1, ka) << "a parent before its children";
    EXPECT_LT(ka, kb);
    EXPECT_LT(kb, kr2) << "a subtree before the next root";
    b->transform()->SetAsFirstSibling();
    // Keys are snapshots of the hierarchy, so both are asked for again after the siblings change
    // places.
    ASSERT_TRUE(world.HierarchyKey(*a, ka) && world.HierarchyKey(*b, kb));
    EXPECT_LT(kb, ka);
}

}  // namespace
