/*
 * Checks how a shot is resolved: the order of ray hits, the damage of a hit, the spread of its
 * direction and the schedule that runs delayed callbacks. The first tests call PlayerView's static
 * functions with hand-made inputs. The schedule test steps the fixture's world to let time pass,
 * and the last one builds a player rig to check that the view feeds the stored range level into
 * its damage.
 */
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "game/player/PlayerView.h"
#include "game/services/TimerManager.h"
#include "game/player/PlayerFixture.h"

using game::PlayerView;

namespace {

class ShotResolutionTest : public testing_support::WorldTest {
protected:
    void SetUp() override { world.MakeCurrent(); }
    // Adding 0.5 before the cast rounds to the nearest step, so a quotient just under a whole
    // number does not lose one; 0.2 seconds gives 20 steps.
    void Run(double seconds) { Steps(static_cast<int>(seconds / 0.01 + 0.5), 0.01); }
};
class ShotDamageTest : public player_test::PlayerTest {};

TEST_F(ShotResolutionTest, HitsAreOrderedNearestFirstAndEqualDistancesKeepTheirOrder) {
    std::vector<engine::RaycastHit> hits(5);
    const float distances[] = {30, 5, 12, 5, 0};
    for (int i = 0; i < 5; ++i) {
        hits[i].distance = distances[i];
        hits[i].point = glm::vec3(static_cast<float>(i), 0, 0);  // the cast order
    }
    EXPECT_LT(PlayerView::RaycastHitComparer(hits[1], hits[0]), 0);
    EXPECT_GT(PlayerView::RaycastHitComparer(hits[0], hits[1]), 0);
    EXPECT_EQ(PlayerView::RaycastHitComparer(hits[1], hits[3]), 0);
    PlayerView::SortHits(hits);
    std::vector<float> order;
    for (const auto& h : hits) order.push_back(h.point.x);
    // Sorted distances 0, 5, 5, 12, 30 belong to casts 4, 1, 3, 2, 0. The two hits at 5 must stay
    // 1 then 3, which an unstable sort would not guarantee.
    EXPECT_EQ(order, (std::vector<float>{4, 1, 3, 2, 0}));
}

TEST_F(ShotResolutionTest, DamageFallsSevenAChapterAndNeverBelowTheWeaponsFloor) {
    game::WeaponTemplate weapon;
    weapon.BaseDamage = 100;
    weapon.MinDamage = 40;
    struct Case {
        int range, chapter, damage;
    };
    // The ends of the int range (a hand-edited store, a designer value) neither overflow nor wrap.
    constexpr int kMax = std::numeric_limits<int>::max();
    // A range level adds 4 and a chapter takes 7: {3, 10} gives 100 + 12 - 70 = 42, while {0, 9}
    // gives 37 and is raised to 40.
    for (const Case c : {Case{0, 1, 93}, Case{5, 1, 113}, Case{0, 8, 44}, Case{0, 9, 40}, Case{0, 500, 40}, Case{3, 10, 42},
                         Case{0, kMax, 40}, Case{kMax, 1, kMax}, Case{kMax, kMax, 40}}) {
        SCOPED_TRACE(testing::Message() << c.range << " " << c.chapter);
        EXPECT_EQ(PlayerView::ShotDamage(weapon, c.range, c.chapter), c.damage);
    }
}

TEST_F(ShotResolutionTest, WithoutRecoilFirstPersonShotsGoExactlyAlongTheBaseDirection) {
    engine::Random random(7);
    const glm::vec3 n = glm::normalize(glm::vec3(0.1f, 0.2f, 1));
    // With recoil 0 even a jump of 2.0 must leave the vector unchanged, hence exact equality.
    EXPECT_EQ(PlayerView::SpreadDirection(n, 0, 2.0f, random), n);
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 d = PlayerView::SpreadDirection(n, 1, 0.4f, random);
        EXPECT_LE(std::abs(d.x - n.x), 0.02f + 1e-6f);
        EXPECT_NEAR(d.y - n.y, 0.2f, 0.01f + 1e-6f) << "lifted by half AimJumpY at full recoil";
        EXPECT_LE(std::abs(d.z - n.z), 0.02f + 1e-6f);
    }
}

TEST_F(ShotResolutionTest, CallbacksOfOneMomentRunTogetherInOrderAtTheirTime) {
    PlayerView::ShotSchedule schedule;
    std::vector<std::pair<int, double>> ran;
    auto at = [&](int id) { return [&, id] { ran.emplace_back(id, world.time().time()); }; };
    const double start = world.time().time();
    schedule.Add(0.1f, at(1));
    schedule.Add(0.05f, at(2));
    schedule.Add(0.1f, at(3));
    schedule.Add(0.1f, {});
    // Four calls leave two entries, 0.05 and 0.1, because equal delays share one moment.
    EXPECT_EQ(schedule.size(), 2u);
    schedule.Launch();
    EXPECT_TRUE(schedule.empty());
    Run(0.2);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0].first, 2);
    EXPECT_EQ(ran[1].first, 1);
    EXPECT_EQ(ran[2].first, 3);
    EXPECT_NEAR(ran[1].second - start, 0.1, 0.021);
    EXPECT_EQ(ran[1].second, ran[2].second);
}

TEST_F(ShotDamageTest, TheViewsDamageReadsTheLevelsAndTheChapter) {
    PlayerView* view = MakeRig();
    ASSERT_TRUE(view->temp_Weapon);
    const int before = view->ShotDamage();
    game::Archives::AddArchiveCount(game::ArchivesType::RangeLevel, 2, "null");
    EXPECT_EQ(view->ShotDamage(), std::max(before + 8, view->temp_Weapon->MinDamage));
}

}  // namespace
