// The giant ape, the siren and the flyer in the campaign's built levels: each walks its route, attacks
// (the ape's and the siren's finished attack reaches the level once; the flyer's laser costs it
// nothing), can be shot apart and dies, and its death reaches the level. Reads the content build's output.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "content/builders/LevelBeasts.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/RagdollBalance.h"
#include "game/data/Archives.h"
#include "game/data/GameSetting.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/CharacterKingKong.h"
#include "game/enemies/CharacterSiren.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/level/MapController.h"
#include "support/Harness.h"

using namespace engine;
using game::BodyPart;

namespace {

// Each test puts one built level into the fixture's world, lets game time pass frame by frame and
// reads the outcome off both the level and the beast. The order matters: Level() first, then
// CountAttacks() before StartMove(), so that no finished attack goes uncounted, then RunUntil().
class BeastLevelsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        world.MakeCurrent();
        world.resources().SetRoot(Resources::DefaultRoot());
        // A store in memory keeps saved progress on disk from influencing a test, and the test
        // from leaving any behind.
        world.SetPreferenceStore(PreferenceStore::OpenInMemory());
    }

    // Returns null when the template does not load or when the level's root object carries no
    // MapController, so callers assert on the result before they use it.
    game::MapController* Level(const std::string& prefab) {
        auto tmpl = world.resources().Load<Template>("Entities/Prefabs/Map_1/" + prefab);
        if (!tmpl) return nullptr;
        GameObject* go = world.Instantiate(*tmpl);
        // Two frames pass between instantiation and the first call into the level, so whatever the
        // components do in their first frames is done by then.
        Steps(2);
        auto* level = go->GetComponent<game::MapController>();
        // Past the intro: attacks count from here.
        if (level) level->EndMovieView();
        return level;
    }
    // Counts the character's finished attacks.
    int* CountAttacks(game::CharacterController& c) {
        m_counts.push_back(0);
        int* n = &m_counts.back();
        // The counter's address serves twice: as a delegate key that differs for each call, and as
        // the place the handler writes to.
        c.ED_ActionComplete.Add(DelegateKey(n), [n](game::CharacterController*) { ++*n; });
        return n;
    }
    // Searches by the game object's name, not by body part, and skips empty references. Null means
    // that no part has the name.
    static game::PropGiantsBody* Part(game::CharacterController& c, const std::string& name) {
        for (const auto& ref : c.s_PropGiantsBody)
            if (ref && ref->gameObject()->name() == name) return ref.Get();
        return nullptr;
    }
    // One call has to be enough to take the part off: the tests check b_Stump straight after it,
    // with no frame in between.
    static void ShootOff(game::PropGiantsBody& part) {
        part.DoImpactForce({0, 0, 300}, part.transform()->position(), 20, false, false);
    }
    // Steps until `done` holds or `seconds` of game time have passed; whether it held.
    template <class F>
    bool RunUntil(double seconds, F done) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // number of frames is cut to a whole number.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            world.Step(kFrame);
        }
        // The loop never sees the result of its last step, so the condition is asked once more
        // here. Conditions that also record must therefore bear a call at the very end of the time
        // limit.
        return done();
    }

private:
    // A deque, because push_back leaves references to its existing elements valid. A vector could
    // move its counters when it grows, and handlers added earlier would write through dangling
    // pointers.
    std::deque<int> m_counts;
};

