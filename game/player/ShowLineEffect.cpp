/*
 * Keeps a queue of noise heights and redraws it as a line every frame. Start fills the queue along
 * the line's length, Update drops the oldest height and samples a new one by game time, and Redraw
 * turns the heights into positions. The strength scales only new samples, so a change enters at
 * the far end and travels towards the first point.
 */
#include "game/player/ShowLineEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(ShowLineEffect);

void ShowLineEffect::Fields(engine::FieldArchive& archive) {
    engine::Component::Fields(archive);
    archive.Field("line", line);
    archive.Field("PointCount", PointCount);
    archive.Field("length", length);
    archive.Field("rate", rate);
    archive.Field("moveSpeed", moveSpeed);
    archive.Field("strengh", strengh);
    archive.Field("updateTime", updateTime);
}

namespace {
// Where point i of n lies along the line, 0 to 1; a line of one point has it at 0.
float Along(int i, int n) {
    // For five points this gives 0, 0.25, 0.5, 0.75 and 1; the test avoids dividing by zero when n
    // is 1.
    return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}
}  // namespace

void ShowLineEffect::Start() {
    if (!line) line = GetComponent<engine::LineRenderer>();
    // Whatever strength is set when Start runs becomes the value Update settles back to.
    m_rest = strengh;
    const int n = std::max(0, PointCount);
    m_heights.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        m_heights[static_cast<std::size_t>(i)] =
            (engine::Random::PerlinNoise(Along(i, n) * length * rate, 0.0f) - 0.5f) * strengh;
    Redraw();
}

void ShowLineEffect::Update() {
    const float dt = engine::Time::Get().deltaTime();
    m_clock += dt;
    if (m_clock > updateTime && !m_heights.empty()) {
        std::rotate(m_heights.begin(), m_heights.begin() + 1, m_heights.end());
        const float t = static_cast<float>(engine::Time::Get().time());
        m_heights.back() = (engine::Random::PerlinNoise(t * rate, 0.0f) - 0.5f) * strengh;
        // The overshoot is dropped, so a long frame moves the wave one point, not several.
        m_clock = 0;
    }
    Redraw();
    // The clamp stops a frame longer than half a second from overshooting. With rest 1, strength 3
    // and a 0.1 s frame, the strength becomes 3 - 2 × 0.2 = 2.6.
    strengh += (m_rest - strengh) * std::clamp(2.0f * dt, 0.0f, 1.0f);
}

void ShowLineEffect::SetStrengh(float s) {
    strengh = s;
}

void ShowLineEffect::Redraw() {
    engine::LineRenderer* renderer = line.Get();
    if (!renderer) return;
    const int n = static_cast<int>(m_heights.size());
    std::vector<glm::vec3> points(m_heights.size());
    for (int i = 0; i < n; ++i)
        points[static_cast<std::size_t>(i)] = {Along(i, n) * length, m_heights[static_cast<std::size_t>(i)], 0.0f};
    renderer->SetPositions(std::move(points));
}

}  // namespace game
