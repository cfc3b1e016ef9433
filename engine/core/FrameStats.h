#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The frame-work figures of a run: each frame's work (the step and the draw, measured before any wait of
// the frame cap) and the wall time the frames took. Percentiles are by nearest rank over every frame, so
// p99 of 100 frames is the 99th slowest from the bottom and max is the slowest.
class FrameStats {
public:
    // One frame that did `workSeconds` of work; negative or non-finite values count as zero.
    void Add(double workSeconds);
    // The wall time the frames took, cap waits included (frames per second are frames over this).
    void SetWallSeconds(double seconds) { m_wall = seconds; }

    std::int64_t frames() const { return static_cast<std::int64_t>(m_work.size()); }
    // Frames per second of wall time; 0 without frames or without wall time.
    double fps() const;
    // The work of the frame at percentile `p` in [0, 100] by nearest rank, in seconds; 0 without frames.
    double Percentile(double p) const;
    double Max() const;

    // "frame stats: 600 frames, 59.9 fps, work p50 8.12 ms, p99 14.40 ms, max 21.05 ms".
    std::string Summary() const;

private:
    std::vector<double> m_work;
    mutable std::vector<double> m_sorted;
    mutable bool m_sortedValid = true;
    double m_wall = 0;
};

}  // namespace engine
