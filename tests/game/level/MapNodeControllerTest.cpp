/*
 * Tests the route of level nodes between two levels, and the row of five level numbers. For the
 * route, the fixture saves the node and chest templates, then MakeRoute stores the chapter and the
 * two styles, builds the scene by hand and calls LoadMap. The tests compare the chosen levels and
 * node positions, or call StartMove and step through the finish, the payment and the walk. The
 * level row is built from plain objects and checked through the texts and marks it shows.
 */
#include "game/level/MapNodeController.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/MoneyManager.h"
#include "game/level/LevelCastFixture.h"
#include "game/level/LevelTips.h"
#include "game/level/MapNode.h"

using namespace game;

namespace {

// Builds the smallest controller with one parameter, so that the walker's b_run can be set and
// read back. The nested braces matter to the JSON library: a list of name and value pairs becomes
// an object, and the extra pair around it makes an array, so clips reads as [{"name": "idle",
// "length": 1}].
std::shared_ptr<engine::AnimatorController> Controller(const char* parameter, const char* type) {
    std::string error;
    auto c = engine::AnimatorController::FromJson(
        {{"parameters", {{{"name", parameter}, {"type", type}}}},
         {"clips", {{{"name", "idle"}, {"length", 1}}}},
         {"states", {{{"name", "idle"}, {"clip", "idle"}}}}},
        "test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

class MapNodeControllerTest : public level_test::LevelWorldTest {
protected:
    MapNodeController* route = nullptr;
    engine::GameObject* walker = nullptr;

    void SetUp() override {
        // The base must run first, as it creates the cast and the folder settings that
        // WriteTemplate and the later loading rely on.
        LevelWorldTest::SetUp();
        WriteTemplate("Entities/Prefabs/Node/node_city_nomal", [](engine::World& w) {
            return w.CreateGameObject("node_city_nomal");
        });
        WriteTemplate("Entities/Prefabs/Node/node_city_finish", [](engine::World& w) {
            return w.CreateGameObject("node_city_finish");
        });
        WriteTemplate("Effect/Prefabs/Treasurechest", [](engine::World& w) {
            engine::GameObject* box = w.CreateGameObject("Treasurechest");
            box->AddComponent<engine::Animator>();
            return box;
        });
    }

    // The route of the game scene: a template node (a base, the stand point, the next node's place 10
    // units ahead and the box holder), the walker and the cut overlay.
    void MakeRoute(int chapter, const std::string& now = "0", const std::string& next = "1") {
        // The chapter and both styles have to be stored before LoadMap at the end, which picks the
        // route from them.
        GamePlayerPrefs_SetChapter(chapter);
        Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NowSceneStyle, now);
        Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NextSceneStyle, next);
        engine::GameObject* root = Make("MapNodeController");
        route = root->AddComponent<MapNodeController>();
        engine::GameObject* node = Make("node", root->transform());
        auto* mapNode = node->AddComponent<MapNode>();
        mapNode->tran_MovePos = Make("pos", node->transform())->transform();
        engine::GameObject* nextPos = Make("next", node->transform());
        nextPos->transform()->SetLocalPosition({0, 0, 10});
        mapNode->tran_NextNode = nextPos->transform();
        mapNode->tran_TreasureBox = Make("box", node->transform())->transform();
        // The template node is switched off, while the nodes made from it are expected to be
        // active.
        node->SetActive(false);
        route->mapNode = mapNode;
        walker = Make("walker");
        auto* an = walker->AddComponent<engine::Animator>();
        an->SetController(Controller("b_run", "bool"));
        route->an_ch = an;
        engine::GameObject* cut = Make("cut");
        route->mCutScreen = cut->AddComponent<engine::CanvasGroup>();
        cut->SetActive(false);
        route->LoadMap();
    }
    static void GamePlayerPrefs_SetChapter(int chapter) {
        // The chapter can only be raised, one at a time. If it is already at or above the wanted
        // value, it stays as it is.
        GameManager::Inst();
        while (GameManager::Inst().Chapter() < chapter)
            GameManager::Inst().AddChapter();
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& row : route->lis_Path)
            keys.push_back(row->key);
        return keys;
    }
    // This is the stand point in world space, the place where the walker stops, and not the origin
    // of the node.
    glm::vec3 NodePos(std::size_t i) const { return route->lis_MapNodes[i]->tran_MovePos->position(); }
    int Gold() { return MoneyManager::Instance()->GetMoney(MoneyType::Gold).i_Count; }
};

