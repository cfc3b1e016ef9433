/*
 * Drives the ape and the siren along lists of sign points and checks how they walk, idle, jump,
 * attack, lose limbs and die. MakeWalker builds a complete character with a bare animator, a
 * ragdoll and its points, then loads and activates it. Tests step the world, raise by hand the
 * events an animation would send, and read the outcome from animator parameters and the current
 * point. The fixture's animator and point list belong to the walker made last, so checks on them
 * must come before another is made.
 */
#include <set>

#include <gtest/gtest.h>

#include "game/data/GameSetting.h"
#include "game/enemies/CharacterKingKong.h"
#include "game/enemies/CharacterSiren.h"
#include "game/enemies/EnemyFixture.h"
#include "game/level/SignPointAction.h"

using Type = game::SignPointAction::SignPointType;
using game::BodyPart;

namespace {

// Only the position has to be given: {{0, 0, 10}} is a walking point that is not skipped and idles
// for 1.
struct PointSetup {
    glm::vec3 at;
    Type type = Type::Walk;
    bool skip = false;
    float idle = 1;
};

// The attack operations the ape and the siren share with the giant: the trigger each starts with the
// limbs it has left, or none.
enum class Op { Fly, Throw, Land, Human, Laser };

// The limbs in lost are removed before the operation runs. Where allowed names several triggers,
// the choice among them is random, but exactly one must be set.
struct AttackCase {
    const char* what;
    Op op;
    std::vector<BodyPart> lost;
    std::set<std::string> allowed;  // the operation sets exactly one of these; empty: none
    bool canAttackAfter;            // b_CanAttack afterwards, having been cleared before
};

// One table for both characters, built on the first call. The rows show how limbs decide: a slap
// needs an arm and both legs, a fist needs just an arm, the kick needs both legs, and the laser
// needs the head and at least one leg.
const std::vector<AttackCase>& AttackCases() {
    static const std::vector<AttackCase> cases = {
        {"a slap with the left hand", Op::Fly, {}, {"t_slap_l"}, false},
        {"a slap with the right hand when the left arm is gone", Op::Fly, {BodyPart::LeftArm}, {"t_slap_r"}, false},
        {"no slap without arms", Op::Fly, {BodyPart::LeftArm, BodyPart::RightArm}, {}, false},
        {"no slap on one leg", Op::Fly, {BodyPart::RightThigh}, {}, false},
        {"a pick-up with the left hand", Op::Throw, {}, {"t_pick_l"}, false},
        {"a pick-up with the right hand", Op::Throw, {BodyPart::LeftArm}, {"t_pick_r"}, false},
        {"no pick-up on one leg", Op::Throw, {BodyPart::LeftThigh}, {}, false},
        {"a kick or either fist", Op::Land, {}, {"t_fists_foot", "t_fists_l", "t_fists_r"}, false},
        {"only fists on one leg", Op::Land, {BodyPart::LeftThigh}, {"t_fists_l", "t_fists_r"}, false},
        {"only the kick without arms", Op::Land, {BodyPart::LeftArm, BodyPart::RightArm}, {"t_fists_foot"}, false},
        {"nothing left to strike with", Op::Land,
         {BodyPart::LeftArm, BodyPart::RightArm, BodyPart::LeftThigh}, {}, false},
        {"a trample on both legs", Op::Human, {BodyPart::LeftArm}, {"t_trample"}, false},
        {"no trample on one leg", Op::Human, {BodyPart::RightThigh}, {}, false},
        {"the laser", Op::Laser, {BodyPart::LeftThigh}, {"t_laser"}, false},
        {"no laser without a head: it may attack again", Op::Laser, {BodyPart::Head}, {}, true},
        {"no laser without legs: it may attack again", Op::Laser,
         {BodyPart::LeftThigh, BodyPart::RightThigh}, {}, true},
    };
    return cases;
}

// All triggers are looked at, not just the allowed ones, so an unexpected extra one fails the
// case. Each name here must also be declared as a parameter in MakeWalker.
const char* const kAttackTriggers[] = {"t_slap_l",  "t_slap_r",  "t_pick_l",     "t_pick_r",  "t_fists_l",
                                       "t_fists_r", "t_fists_foot", "t_trample", "t_laser"};

// A walker whose attack flag can be cleared as an attack under way would.
template <class T>
class Attacker : public T {
public:
    // The base class is a template parameter, so the inherited member is found only through
    // this->.
    void SetCanAttack(bool value) { this->b_CanAttack = value; }
};

class WalkerTest : public enemy_test::EnemyTest {
protected:
    // Replaced by each MakeWalker call, as are the points below; an earlier walker can no longer
    // be read through them.
    engine::Animator* animator = nullptr;
    std::vector<game::SignPointAction*> points;

