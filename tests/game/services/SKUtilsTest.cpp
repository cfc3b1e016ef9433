/*
 * Pins down the behaviour of the SKUtils helpers, from random variants and text filling to slow
 * motion and camera geometry. Most tests run in a simulated world whose clock, preferences and
 * haptics are replaced in the fixture's set-up, so results depend on stepped time and in-memory
 * state. A test calls a helper, moves time forward with Steps where time matters, and reads back a
 * text, the recorded impacts or the world's time settings.
 */
#include "game/services/SKUtils.h"

#include <cmath>
#include <limits>
#include <map>

#include "engine/core/Clock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/data/ConfigManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/StringTemplate.h"
#include "game/services/Haptics.h"
#include "game/services/RecordingHaptics.h"
#include "support/Harness.h"

using namespace engine;
using game::SKUtils;
using game::TapticImpactType;

namespace {

class SKUtilsTest : public testing_support::WorldTest {
protected:
    // Shared between the fixture and Haptics, so a test can read what was recorded after the
    // helper has gone through the installed instance.
    std::shared_ptr<game::RecordingHaptics> haptics = std::make_shared<game::RecordingHaptics>();

    void SetUp() override {
        // Set-up runs before each test, so the guard keeps an already initialized ConfigManager
        // from being initialized again.
        if (!game::ConfigManager::IsInitialized()) game::ConfigManager::Initialize();
        world.SetPreferenceStore(PreferenceStore::OpenInMemory());
        // Thirty seconds before midnight: the date test takes 30 steps of one second to land on 8
        // May.
        world.clock().Set(DateTime{2024, 5, 7, 23, 59, 30, 0});
        game::Haptics::Install(haptics);
    }
    Text* MakeText(const std::string& name = "label") { return Make(name)->AddComponent<Text>(); }
};

// Counts the physics steps it is given.
class StepCounter : public Component {
public:
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

TEST_F(SKUtilsTest, RandomStringDrawsEachVariantEvenly) {
    std::map<std::string, int> seen;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i)
        ++seen[SKUtils::RandomString("roar|||growl|||howl", true)];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [variant, count] : seen) {
        // Each of the three variants is expected 3000 / 3 = 1000 times with a standard deviation
        // of about 26, so a band of 150 either way leaves room for chance but not for a skewed
        // draw.
        EXPECT_GT(count, 850) << variant;
        EXPECT_LT(count, 1150) << variant;
    }
    EXPECT_EQ(SKUtils::RandomString("roar|||growl", false), "roar|||growl");
    EXPECT_EQ(SKUtils::RandomString("single", true), "single");

    std::map<std::string, int> withEmpty;
    // Three separators cut this string into four pieces: empty, "a", empty, empty. About 150 of
    // the 200 draws should therefore be empty and 50 should be "a".
    for (int i = 0; i < 200; ++i)
        ++withEmpty[SKUtils::RandomString("|||a||||||", true)];
    EXPECT_EQ(withEmpty.size(), 2u) << "empty pieces are variants too";
    EXPECT_GT(withEmpty[""], withEmpty["a"]) << "three of the four pieces are empty";
}

TEST_F(SKUtilsTest, TextsTakeVariantsAndLineBreaksAndFallBackToTheKey) {
    // In this table %-% parts the rows and %^% parts key from text. Both variants of @pick are
    // "x", so the random choice has one possible outcome. The doubled backslash puts a backslash
    // and an n in the row, not a line break.
    game::StringTemplate::SetSerializeCsv("@two%^%first\\nsecond%-%@pick%^%x|||x");
    Text* text = MakeText();
    // The text holds a, \n, b, \\n as typed characters. Only the backslash directly before an n is
    // consumed with it, so the earlier one of the pair survives in front of the second line break.
    SKUtils::SetText(text, "a\\nb\\\\n", false);
    EXPECT_EQ(text->text, "a\nb\\\n");

    SKUtils::SetTextFromTemp(text, "@two");
    EXPECT_EQ(text->text, "first\nsecond");
    SKUtils::SetTextFromTemp(text, "@pick", true);
    EXPECT_EQ(text->text, "x");
    SKUtils::SetTextFromTemp(text, "no|||row\\n");
    EXPECT_EQ(text->text, "no|||row\\n") << "a key without a row is shown as it is";

    GameObject* labelled = text->gameObject();
    SKUtils::SetTextFromTemp(labelled, "missing");
    EXPECT_EQ(text->text, "no|||row\\n") << "the object form needs a row";
    SKUtils::SetTextFromTemp(labelled, "@two");
    EXPECT_EQ(text->text, "first\nsecond");

    GameObject* bare = Make("bare");
    Text* child = Make("child", bare->transform())->AddComponent<Text>();
    SKUtils::SetText(bare, "ignored");
    SKUtils::SetTextFromTemp(bare, "@two");
    EXPECT_EQ(child->text, "") << "only a text element on the object itself is set";
    // The casts select the overload. There is nothing to assert here except that a null target is
    // accepted and the call returns.
    SKUtils::SetText(static_cast<GameObject*>(nullptr), "x");
    SKUtils::SetText(static_cast<Text*>(nullptr), "x");
}

