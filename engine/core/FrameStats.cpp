/*
 * Collects per-frame work times and reports frame rate, percentiles and the slowest frames. Each
 * Add appends to the full history and marks the sorted copy stale; Percentile sorts again only
 * when needed. Frames added with phases also compete for a place in a small heap, which Slowest
 * copies and sorts.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// On equal work the earlier frame ranks first. As the heap's comparator this order puts the
// fastest kept frame at the front, ready to be replaced.
bool Slower(const FrameStats::SlowFrame& a, const FrameStats::SlowFrame& b) {
    return a.work > b.work || (a.work == b.work && a.index < b.index);
}
double Clean(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}
}  // namespace

void FrameStats::Add(double workSeconds) {
    m_work.push_back(Clean(workSeconds));
    m_sortedValid = false;
}

void FrameStats::Add(double workSeconds, const Phases& phases) {
    Add(workSeconds);
    // The frame is already in m_work here, hence the minus one and the cleaned value from back().
    SlowFrame f{frames() - 1, m_work.back(),
                {Clean(phases.step), Clean(phases.draw), Clean(phases.present), Clean(phases.flush)}};
    if (m_slowest.size() < kSlowestKept) {
        m_slowest.push_back(f);
        std::push_heap(m_slowest.begin(), m_slowest.end(), Slower);
    } else if (f.work > m_slowest.front().work) {
        std::pop_heap(m_slowest.begin(), m_slowest.end(), Slower);
        m_slowest.back() = f;
        std::push_heap(m_slowest.begin(), m_slowest.end(), Slower);
    }
}

std::vector<FrameStats::SlowFrame> FrameStats::Slowest() const {
    std::vector<SlowFrame> out = m_slowest;
    std::sort(out.begin(), out.end(), Slower);
    return out;
}

double FrameStats::fps() const {
    // Written as a negation so that a NaN wall time also gives 0.
    if (m_work.empty() || !(m_wall > 0.0)) return 0.0;
    return static_cast<double>(m_work.size()) / m_wall;
}

double FrameStats::Percentile(double p) const {
    if (m_work.empty()) return 0.0;
    if (!m_sortedValid) {
        m_sorted = m_work;
        std::sort(m_sorted.begin(), m_sorted.end());
        m_sortedValid = true;
    }
    // A NaN would pass through clamp and make the integer conversion below undefined, so
    // non-finite input counts as 100.
    const double clamped = std::clamp(std::isfinite(p) ? p : 100.0, 0.0, 100.0);
    // Nearest rank: the smallest value with at least p % of the frames at or below it.
    const auto n = static_cast<double>(m_sorted.size());
    // With 10 frames, p99 gives 9.9, rank 10 and index 9; p0 gives rank 0, raised to 1 so that the
    // index cannot wrap.
    const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(clamped / 100.0 * n)));
    return m_sorted[std::min(rank, m_sorted.size()) - 1];
}

double FrameStats::Max() const {
    return Percentile(100.0);
}

std::string FrameStats::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "frame stats: %lld frames, %.1f fps, work p50 %.2f ms, p99 %.2f ms, max %.2f ms",
                  static_cast<long long>(frames()), fps(), Percentile(50) * 1000.0, Percentile(99) * 1000.0,
                  Max() * 1000.0);
    return line;
}

std::string FrameStats::SlowestSummary() const {
    const std::vector<SlowFrame> slow = Slowest();
    if (slow.empty()) return {};
    std::string out = "slowest frames:";
    for (std::size_t i = 0; i < slow.size(); ++i) {
        const SlowFrame& f = slow[i];
        char part[160];
        std::snprintf(part, sizeof part, "%s #%lld %.2f ms (step %.2f, draw %.2f, present %.2f, flush %.2f)",
                      i ? "," : "", static_cast<long long>(f.index), f.work * 1000.0, f.phases.step * 1000.0,
                      f.phases.draw * 1000.0, f.phases.present * 1000.0, f.phases.flush * 1000.0);
        out += part;
    }
    return out;
}

}  // namespace engine