    // Builds the character inactive, adds body, ragdoll and points, loads everything, and only
    // then activates it and steps twice. Points are children of one holder in the order of setups,
    // and that order is the route.
    template <class T>
    T* MakeWalker(const std::vector<PointSetup>& setups, const glm::vec3& at = {0, 0, 0}) {
        engine::GameObject* root = Make("walker", level->transform());
        root->SetActive(false);
        root->transform()->SetPosition(at);
        T* walker = root->AddComponent<T>();
        engine::GameObject* body = Make("body", root->transform());
        animator = body->AddComponent<engine::Animator>();
        nlohmann::json params = nlohmann::json::array();
        for (const char* b : {"Move", "LeftArm", "RightArm", "LeftThigh", "RightThigh", "Head"})
            params.push_back({{"name", b}, {"type", "bool"}});
        // i_Attack is declared as a float despite its prefix, and the siren test reads it as one.
        for (const char* f : {"f_speed", "f_SuddenAttack", "f_Attack", "i_Attack"})
            params.push_back({{"name", f}, {"type", "float"}});
        for (const char* t : {"t_JumpTower", "t_JumpPoint", "t_SuddenAttack", "t_Attack", "t_Roar", "t_Angry",
                              "t_slap_l", "t_slap_r", "t_pick_l", "t_pick_r", "t_fists_l", "t_fists_r",
                              "t_fists_foot", "t_trample", "t_laser"})
            params.push_back({{"name", t}, {"type", "trigger"}});
        std::string error;
        // A single state without transitions: nothing consumes a trigger, so once set it stays set
        // and GetBool can read it later.
        animator->SetController(engine::AnimatorController::FromJson(
            {{"parameters", params}, {"states", {{{"name", "idle"}}}}}, "test/walker", error));
        body->AddComponent<game::UGUIAnimationEvent>();
        engine::GameObject* ragdoll = Make("ragdoll", root->transform());
        ragdoll->AddComponent<engine::RagdollRoot>();
        ragdoll->AddComponent<engine::RagdollBalance>();
        // Only the body and the left arm get part objects. The loss of other limbs is still
        // recorded, as CheckAttackOperations confirms through LimbLost.
        MakePart(body->transform(), "Body", BodyPart::Body, {0, 6, 0}, ragdoll->transform());
        MakePart(body->transform(), "LeftArm", BodyPart::LeftArm, {-2, 7, 0}, ragdoll->transform());
        engine::GameObject* holder = Make("SignPoint", root->transform());
        points.clear();
        for (const auto& s : setups) {
            engine::GameObject* p = Make("point", holder->transform());
            p->transform()->SetPosition(s.at);
            auto* point = p->AddComponent<game::SignPointAction>();
            point->en_SignPointType = s.type;
            point->b_Skip = s.skip;
            point->f_IdleTime = s.idle;
            point->f_MoveSpeed = 2.0f;
            points.push_back(point);
        }
        // Loading comes after all children exist, so the points are there to be numbered, and
        // before activation.
        game::CommonInheritTool::DoLoadAll(*root);
        root->SetActive(true);
        Steps(2);
        return walker;
    }
    template <class T>
    Attacker<T>* MakeAttacker() {
        // A single walking point at the origin, where the walker itself is made.
        return MakeWalker<Attacker<T>>({{{0, 0, 0}}});
    }
    // Runs the whole table with a new walker for each row, so lost limbs and set triggers do not
    // carry over.
    template <class T>
    void CheckAttackOperations() {
        for (const AttackCase& c : AttackCases()) {
            SCOPED_TRACE(c.what);
            Attacker<T>* walker = MakeAttacker<T>();
            for (BodyPart part : c.lost) walker->DropOutBody(part, 1, glm::vec3(0), glm::vec3(0));
            // Checked after all removals, so a later loss that undid an earlier one would show.
            for (BodyPart part : c.lost) EXPECT_TRUE(walker->LimbLost(part));
            // Cleared first, so that a true flag afterwards can only come from the operation
            // itself. Only the laser that cannot fire gives it back; a slap without arms, for
            // example, leaves it false.
            walker->SetCanAttack(false);
            switch (c.op) {
                case Op::Fly: walker->AttackFly(); break;
                case Op::Throw: walker->AttackThrow(); break;
                case Op::Land: walker->AttackLand(); break;
                case Op::Human: walker->AttackHuman(); break;
                case Op::Laser: walker->AttackLaser(); break;
            }
            std::set<std::string> set;
            for (const char* t : kAttackTriggers)
                if (animator->GetBool(t)) set.insert(t);
            if (c.allowed.empty()) {
                EXPECT_TRUE(set.empty());
            } else {
                // Exactly one, even for the row that allows a kick and both fists; this also keeps
                // the dereference below valid.
                ASSERT_EQ(set.size(), 1u);
                EXPECT_TRUE(c.allowed.count(*set.begin())) << *set.begin();
            }
            EXPECT_EQ(walker->CanAttack(), c.canAttackAfter);
            // Losing up to three limbs here must not kill the walker.
            EXPECT_FALSE(walker->b_IsDie);
        }
    }
    // Gives -1 when there is no current point, since no entry in the list is null.
    int Index(const game::SignPointWalker& w) const {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i] == w.CurrentPoint()) return static_cast<int>(i);
        return -1;
    }
    // Steps until the current point changes; returns its index (-1 when none).
    int NextPoint(game::SignPointWalker& w, double limit) {
        const int from = Index(w);
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            world.Step(kFrame);
            if (Index(w) != from) return Index(w);
        }
        // When time runs out the old index comes back, so a walker that is stuck fails the
        // caller's comparison.
        return Index(w);
    }
};