TEST_F(SKUtilsTest, TimeTextsShowMinutesAndSecondsOnly) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Hours and days are dropped, not added to the minutes: 3725 s is 1 h 2 min 5 s and shows
    // 02:05, and 90061 s is a day, an hour, a minute and a second and shows 01:01. Fractions are
    // cut off, as 59.9 shows, yet 599.9996, less than half a millisecond short of 600, counts as
    // ten full minutes. NaN shows as zero.
    const Case cases[] = {
        {0, "00:00"},     {59.9, "00:59"},     {60, "01:00"},
        {125, "02:05"},   {3600, "00:00"},     {3725, "02:05"},
        {90061, "01:01"}, {599.9996, "10:00"}, {std::numeric_limits<double>::quiet_NaN(), "00:00"}};
    Text* text = MakeText();
    for (const Case& c : cases) {
        SKUtils::SetTimeText(text, c.seconds);
        EXPECT_EQ(text->text, c.text) << c.seconds;
    }
    SKUtils::SetTimeText(text, "Next: ", 3725);
    EXPECT_EQ(text->text, "Next: 02:05");
}

TEST_F(SKUtilsTest, DatesAndTheCurrentTimeComeFromTheEngineClock) {
    EXPECT_EQ(SKUtils::GetDateToday(), "20240507");
    EXPECT_EQ(SKUtils::GetDateTodayAddDay(1), "20240508");
    EXPECT_EQ(SKUtils::GetDateTodayAddDay(25), "20240601");
    EXPECT_EQ(SKUtils::GetDateTodayAddDay(-7), "20240430");
    EXPECT_DOUBLE_EQ(SKUtils::CurrentTime(), (DateTime{2024, 5, 7, 23, 59, 30, 0}.ToSeconds()));
    Steps(30, 1.0);
    EXPECT_EQ(SKUtils::GetDateToday(), "20240508") << "the clock moved past midnight";
    EXPECT_DOUBLE_EQ(SKUtils::CurrentTime(), game::GamePlayerPrefs::Now());
}