// Takes one ape through its route, its first attack, the loss of an arm and its death. The arm
// goes only after the attack, so the route is checked on a whole ape.
TEST_F(BeastLevelsTest, TheApeRoarsJumpsOntoItsTowerLungesAttacksAndDiesInTheDesert) {
    game::MapController* level = Level("level_desert_15");
    ASSERT_NE(level, nullptr);
    auto* ape = level->GetComponentInChildren<game::CharacterKingKong>();
    ASSERT_NE(ape, nullptr);
    ASSERT_EQ(level->lis_CharacterKingKong.size(), 1u);
    EXPECT_EQ(level->lis_CharacterKingKong.front().Get(), ape);
    ASSERT_GE(ape->lis_SignPointAction.size(), 8u);
    // The tower may carry either of two names, so the second is tried only when the first is not
    // found.
    Transform* tower = level->transform()->FindDeep("ape_1_tower");
    if (!tower) tower = level->transform()->FindDeep("ape_0_tower");
    ASSERT_NE(tower, nullptr) << "the ape's tower stands in its level";
    // The attack point lists the level's people.
    const auto attack = std::find_if(ape->lis_SignPointAction.begin(), ape->lis_SignPointAction.end(), [](const auto& p) {
        return p->en_SignPointType == game::SignPointAction::SignPointType::Attack;
    });
    ASSERT_NE(attack, ape->lis_SignPointAction.end());
    // Only the sizes are compared: a person left out or listed twice shows up here, a wrong one in
    // the right number does not.
    EXPECT_EQ((*attack)->lis_SmallHumanController.size(), level->lis_SmallHuman.size());

    const int hp = level->MaxHp;
    int* attacks = CountAttacks(*ape);
    ape->StartMove();
    std::vector<int> visited;
    float highest = 0;
    // The condition also does the recording. Until an attack finishes, each call notes the current
    // point if it differs from the last one noted, so 0, 0, 1, 1, 2 is kept as 0, 1, 2. It returns
    // before recording once the count rises, which keeps any point taken up after the attack out
    // of the list.
    ASSERT_TRUE(RunUntil(45, [&] {
        if (*attacks > 0) return true;
        if (game::SignPointAction* p = ape->CurrentPoint())
            if (visited.empty() || visited.back() != p->i_Index) visited.push_back(p->i_Index);
        highest = std::max(highest, ape->tran_Body->position().y);
        return false;
    })) << "points visited: " << visited.size();
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "the lunge is its first attack";
    EXPECT_GT(highest, content::LevelBeasts::kTowerHeight - 1.0f) << "it stood on the tower";
    EXPECT_LT(ape->tran_Body->position().y, 1.0f) << "and jumped down again";
    // The run ends at the first count above zero, so a value of 2 would mean that one frame
    // reported the attack twice.
    EXPECT_EQ(*attacks, 1);
    EXPECT_EQ(level->MaxHp, hp - 1) << "the finished attack reached the level once";

    game::PropGiantsBody* arm = Part(*ape, "LeftArm");
    ASSERT_NE(arm, nullptr);
    ShootOff(*arm);
    EXPECT_TRUE(arm->b_Stump);
    EXPECT_FALSE(ape->b_IsDie);

    // Set before the killing call, because the ending is expected to follow from it: with 100 the
    // ape's object is inactive after 60 frames, while the siren's test sets -1 and expects the
    // body to stay.
    game::GameSetting::Instance().f_RanerAllDestroy = 100;
    const int enemies = level->i_EnemyCount;
    ape->DropOutBody(BodyPart::None, 500, ape->tran_Body->position(), glm::vec3(0));
    EXPECT_TRUE(ape->b_IsDie);
    // No frame has run since the killing call, so the level has to be told of the death within
    // that call.
    EXPECT_EQ(level->i_EnemyCount, enemies - 1) << "its death reached the level";
    Steps(60);
    EXPECT_FALSE(ape->gameObject()->activeSelf()) << "it fell apart into its parts";
    // The tower belongs to the level and must outlast the ape that stood on it.
    EXPECT_TRUE(tower->gameObject()->activeInHierarchy());
}

TEST_F(BeastLevelsTest, TheFlyerFliesHoversFiresLosesAWingWalksAndDies) {
    game::MapController* level = Level("level_desert_17");
    ASSERT_NE(level, nullptr);
    auto* fly = level->GetComponentInChildren<game::CharacterFly>();
    ASSERT_NE(fly, nullptr);
    ASSERT_EQ(level->lis_GiantFlys.size(), 1u);
    const int hp = level->MaxHp;
    int* attacks = CountAttacks(*fly);
    using A = game::CharacterFly::ActionType;
    std::vector<A> states;
    // Stores a state only when it differs from the last one stored. It works on the list by
    // reference, so clearing the list starts a new recording.
    auto record = [&] {
        if (states.empty() || states.back() != fly->actionType) states.push_back(fly->actionType);
    };
    fly->StartMove();
    float highest = 0;
    // Read after StartMove(), so a node chosen by the start itself is not mistaken for the advance
    // that follows the laser.
    const int node = fly->i_FlyNodeIndex;
    // The fifth state is the second FlyToNode, which shows that the laser is over. Stopping there
    // leaves exactly five entries for the comparison below.
    ASSERT_TRUE(RunUntil(40, [&] {
        record();
        highest = std::max(highest, fly->tran_Body->position().y);
        // On to the next node once the laser is done.
        return states.size() >= 5;
    }));
    EXPECT_EQ(states, (std::vector<A>{A::LandToFly, A::FlyToNode, A::FlyClose, A::FlyHover, A::FlyToNode}));
    EXPECT_NE(fly->i_FlyNodeIndex, node) << "its laser sent it on to the next node";
    EXPECT_GT(highest, 20.0f) << "it flew";
    EXPECT_EQ(*attacks, 0);
    EXPECT_EQ(level->MaxHp, hp) << "its laser costs the level nothing";

    game::PropGiantsBody* wing = Part(*fly, "LeftWing");
    ASSERT_NE(wing, nullptr);
    ShootOff(*wing);
    EXPECT_TRUE(wing->b_Stump);
    EXPECT_TRUE(fly->WingLost());
    EXPECT_EQ(fly->actionType, A::FallDown);
    // The fall has already begun, but the first call on the empty list stores the current state,
    // so FallDown still leads the new recording.
    states.clear();
    ASSERT_TRUE(RunUntil(25, [&] {
        record();
        return fly->actionType == A::LandClose;
    }));
    EXPECT_EQ(states, (std::vector<A>{A::FallDown, A::GetUp, A::LandToNode, A::LandClose})) << "it walks now";

    const int enemies = level->i_EnemyCount;
    fly->DropOutBody(BodyPart::None, 500, fly->tran_Body->position(), glm::vec3(0));
    EXPECT_TRUE(fly->b_IsDie);
    // Checked without a single frame in between, unlike the ape, which gets 60 frames to fall
    // apart.
    EXPECT_FALSE(fly->gameObject()->activeSelf());
    EXPECT_EQ(level->i_EnemyCount, enemies - 1);
}

