#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStats::Add(double workSeconds) {
    m_work.push_back(std::isfinite(workSeconds) && workSeconds > 0.0 ? workSeconds : 0.0);
    m_sortedValid = false;
}

double FrameStats::fps() const {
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
    const double clamped = std::clamp(std::isfinite(p) ? p : 100.0, 0.0, 100.0);
    // Nearest rank: the smallest value with at least p % of the frames at or below it.
    const auto n = static_cast<double>(m_sorted.size());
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

}  // namespace engine