TEST_F(MapNodeControllerTest, ChapterOneRunsThroughTheStyleItsBossAndTheNextStyle) {
    MakeRoute(1);
    // Chapter 1 has no level before it, so the route opens with City1 itself. The six entries of
    // the style leave room for one from the next style to make seven.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"City1", "City2", "City3", "City4", "City5", "CityBoss", "Harbor8"}));
    ASSERT_EQ(route->lis_MapNodes.size(), 7u);
    EXPECT_EQ(route->lis_MapNodes[0]->gameObject()->name(), "City1");
    EXPECT_TRUE(route->lis_MapNodes[0]->gameObject()->activeSelf());
    // Each node stands where the one before it placed the next.
    EXPECT_NEAR(glm::distance(NodePos(0), NodePos(1)), 10, 1e-3);
    EXPECT_EQ(walker->transform()->position(), NodePos(0));
    // Node models: the normal one shown, the finished one hidden; City3 carries a box of 100 gold.
    EXPECT_TRUE(route->lis_MapNodes[0]->go_Nomal);
    EXPECT_FALSE(route->lis_MapNodes[0]->go_Finish->activeSelf());
    EXPECT_TRUE(route->lis_MapNodes[2]->ps_TreasureBox);
    EXPECT_EQ(route->lis_MapNodes[2]->i_Gold, 100);
    EXPECT_FALSE(route->lis_MapNodes[1]->ps_TreasureBox);
}

TEST_F(MapNodeControllerTest, ALevelInsideTheListStartsOneBeforeIt) {
    MakeRoute(10, "1", "2");  // Harbor10 is at list position 2
    // The level at position 2 starts the route at position 1, Harbor9. Five entries remain in this
    // style, so two from the next fill up the seven, and the walker stands on node 1, the current
    // level.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Harbor9", "Harbor10", "Harbor11", "Harbor12", "HarborBoss",
                                                "Desert15", "Desert16"}));
    EXPECT_EQ(walker->transform()->position(), NodePos(1));
}

TEST_F(MapNodeControllerTest, ALevelNotInTheListLeadsInWithThePreviousStylesFifthLevelAndBoss) {
    MakeRoute(20, "1", "2");
    // Two lead-in entries and the first five of the style make the seven.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"City5", "CityBoss", "Harbor8", "Harbor9", "Harbor10", "Harbor11",
                                                "Harbor12"}));
}

TEST_F(MapNodeControllerTest, OutOfRangeStylesGiveAShortRouteAndTheWalkIsSkipped) {
    MakeRoute(2, "17", "19");
    EXPECT_TRUE(route->lis_Path.empty());
    bool rested = false;
    // No step is taken before the check, so with an empty route the callback must run inside
    // StartMove itself.
    route->StartMove([&] { rested = true; });
    EXPECT_TRUE(rested);
}