TEST_F(BeastLevelsTest, TheFlyerComesRoundToItsFirstNodeAgainAfterItsLastLaser) {
    // Its laser at the last node sends it back to node 0: its cart must come round to it, or it
    // hangs at the end of its flight for ever, and as its laser costs nothing the level never ends.
    game::MapController* level = Level("level_desert_17");
    ASSERT_NE(level, nullptr);
    auto* fly = level->GetComponentInChildren<game::CharacterFly>();
    ASSERT_NE(fly, nullptr);
    ASSERT_TRUE(fly->node_path);
    const int nodes = static_cast<int>(fly->node_path->waypoints().size());
    ASSERT_GE(nodes, 2);
    fly->StartMove();
    using A = game::CharacterFly::ActionType;
    int hovers = 0;
    A last = fly->actionType;
    // Counts entries into FlyClose, one for each node reached. With 4 waypoints it needs a fifth
    // arrival within 100 seconds, and a path of 4 nodes can give a fifth only by starting over.
    ASSERT_TRUE(RunUntil(20.0f * static_cast<float>(nodes + 1), [&] {
        if (fly->actionType != last && fly->actionType == A::FlyClose) ++hovers;
        last = fly->actionType;
        return hovers > nodes;
    })) << "it stopped after " << hovers << " of " << nodes + 1 << " nodes, in state " << static_cast<int>(fly->actionType);
}

TEST_F(BeastLevelsTest, TheSirenKeepsToTheSeaStrikesFromTheQuaysEdgeAndDies) {
    game::MapController* level = Level("level_harbor_8");
    ASSERT_NE(level, nullptr);
    auto* siren = level->GetComponentInChildren<game::CharacterSiren>();
    ASSERT_NE(siren, nullptr);
    ASSERT_EQ(level->lis_CharacterSiren.size(), 1u);
    ASSERT_GE(siren->lis_SignPointAction.size(), 5u);
    for (const auto& p : siren->lis_SignPointAction)
        EXPECT_GT(p->transform()->position().z, content::LevelBeasts::kSeaEdge) << p->gameObject()->name() << " is in the sea";

    const int hp = level->MaxHp;
    int* attacks = CountAttacks(*siren);
    // From near the end of its swim in: the last walk point before the attack.
    siren->i_NodeIndex = 3;
    // The index and the body's place are set together and before StartMove(), so the siren starts
    // 8 units further out along z than the very point it is heading for.
    siren->tran_Body->SetPosition(siren->lis_SignPointAction[3]->transform()->position() + glm::vec3(0, 0, 8));
    siren->StartMove();
    float lowestZ = 1e9f, maxHeight = 0;
    ASSERT_TRUE(RunUntil(40, [&] {
        const glm::vec3 at = siren->tran_Body->position();
        lowestZ = std::min(lowestZ, at.z);
        // Height counts only while there is a current point. The absolute value catches sinking as
        // well as rising.
        if (siren->CurrentPoint()) maxHeight = std::max(maxHeight, std::abs(at.y));
        return *attacks > 0;
    }));
    EXPECT_GT(lowestZ, content::LevelBeasts::kSeaEdge) << "it never left the water";
    EXPECT_LT(maxHeight, 0.01f);
    EXPECT_EQ(level->MaxHp, hp - 1);

    game::PropGiantsBody* arm = Part(*siren, "RightArm");
    ASSERT_NE(arm, nullptr);
    ShootOff(*arm);
    EXPECT_TRUE(arm->b_Stump);

    game::GameSetting::Instance().f_RanerAllDestroy = -1;
    const int enemies = level->i_EnemyCount;
    siren->DropOutBody(BodyPart::None, 500, siren->tran_Body->position(), glm::vec3(0));
    EXPECT_TRUE(siren->b_IsDie);
    EXPECT_EQ(level->i_EnemyCount, enemies - 1);
    // The same 60 frames after which the ape's object is inactive, so a body that vanished late
    // would be caught too.
    Steps(60);
    EXPECT_TRUE(siren->gameObject()->activeSelf()) << "the body stays whole as a corpse";
}

}  // namespace