TEST_F(WalkerTest, TheApeWalksItsPointsInOrderAndStartsOver) {
    Ground();
    auto* ape = MakeWalker<game::CharacterKingKong>(
        {{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}});
    // The points were created under the name "point"; loading renames and numbers them by their
    // place in the route.
    EXPECT_EQ(points[1]->gameObject()->name(), "sign_1");
    EXPECT_EQ(points[2]->i_Index, 2);
    EXPECT_NEAR(glm::length(ape->tran_Body->position() - points[0]->transform()->position()), 0.0f, 1e-3f)
        << "made at its first point";
    ape->StartMove();
    EXPECT_EQ(Index(*ape), 0);
    // It already stands on point 0, so 5 s are enough here, while each later change needs a walk
    // of 10 units first.
    EXPECT_EQ(NextPoint(*ape, 5), 1);
    EXPECT_EQ(NextPoint(*ape, 20), 2);
    EXPECT_EQ(NextPoint(*ape, 20), 0);
    EXPECT_TRUE(animator->GetBool("Move"));
}

TEST_F(WalkerTest, AfterAKnockDownItHeadsForTheSamePointPassingSkippedOnes) {
    auto* ape = MakeWalker<game::CharacterKingKong>(
        {{{0, 0, 0}}, {{0, 0, 50}}, {{0, 0, 100}}, {{0, 0, 150}}, {{0, 0, 200}}});
    // No time passes until the knock-down at the end, so the index moves only through the direct
    // calls: 0 at the start, then 1, 2 and 3.
    ape->StartMove();
    ape->ToNextSignPoint(false);
    ape->ToNextSignPoint(false);
    ape->ToNextSignPoint(false);
    ASSERT_EQ(Index(*ape), 3);
    // The argument true stands for a return after a knock-down: it chooses the interrupted point
    // again instead of the one after it.
    ape->ToNextSignPoint(true);
    EXPECT_EQ(Index(*ape), 3) << "heading for point 3 again";
    // A normal call would have gone from 3 to 4, but the knock-down call before it left the index
    // on 3, so 3 is chosen once more.
    ape->ToNextSignPoint(false);
    EXPECT_EQ(Index(*ape), 3) << "the index was left on it";
    // Skipping is looked up at the time of the call, so the flag can change after loading; the
    // search then goes on from 3 to 4.
    points[3]->b_Skip = true;
    ape->ToNextSignPoint(true);
    EXPECT_EQ(Index(*ape), 4) << "a skipped point is passed after a knock-down";

    // Through the balance behaviour: knocked down, it drops its point; balanced again, it picks it up.
    ape->sBalance->KnockDown();
    Run(0.1);
    EXPECT_EQ(ape->CurrentPoint(), nullptr);
}

