/*
 * Gives level tests a prepared world and simple characters whose counters show what the level
 * asked of them. The level reaches those characters through the LevelCast installed in a world,
 * and TestCast forwards its calls to TestEnemy and TestHuman. SetUp prepares the test's own world;
 * WriteTemplate then builds an object tree in a second, short-lived world and saves it in the
 * folder the first one loads from. A template must therefore be written before the test loads it.
 */
#include "game/level/LevelCastFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/level/MapController.h"
#include "game/services/PoolManager.h"

namespace level_test {

COLOSSUS_COMPONENT(TestEnemy);
COLOSSUS_COMPONENT(TestHuman);

// Besides the base's fields, just the kind and the animator are listed. Counters, flags and
// callbacks belong to a run, so a freshly loaded enemy has its in-class values, such as b_Move
// true and attacks 0.
void TestEnemy::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("kind", kind);
    archive.Field("an_CharacterAn", an_CharacterAn);
}

void TestHuman::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("b_CanDie", b_CanDie);
    archive.Field("f_MaxSpeed", f_MaxSpeed);
    archive.Field("an_SmallHuman", an_SmallHuman);
    archive.Field("dollyCart", dollyCart);
}

namespace {

// These casts are unchecked, and a component of another type would be undefined behaviour.
// EnemyKind and IsSmallHuman use dynamic_cast instead, so they can be asked about any component.
TestEnemy& E(engine::Component& c) { return static_cast<TestEnemy&>(c); }
const TestEnemy& E(const engine::Component& c) { return static_cast<const TestEnemy&>(c); }
TestHuman& H(engine::Component& c) { return static_cast<TestHuman&>(c); }
const TestHuman& H(const engine::Component& c) { return static_cast<const TestHuman&>(c); }

}  // namespace

// The level's view of the test characters.
class TestCast final : public game::LevelCast {
public:
    Kind EnemyKind(const engine::Component& c) const override {
        const auto* e = dynamic_cast<const TestEnemy*>(&c);
        return e ? static_cast<Kind>(e->kind) : Kind::None;
    }
    bool IsSmallHuman(const engine::Component& c) const override { return dynamic_cast<const TestHuman*>(&c) != nullptr; }
    void StartMove(engine::Component& c) override { ++E(c).startMoves; }
    void SetStart(engine::Component& c, bool v) override { E(c).b_Start = v; }
    bool IsDie(const engine::Component& c) const override { return E(c).b_IsDie; }
    void SetMove(engine::Component& c, bool v) override { E(c).b_Move = v; }
    engine::Animator* EnemyAnimator(engine::Component& c) override { return E(c).an_CharacterAn.Get(); }
    // Records the order without finishing the attack; the test decides when that happens by
    // calling CompleteAttack.
    void DoAttack(engine::Component& c, engine::Transform* t) override {
        ++E(c).attacks;
        E(c).attackTarget = t;
    }
    // The vector is ignored. Die sets b_IsDie before it runs the handlers and returns early on a
    // repeat, so a second call notifies nobody.
    void DoDie(engine::Component& c, const glm::vec3&) override { E(c).Die(); }
    void AddOnDie(engine::Component& c, const void* owner, std::function<void()> f) override {
        E(c).ED_OnDie.Add(owner, std::move(f));
    }
    // Unlike the death handlers, which Die clears, these stay subscribed and run again on each
    // CompleteAttack.
    void AddActionComplete(engine::Component& c, const void* owner, std::function<void()> f) override {
        E(c).ED_ActionComplete.Add(owner, std::move(f));
    }
    void LookSmallHuman(engine::Component& c) override { ++H(c).looks; }
    void LookGiants(engine::Component& c) override { ++H(c).giantsLooks; }
    void EndMovieView(engine::Component& c) override { ++H(c).movieEnds; }
    void ReadyComplete(engine::Component& c) override { ++H(c).readies; }
    // A human whose b_CanDie is false ignores this and keeps b_die as it was.
    void HumanDoDie(engine::Component& c) override { H(c).DoDie(); }
    bool HumanCanDie(const engine::Component& c) const override { return H(c).b_CanDie; }
    bool HumanIsDie(const engine::Component& c) const override { return H(c).b_die; }
    engine::Animator* HumanAnimator(engine::Component& c) override { return H(c).an_SmallHuman.Get(); }
    engine::PathCart* HumanCart(engine::Component& c) override { return H(c).dollyCart.Get(); }
    float HumanMaxSpeed(const engine::Component& c) const override { return H(c).f_MaxSpeed; }
};