TEST_F(MapNodeControllerTest, ATreasureBoxIsPaidOnceAndTheWalkWaitsLongerForIt) {
    MakeRoute(3);  // the chapter just advanced to 3: node 1 (City3, a box of 100) is finished
    ASSERT_EQ(Keys()[1], "City3");
    // The balance is compared with its value before the walk, so the test does not depend on the
    // starting amount.
    const int before = Gold();
    bool rested = false;
    route->StartMove([&] { rested = true; });
    // At 60 steps a second the checks fall at about 0.53 s (finished), 1.0 s (paid), 2.08 s (still
    // waiting) and 2.58 s (walking). The walk is due at 0.5 + 2 = 2.5 s, between the last two.
    Steps(32);  // 0.5 s: the node is finished
    EXPECT_TRUE(route->lis_MapNodes[1]->go_Finish->activeSelf());
    EXPECT_FALSE(route->lis_MapNodes[1]->go_Nomal->activeSelf());
    Steps(28);  // the flight (no template here) pays at once after 0.4 s
    EXPECT_EQ(Gold(), before + 100);
    // 1.5 s after the finish the walk has not begun: a box makes it wait 2 s.
    Steps(65);
    EXPECT_FALSE(walker->GetComponent<engine::Animator>()->GetBool("b_run"));
    Steps(30);
    EXPECT_TRUE(walker->GetComponent<engine::Animator>()->GetBool("b_run"));
    // These 245 steps are a little over four seconds, enough for the walk to end at node 2. The
    // callback is checked one second after that.
    Steps(4 * 60 + 5);
    EXPECT_FALSE(walker->GetComponent<engine::Animator>()->GetBool("b_run"));
    EXPECT_NEAR(glm::distance(walker->transform()->position(), NodePos(2)), 0, 1e-3);
    Steps(60);
    EXPECT_TRUE(rested);
    // Checked again at the end, since neither the walk nor the arrival may pay the box a second
    // time.
    EXPECT_EQ(Gold(), before + 100);
}

TEST_F(MapNodeControllerTest, APlainNodeWalksAfterOneAndAHalfSeconds) {
    MakeRoute(4);  // node 1 is City4, no box
    route->StartMove({});
    // The walk is due at 0.5 + 1.5 = 2.0 s and 122 steps are about 2.03 s. A node with a box would
    // still be waiting until 2.5 s.
    Steps(30 + 92);
    EXPECT_TRUE(walker->GetComponent<engine::Animator>()->GetBool("b_run"));
}

class LevelTipsTest : public level_test::LevelWorldTest {};

TEST_F(LevelTipsTest, ChapterTwelveShowsElevenToFifteenWithElevenDone) {
    engine::GameObject* root = Make("LevelTips");
    for (int i = 0; i < 5; ++i) {
        // DoLoad fills the lists from these children, so the slots must exist before it is called.
        engine::GameObject* slot = Make("level_" + std::to_string(i), root->transform());
        Make("Text", slot->transform())->AddComponent<engine::Text>();
        Make("end", slot->transform());
        Make("now", slot->transform());
    }
    auto* tips = root->AddComponent<LevelTips>();
    tips->DoLoad();
    tips->Show(12);
    std::vector<std::string> texts;
    for (int i = 0; i < 5; ++i) {
        texts.push_back(tips->Tx_Levels[i]->text);
        // For 12 the row starts at 11: slot 0 is done, slot 1 is the current level, and the
        // remaining slots carry neither mark.
        EXPECT_EQ(tips->EndLevels[i]->activeSelf(), i < 1) << i;
        EXPECT_EQ(tips->NowLevels[i]->activeSelf(), i == 1) << i;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"11", "12", "13", "14", "15"}));
    // 5 closes its group of five: the row must read from 1 with the last slot current, not move on
    // to the next five.
    tips->Show(5);
    EXPECT_EQ(tips->Tx_Levels[0]->text, "1");
    EXPECT_TRUE(tips->NowLevels[4]->activeSelf());

    // A copy (what the home screen's template is) marks its own slots, not the original's.
    engine::GameObject* copy = world.Instantiate(*root);
    auto* copied = copy->GetComponent<LevelTips>();
    ASSERT_NE(copied, nullptr);
    copied->Show(3);
    ASSERT_TRUE(copied->Tx_Levels[2]);
    // The text sits in a slot and the slot under the root, so two parents up must be the copy and
    // not the original.
    EXPECT_EQ(copied->Tx_Levels[2]->gameObject()->transform()->parent()->parent(), copy->transform());
    EXPECT_EQ(copied->Tx_Levels[2]->text, "3");
    EXPECT_TRUE(copied->NowLevels[2]->activeSelf());
    EXPECT_EQ(tips->Tx_Levels[0]->text, "1");
}

}  // namespace