TEST_F(WalkerTest, AnApeWithNoPointsStaysIdle) {
    Ground();
    // The holder for the points still exists but has no children, so this covers an empty route.
    auto* ape = MakeWalker<game::CharacterKingKong>({});
    const glm::vec3 start = ape->tran_Body->position();
    ape->StartMove();
    Run(2);
    EXPECT_EQ(ape->CurrentPoint(), nullptr);
    EXPECT_NEAR(glm::length(ape->tran_Body->position() - start), 0.0f, 1e-5f);
}

TEST_F(WalkerTest, TheApeTurnsJumpsAndMovesOnWhenTheJumpEnds) {
    Ground();
    auto* ape = MakeWalker<game::CharacterKingKong>({{{0, 0, 0}, Type::JumpToPoint}, {{0, 0, 12}}});
    ape->StartMove();
    // Time to turn towards the next point and set the jump trigger; the ape then waits for the
    // animation's events.
    Run(3);
    EXPECT_TRUE(animator->GetBool("t_JumpPoint"));
    EXPECT_TRUE(ape->Waiting());
    // The jump takes two events: this one starts the movement, and AnimatorComplete, raised after
    // 1.6 s, ends the wait and makes point 1 current.
    ape->animationEvent->DoCallBackEvent("DoJumpPoint");
    Run(1.6);
    ape->animationEvent->DoCallBackEvent("AnimatorComplete");
    EXPECT_FALSE(ape->Waiting());
    EXPECT_EQ(Index(*ape), 1);
}

TEST_F(WalkerTest, TheApeAttacksThePointsHumansAndMovesOnWhenTheyAreDead) {
    Ground();
    game::SmallHumanController* human = MakeHuman({0, 0, 14});
    auto* ape = MakeWalker<game::CharacterKingKong>({{{0, 0, 0}, Type::Attack}, {{20, 0, 0}}});
    // The human is attached after the walker is made, because MakeWalker creates the points, and
    // before StartMove, so the point has a target on arrival.
    points[0]->lis_SmallHumanController.emplace_back(human);
    int attacks = 0;
    ape->ED_ActionComplete.Add([&](game::CharacterController*) { ++attacks; });
    ape->StartMove();
    // Long enough to reach the attack. The attack flag then stays cleared until AttackComplete is
    // raised below.
    Run(8);
    EXPECT_TRUE(animator->GetBool("t_Attack"));
    EXPECT_FALSE(ape->CanAttack());
    ape->animationEvent->DoCallBackEvent("AttackComplete");
    EXPECT_EQ(attacks, 1);
    // The point is left only when none of its humans is alive; the completed attack alone did not
    // kill this one.
    human->DoDie();
    EXPECT_EQ(NextPoint(*ape, 5), 1) << "nobody left: it plays the point animation and moves on";
}

TEST_F(WalkerTest, TheSirenWaitsItsIdleTimeAtARandomIdlePointAndKeepsToHeightZero) {
    Ground();
    // The second point lies 4 units up, so the height check below would fail if the siren followed
    // its point's height.
    auto* siren = MakeWalker<game::CharacterSiren>({{{0, 0, 0}, Type::RandomIdle, false, 2.0f}, {{0, 4, 12}}});
    siren->StartMove();
    // 1.5 s is inside the idle time of 2 s; the next 0.7 s bring the total to 2.2 s, just past it.
    Run(1.5);
    EXPECT_EQ(Index(*siren), 0);
    Run(0.7);
    EXPECT_EQ(Index(*siren), 1) << "about 2 s after arriving";
    // Checked after each of the 120 frames, so even a brief rise off the ground is caught.
    for (int i = 0; i < 120; ++i) {
        world.Step(kFrame);
        ASSERT_NEAR(siren->tran_Body->position().y, 0.0f, 1e-5f) << "the siren walks at height 0";
    }
}

