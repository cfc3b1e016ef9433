#include "game/level/LevelCastFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/EnemyLevelCast.h"
#include "game/level/MapController.h"
#include "game/services/PoolManager.h"

namespace level_test {

COLOSSUS_COMPONENT(TestEnemy);
COLOSSUS_COMPONENT(TestHuman);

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

TestEnemy& E(engine::Component& c) { return static_cast<TestEnemy&>(c); }
const TestEnemy& E(const engine::Component& c) { return static_cast<const TestEnemy&>(c); }
TestHuman& H(engine::Component& c) { return static_cast<TestHuman&>(c); }
const TestHuman& H(const engine::Component& c) { return static_cast<const TestHuman&>(c); }

}  // namespace

void InstallTestCast() {
    using game::LevelCast;
    LevelCast::Operations ops;
    ops.EnemyKind = [](const engine::Component& c) {
        const auto* e = dynamic_cast<const TestEnemy*>(&c);
        return e ? static_cast<LevelCast::Kind>(e->kind) : LevelCast::Kind::None;
    };
    ops.IsSmallHuman = [](const engine::Component& c) { return dynamic_cast<const TestHuman*>(&c) != nullptr; };
    ops.StartMove = [](engine::Component& c) { ++E(c).startMoves; };
    ops.SetStart = [](engine::Component& c, bool v) { E(c).b_Start = v; };
    ops.IsDie = [](const engine::Component& c) { return E(c).b_IsDie; };
    ops.SetMove = [](engine::Component& c, bool v) { E(c).b_Move = v; };
    ops.EnemyAnimator = [](engine::Component& c) { return E(c).an_CharacterAn.Get(); };
    ops.DoAttack = [](engine::Component& c, engine::Transform* t) {
        ++E(c).attacks;
        E(c).attackTarget = t;
    };
    ops.DoDie = [](engine::Component& c, const glm::vec3&) { E(c).Die(); };
    ops.AddOnDie = [](engine::Component& c, const void* owner, std::function<void()> f) {
        E(c).ED_OnDie.Add(owner, std::move(f));
    };
    ops.AddActionComplete = [](engine::Component& c, const void* owner, std::function<void()> f) {
        E(c).ED_ActionComplete.Add(owner, std::move(f));
    };
    ops.LookSmallHuman = [](engine::Component& c) { ++H(c).looks; };
    ops.LookGiants = [](engine::Component& c) { ++H(c).giantsLooks; };
    ops.EndMovieView = [](engine::Component& c) { ++H(c).movieEnds; };
    ops.ReadyComplete = [](engine::Component& c) { ++H(c).readies; };
    ops.HumanDoDie = [](engine::Component& c) { H(c).DoDie(); };
    ops.HumanCanDie = [](const engine::Component& c) { return H(c).b_CanDie; };
    ops.HumanIsDie = [](const engine::Component& c) { return H(c).b_die; };
    ops.HumanAnimator = [](engine::Component& c) { return H(c).an_SmallHuman.Get(); };
    ops.HumanCart = [](engine::Component& c) { return H(c).dollyCart.Get(); };
    ops.HumanMaxSpeed = [](const engine::Component& c) { return H(c).f_MaxSpeed; };
    LevelCast::Install(std::move(ops));
}

std::filesystem::path LevelWorldTest::ContentDir() {
    return std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content";
}

void LevelWorldTest::SetUp() {
    InstallTestCast();
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "tables"))
        if (entry.path().extension() == ".txt")
            std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    std::filesystem::copy_file(ContentDir() / "GameSetting.json", dir.path() / "GameSetting.json");
    world.MakeCurrent();
    world.resources().SetRoot(dir.path());
    world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
    world.SetDataDirectory(dir.path());
    world.clock().Set(engine::DateTime{2024, 3, 7, 12, 0, 0, 0});
    game::Archives::CleanAllEvent();
    game::GameManager::ResetProcessState();
    game::ConfigManager::Reset();
}

void LevelWorldTest::TearDown() {
    game::Archives::CleanAllEvent();
    game::GameManager::ResetProcessState();
    game::EnemyLevelCast::Install();
}

void LevelWorldTest::WriteTemplate(const std::string& resourcePath,
                                   const std::function<engine::GameObject*(engine::World&)>& build) {
    {
        engine::World builder;
        content::BuildContext ctx(builder, dir.path(), ContentDir());
        engine::GameObject* root = build(builder);
        ASSERT_TRUE(ctx.WriteTemplate(resourcePath, *root));
        ASSERT_TRUE(ctx.errors().empty());
    }
    world.MakeCurrent();
}

void LevelWorldTest::WriteLevel(const std::string& name, int enemies, int humans, int maxHp) {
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
