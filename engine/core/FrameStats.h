#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The frame-work figures of a run: each frame's work (the step and the draw, measured before any wait of
// the frame cap) and the wall time the frames took. Percentiles are by nearest rank over every frame, so
// p99 of 100 frames is the 99th slowest from the bottom and max is the slowest.
class FrameStats {
public:
    // Where a frame's work went, in seconds; phases a host does not have stay zero.
    struct Phases {
        double step = 0;     // the world's step: game logic, physics, scene loads
        double draw = 0;     // building and issuing the draw calls
        double present = 0;  // the swap (a software rasteriser finishes the frame here)
        double flush = 0;    // the preference store's flush
    };
    // How many of the slowest frames are kept with their phases.
    static constexpr std::size_t kSlowestKept = 8;

    // One frame that did `workSeconds` of work; negative or non-finite values count as zero.
    void Add(double workSeconds);
    // The same, keeping the phases if it is among the slowest frames.
    void Add(double workSeconds, const Phases& phases);
    // The wall time the frames took, cap waits included (frames per second are frames over this).
    void SetWallSeconds(double seconds) { m_wall = seconds; }

    std::int64_t frames() const { return static_cast<std::int64_t>(m_work.size()); }
    // Frames per second of wall time; 0 without frames or without wall time.
    double fps() const;
    // The work of the frame at percentile `p` in [0, 100] by nearest rank, in seconds; 0 without frames.
    double Percentile(double p) const;
    double Max() const;

    struct SlowFrame {
        std::int64_t index = 0;  // 0-based, in the order frames were added
        double work = 0;
        Phases phases;
    };
    // The slowest frames that came with phases, slowest first.
    std::vector<SlowFrame> Slowest() const;

    // "frame stats: 600 frames, 59.9 fps, work p50 8.12 ms, p99 14.40 ms, max 21.05 ms".
    std::string Summary() const;
    // "slowest frames: #412 41.20 ms (step 30.10, draw 8.00, present 3.10, flush 0.00), #..." (ms), or
    // empty when no frame came with phases.
    std::string SlowestSummary() const;

private:
    std::vector<double> m_work;
    mutable std::vector<double> m_sorted;
    mutable bool m_sortedValid = true;
    double m_wall = 0;
    // A min-heap on work: its front is the fastest of the kept slow frames.
    std::vector<SlowFrame> m_slowest;
};

}  // namespace engine