TEST_F(SKUtilsTest, PercentageDrawsIncludeTheirBound) {
    struct Case {
        float probability;
        int lo, hi;  // successes out of 10000
    };
    // The ranges fit a draw of one of the hundred whole numbers 0 to 99 that succeeds when it is
    // at or below the probability. So 0 still succeeds about 1 time in 100, near 100 hits; 50
    // succeeds 51 times in 100, near 5100; 99 cannot fail and -1 cannot succeed.
    const Case cases[] = {
        {0, 60, 140}, {50, 4950, 5250}, {99, 10000, 10000}, {100, 10000, 10000}, {-1, 0, 0}};
    for (const Case& c : cases) {
        int hits = 0;
        for (int i = 0; i < 10000; ++i)
            hits += SKUtils::Random(c.probability) ? 1 : 0;
        EXPECT_GE(hits, c.lo) << c.probability;
        EXPECT_LE(hits, c.hi) << c.probability;
    }
    // An empty list yields no value instead of an index into nothing, so callers must check the
    // result before using it.
    EXPECT_EQ(SKUtils::Random(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(SKUtils::Random(std::vector<int>{7}), 7);
}

TEST_F(SKUtilsTest, ImpactsComeAtMostOncePerFiftyMilliseconds) {
    SKUtils::TapticImpact(TapticImpactType::Heavy);
    Steps(1, 0.01);
    SKUtils::TapticImpact(TapticImpactType::Light);
    Steps(1, 0.01);
    SKUtils::TapticImpact(TapticImpactType::Medium);
    ASSERT_EQ(haptics->impacts().size(), 1u);
    EXPECT_EQ(haptics->impacts()[0], TapticImpactType::Heavy);
    EXPECT_TRUE(game::GamePlayerPrefs::IsCountdown("TapticImpact", 5));

    // The refused calls at 0.01 s and 0.02 s must not restart the interval. Measured from the last
    // of them, just 0.03 s would have passed and the next impact would be refused too.
    Steps(3, 0.01);  // 0.05 s after the first
    SKUtils::TapticImpact(TapticImpactType::Light);
    ASSERT_EQ(haptics->impacts().size(), 2u);
    EXPECT_EQ(haptics->impacts()[1], TapticImpactType::Light);

    // 0.06 s is longer than the interval, so the preference is the one thing left that can hold
    // this impact back.
    Steps(6, 0.01);
    game::GamePlayerPrefs::SetInt("is_vibrate_on", 0);
    SKUtils::TapticImpact(TapticImpactType::Light);
    EXPECT_EQ(haptics->impacts().size(), 2u) << "vibration switched off";
}

TEST_F(SKUtilsTest, SlowMotionDropsAtOnceAndComesBackOneRealSecondLaterWithFiftyStepsASecond) {
    auto* counter = Make("counter")->AddComponent<StepCounter>();
    constexpr double kFrame = 0.01;
    // The arguments are the target scale, the tween's seconds, its delay in seconds, and whether
    // to kill the slow motion already running. The second call passes false because it must wait
    // behind the first, which has not yet run.
    SKUtils::TimeSlow(0.2f, 0.01f, 0, true);
    SKUtils::TimeSlow(1.0f, 0.01f, 1, false);
    Steps(1, kFrame);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.2f);
    // The fixed step shrinks with the time scale, 0.02 * 0.2 = 0.004, which keeps the number of
    // physics steps per real second unchanged.
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.004f);

    Steps(10, kFrame);  // game time left over from before the change is stepped off first
    const int before = counter->steps;
    Steps(80, kFrame);  // 0.8 s of real time in slow motion
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.2f);
    // 0.8 s of real time is 0.16 s of game time at scale 0.2, and 0.16 / 0.004 gives 40 steps. One
    // step either way is allowed for the remainder carried between frames.
    EXPECT_NEAR(counter->steps - before, 40, 1) << "physics keeps 50 steps per real second";

    Steps(12, kFrame);  // past 1 s + 0.01 s
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(Tweens::IsTweening(SKUtils::kTimeSlowId));
}

TEST_F(SKUtilsTest, KillingStopsTheRunningSlowMotionWhereItIs) {
    SKUtils::TimeSlow(0.0f, 1.0f, 0, true);
    // 0.51 s into a one-second tween from scale 1 to 0, so the scale is near 0.5.
    Steps(51, 0.01);  // half way
    const float halfway = world.time().timeScale();
    EXPECT_NEAR(halfway, 0.5f, 0.02f);
    SKUtils::TimeSlow(halfway, 1.0f, 5, true);  // a later tween that only waits
    // One more second would have been enough for the first tween to reach 0 had it survived. The
    // replacement waits five seconds, so it cannot be what holds the scale here.
    Steps(100, 0.01);
    EXPECT_FLOAT_EQ(world.time().timeScale(), halfway) << "the killed tween did not complete to 0";
}

TEST_F(SKUtilsTest, NaNGuardShowsTheTipInRed) {
    std::vector<std::pair<std::string, glm::vec4>> tips;
    SKUtils::SetTipsPresenter(world, [&](const std::string& t, const glm::vec4& c) { tips.emplace_back(t, c); });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Infinity is not NaN and raises no tip, which is why "5" is the first of the three tips
    // collected.
    EXPECT_FALSE(SKUtils::ContainsNaN(glm::vec3(1, 2, std::numeric_limits<float>::infinity()), "4"));
    EXPECT_TRUE(SKUtils::ContainsNaN(glm::vec3(1, nan, 3), "5"));
    EXPECT_TRUE(SKUtils::ContainsNaN(glm::quat(nan, 0, 0, 0), "6"));
    EXPECT_TRUE(SKUtils::ContainsNaN(glm::vec2(0, nan), "7"));
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0].first, "5");
    EXPECT_EQ(tips[0].second, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(tips[2].first, "7");

    // The presenter is the world's: another world's guard speaks to the log, and this one's tips
    // stay as they were.
    {
        testing_support::LogCapture log;
        World other;
        EXPECT_TRUE(SKUtils::ContainsNaN(glm::vec2(nan, 0), "8"));
        EXPECT_TRUE(log.Contains("NaN: 8"));
        // ContainsNaN takes no world and uses the current one, which the new World had become. The
        // fixture's world is made current again before the test goes on.
        world.MakeCurrent();
    }
    EXPECT_EQ(tips.size(), 3u);
}