void InstallTestCast(engine::World& world) { game::LevelCast::Install(world, std::make_unique<TestCast>()); }

// Climbs two folders from the fixtures and enters content: with fixtures at /a/tests/fixtures the
// result resolves to /a/content.
std::filesystem::path LevelWorldTest::ContentDir() {
    return std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content";
}

void LevelWorldTest::SetUp() {
    // The tables are copied flat into the temporary folder, so a test can replace one without
    // touching the shipped files. The folder, store and clock are all set before
    // ConfigManager::Initialize, which is given no world or path of its own.
    InstallTestCast(world);
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "tables"))
        if (entry.path().extension() == ".txt")
            std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    std::filesystem::copy_file(ContentDir() / "GameSetting.json", dir.path() / "GameSetting.json");
    world.MakeCurrent();
    world.resources().SetRoot(dir.path());
    world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
    world.SetDataDirectory(dir.path());
    world.clock().Set(engine::DateTime{2024, 3, 7, 12, 0, 0, 0});
    // The tables are fetched now, so that a table text a test sets afterwards is the one it reads.
    game::ConfigManager::Initialize();
}

void LevelWorldTest::WriteTemplate(const std::string& resourcePath,
                                   const std::function<engine::GameObject*(engine::World&)>& build) {
    {
        // The inner scope ends the builder world before the test's world is made current again.
        // ctx is declared after builder, so it is destroyed first, while the world it refers to
        // still exists.
        engine::World builder;
        InstallTestCast(builder);  // the authoring steps find the level's cast as the run does
        content::BuildContext ctx(builder, dir.path(), ContentDir());
        engine::GameObject* root = build(builder);
        ASSERT_TRUE(ctx.WriteTemplate(resourcePath, *root));
        ASSERT_TRUE(ctx.errors().empty());
    }
    world.MakeCurrent();
}

void LevelWorldTest::WriteLevel(const std::string& name, int enemies, int humans, int maxHp) {
    // Capturing by reference is fine here because WriteTemplate runs the lambda before it returns.
    WriteTemplate("Entities/Prefabs/Map_1/" + name, [&](engine::World& w) {
        engine::GameObject* root = w.CreateGameObject(name);
        auto* level = root->AddComponent<game::MapController>();
        level->MaxHp = maxHp;
        engine::GameObject* env = w.CreateGameObject("env");
        env->transform()->SetParent(root->transform(), false);
        env->AddComponent<engine::MeshRenderer>();
        engine::GameObject* target = w.CreateGameObject("target");
        target->transform()->SetParent(root->transform(), false);
        level->tran_temporary = target->transform();
        // Creation order matters to the tests, which take the characters by index: with three
        // humans, index 2 is human_2.
        for (int i = 0; i < enemies; ++i) {
            engine::GameObject* e = w.CreateGameObject("giant_" + std::to_string(i));
            e->transform()->SetParent(root->transform(), false);
            e->AddComponent<TestEnemy>();
        }
        for (int i = 0; i < humans; ++i) {
            engine::GameObject* h = w.CreateGameObject("human_" + std::to_string(i));
            h->transform()->SetParent(root->transform(), false);
            h->AddComponent<TestHuman>();
        }
        return root;
    });
}

}  // namespace level_test
