#include "engine/core/FrameStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace engine {
namespace {

FrameStats Of(const std::vector<double>& millis, double wallSeconds) {
    FrameStats s;
    for (double ms : millis)
        s.Add(ms / 1000.0);
    s.SetWallSeconds(wallSeconds);
    return s;
}

TEST(FrameStatsTest, PercentilesAreByNearestRank) {
    // 1..100 ms in a shuffled order: the ranks must not depend on the order frames came in.
    std::vector<double> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back(static_cast<double>((i * 37) % 100 + 1));
    struct Case {
        std::vector<double> millis;
        double p;
        double expectMs;
    };
    const Case cases[] = {
        {hundred, 50, 50},  {hundred, 99, 99},  {hundred, 100, 100}, {hundred, 0, 1},
        {hundred, 99.5, 100},
        // One slow frame in ten: p50 ignores it, p99 and max see it.
        {{5, 5, 5, 5, 40, 5, 5, 5, 5, 5}, 50, 5},
        {{5, 5, 5, 5, 40, 5, 5, 5, 5, 5}, 99, 40},
        {{7}, 50, 7},       {{7}, 99, 7},
        {{2, 4}, 50, 2},    {{2, 4}, 51, 4},
        // Out-of-range requests clamp instead of reading outside the frames.
        {{3, 9}, -5, 3},    {{3, 9}, 250, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p" << c.p << " of " << c.millis.size() << " frames");
        EXPECT_NEAR(Of(c.millis, 1.0).Percentile(c.p) * 1000.0, c.expectMs, 1e-9);
    }
    EXPECT_NEAR(Of(hundred, 1.0).Max() * 1000.0, 100.0, 1e-9);
}

TEST(FrameStatsTest, FpsIsFramesOverWallTime) {
    EXPECT_DOUBLE_EQ(Of(std::vector<double>(120, 4.0), 2.0).fps(), 60.0);
    // Work far below the frame time does not raise the rate: the wall time holds the cap's waits.
    EXPECT_DOUBLE_EQ(Of(std::vector<double>(30, 1.0), 1.0).fps(), 30.0);
    EXPECT_EQ(Of({}, 1.0).fps(), 0.0);
    EXPECT_EQ(Of({5}, 0.0).fps(), 0.0);
}

TEST(FrameStatsTest, EmptyAndBadSamplesGiveZeroesNotGarbage) {
    const FrameStats none;
    EXPECT_EQ(none.frames(), 0);
    EXPECT_EQ(none.Percentile(50), 0.0);
    EXPECT_EQ(none.Max(), 0.0);
    EXPECT_EQ(none.Summary(), "frame stats: 0 frames, 0.0 fps, work p50 0.00 ms, p99 0.00 ms, max 0.00 ms");

    FrameStats odd;
    odd.Add(std::numeric_limits<double>::quiet_NaN());
    odd.Add(-1.0);
    odd.Add(std::numeric_limits<double>::infinity());
    odd.Add(0.002);
    EXPECT_EQ(odd.frames(), 4);
    EXPECT_DOUBLE_EQ(odd.Max(), 0.002);
}

TEST(FrameStatsTest, SummaryLine) {
    FrameStats s = Of({8.124, 14.4, 21.05, 9.0}, 4.0 / 59.9);
    EXPECT_EQ(s.Summary(), "frame stats: 4 frames, 59.9 fps, work p50 9.00 ms, p99 21.05 ms, max 21.05 ms");
    // Frames added after a read are counted in the next one.
    s.Add(0.030);
    EXPECT_NEAR(s.Max(), 0.030, 1e-12);
}

TEST(FrameStatsTest, KeepsTheSlowestFramesWithTheirPhases) {
    // More frames than are kept, the slow ones scattered: only the slowest survive, slowest first,
    // each with its own index and phases (a frame's phases must not end up on another frame).
    FrameStats s;
    const double millis[] = {3, 50, 4, 7, 41, 2, 9, 60, 5, 45, 8, 1, 30, 6, 55, 44};
    for (std::size_t i = 0; i < std::size(millis); ++i) {
        FrameStats::Phases p;
        p.step = millis[i] * 0.5e-3;
        p.draw = millis[i] * 0.25e-3;
        p.present = static_cast<double>(i) * 1e-3;
        s.Add(millis[i] / 1000.0, p);
    }
    s.Add(0.5);  // without phases: counted, but not among the kept slow frames
    const std::vector<FrameStats::SlowFrame> slow = s.Slowest();
    ASSERT_EQ(slow.size(), FrameStats::kSlowestKept);
    const double expected[] = {60, 55, 50, 45, 44, 41, 30, 9};
    for (std::size_t i = 0; i < slow.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(slow[i].work * 1000.0, expected[i], 1e-9);
        EXPECT_NEAR(millis[static_cast<std::size_t>(slow[i].index)], expected[i], 1e-9);
        EXPECT_NEAR(slow[i].phases.step * 1000.0, expected[i] * 0.5, 1e-9);
        EXPECT_NEAR(slow[i].phases.present * 1000.0, static_cast<double>(slow[i].index), 1e-9);
    }
    EXPECT_EQ(s.frames(), 17);
    EXPECT_NEAR(s.Max(), 0.5, 1e-12);
}

TEST(FrameStatsTest, SlowestSummaryLine) {
    EXPECT_EQ(FrameStats().SlowestSummary(), "");
    FrameStats s;
    s.Add(0.004, {0.001, 0.002, 0.001, 0.0});
    s.Add(0.0412, {0.0301, 0.008, 0.0031, std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(s.SlowestSummary(),
              "slowest frames: #1 41.20 ms (step 30.10, draw 8.00, present 3.10, flush 0.00), "
              "#0 4.00 ms (step 1.00, draw 2.00, present 1.00, flush 0.00)");
}

}  // namespace
}  // namespace engine