TEST_F(WalkerTest, TheSirensAttacksDrawAmongThreeVariants) {
    Ground();
    game::SmallHumanController* human = MakeHuman({0, 0, 4});
    // There is one point and its human is never killed, so the siren keeps attacking from the same
    // place.
    auto* siren = MakeWalker<game::CharacterSiren>({{{0, 0, 0}, Type::Attack}});
    points[0]->lis_SmallHumanController.emplace_back(human);
    siren->StartMove();
    std::set<int> variants;
    for (int attack = 0; attack < 12; ++attack) {
        // Waits for the next attack to begin, at most 360 frames; the assertion after it tells a
        // start from a timeout.
        for (int i = 0; i < 60 * 6 && siren->CanAttack(); ++i)
            world.Step(kFrame);
        ASSERT_FALSE(siren->CanAttack());
        const float v = animator->GetFloat("i_Attack");
        // The variant must be a whole number: 1.5 would turn into 1 and fail.
        EXPECT_EQ(v, static_cast<float>(static_cast<int>(v)));
        variants.insert(static_cast<int>(v));
        // Ends the attack and so allows the next one; without it the flag would stay cleared and
        // the following round would read the same draw.
        siren->animationEvent->DoCallBackEvent("AttackComplete");
    }
    EXPECT_EQ(variants, (std::set<int>{0, 1, 2}));
}

TEST_F(WalkerTest, AHitDeathLeavesACorpseOrPiecesByTheSettingAndBonusTargetsAlwaysFallApart) {
    struct Case {
        // The setting is tried at 100, which must give pieces, and at -1, which must leave a
        // corpse unless the character is a bonus target.
        float setting;
        bool award;
        bool apart;
    };
    for (const Case c : {Case{100, false, true}, Case{-1, false, false}, Case{-1, true, true}}) {
        game::GameSetting::Instance().f_RanerAllDestroy = c.setting;
        auto* ape = MakeWalker<game::CharacterKingKong>({{{0, 0, 0}}});
        ape->b_Award = c.award;
        ape->DoDie(glm::vec3(0));
        Run(0.8);
        for (const auto& part : ape->s_PropGiantsBody) {
            // Every part becomes a stump in both outcomes; the hit mesh is what tells pieces from
            // a corpse.
            EXPECT_TRUE(part->b_Stump);
            EXPECT_EQ(static_cast<bool>(part->HitMeshFilter), c.apart) << c.setting << " " << c.award;
        }
        // A character that fell apart is switched off as a whole, while a corpse stays active.
        EXPECT_EQ(ape->gameObject()->activeSelf(), !c.apart);
    }
    // The settings object is shared with the other tests in this process, so the value is set to
    // 30 again. The checks above are all EXPECTs, which do not leave the test early.
    game::GameSetting::Instance().f_RanerAllDestroy = 30;
}

TEST_F(WalkerTest, TheApesAttackOperationsFollowTheGiantsLimbRules) {
    CheckAttackOperations<game::CharacterKingKong>();
}

TEST_F(WalkerTest, TheSirensAttackOperationsFollowTheGiantsLimbRules) {
    CheckAttackOperations<game::CharacterSiren>();
}

TEST_F(WalkerTest, AKickOrAFistIsDrawnAmongAllThree) {
    std::set<std::string> drawn;
    // Stops as soon as all three have been seen, with 40 tries as the limit.
    for (int i = 0; i < 40 && drawn.size() < 3; ++i) {
        // A fresh ape for each draw, because triggers stay set and an old one would otherwise be
        // counted again.
        auto* ape = MakeAttacker<game::CharacterKingKong>();
        ape->AttackLand();
        for (const char* t : {"t_fists_foot", "t_fists_l", "t_fists_r"})
            if (animator->GetBool(t)) drawn.insert(t);
    }
    EXPECT_EQ(drawn.size(), 3u);
}

}  // namespace