TEST(SKUtilsGeometry, AngleMinIsSignedBySideAndStraightLinesGive180) {
    // The result is the first point minus the second, turned a quarter clockwise in the xy plane,
    // (x, y) to (y, -x), and scaled to length 1. Here (2, 0) becomes (0, -1). Equal points have no
    // direction and give zero instead of dividing by a zero length.
    EXPECT_EQ(SKUtils::GetVerticalDir({3, 0, 0}, {1, 0, 0}), glm::vec3(0, -1, 0));
    EXPECT_EQ(SKUtils::GetVerticalDir({0, 2, 0}, {0, 0, 0}), glm::vec3(1, 0, 0));
    EXPECT_EQ(SKUtils::GetVerticalDir({1, 1, 1}, {1, 1, 1}), glm::vec3(0.0f));
    struct Case {
        glm::vec3 a, b, c;
        float angle;
    };
    // The angle is taken at b, between the ways to a and to c, positive with c above the line and
    // negative below it. For c = (2, 1) the ways are (-1, 0) and (1, 1), hence 135. Doubling back
    // would measure 0 at b, but points on one line give 180.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 180},     // straight on
        {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, 180},  // doubling back: still on the line
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, 90},
        {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, -90},
        {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, 135},
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, -180},  // the side direction keeps z: along z it sees a side
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SKUtils::AngleMin(c.a, c.b, c.c), c.angle, 1e-3f) << c.c.x << "," << c.c.y;
}

TEST_F(SKUtilsTest, CameraBorderGivesTheViewCornersAndNarrowsThem) {
    Camera* camera = Make("camera")->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    camera->SetAspect(1.5f);
    camera->transform()->SetPosition({2, 3, -4});
    camera->transform()->SetEulerAngles({20, 35, 0});
    const auto corners = SKUtils::GetCameraBorder(*camera, 10, 1, 0, 1, 0, 1);
    // The corners come in the order top left, top right, bottom left, bottom right. Viewport y
    // grows upwards, while the helper's vertical fractions count down from the top edge.
    const glm::vec3 viewport[] = {{0, 1, 10}, {1, 1, 10}, {0, 0, 10}, {1, 0, 10}};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::length(corners[i] - camera->ViewportToWorldPoint(viewport[i])), 0.0f, 1e-3f) << i;

    // Without rotation the view's edges run along the world axes, so single x and y coordinates
    // can be compared from here on.
    camera->transform()->SetEulerAngles({0, 0, 0});
    const auto full = SKUtils::GetCameraBorder(*camera, 10, 1, 0, 1, 0, 1);
    // A bottom fraction of 0 lies above the top fraction of 0.15, and the lower corners then meet
    // the upper ones. The border collapses to a horizontal line, 15 percent down and 85 percent
    // wide.
    const auto line = SKUtils::GetCameraBorder(*camera, 10, 1, 0.15f, 0, 0, 0.85f);
    const float top = full[0].y, bottom = full[2].y, left = full[0].x, right = full[1].x;
    const float y = top + 0.15f * (bottom - top);
    const float x = left + 0.85f * (right - left);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(line[i].y, y, 1e-4f) << i;
    EXPECT_NEAR(line[0].x, left, 1e-4f);
    EXPECT_NEAR(line[2].x, left, 1e-4f);
    EXPECT_NEAR(line[1].x, x, 1e-4f);
    EXPECT_NEAR(line[3].x, x, 1e-4f);
    EXPECT_FLOAT_EQ(line[0].z, full[0].z) << "z is left alone";

    const auto half = SKUtils::GetCameraBorder(*camera, 10, 0.5f, 2, -1, 0, 1);  // fractions are clamped
    // The 3 is the camera's y: a scale of 0.5 pulls the corners halfway towards the camera's axis.
    // The top fraction of 2 is clamped to 1, the bottom edge.
    EXPECT_NEAR(half[0].y, (full[2].y - 3) * 0.5f + 3, 1e-4f) << "top at the bottom edge of the halved view";
    EXPECT_NEAR(half[2].y, half[0].y, 1e-4f);
}

}  // namespace
