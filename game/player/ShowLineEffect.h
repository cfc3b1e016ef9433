#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/LineRenderer.h"

namespace game {

// A wavy line (an electric arc, a shaking beam) drawn through PointCount points along local x, from
// 0 to `length`. Every updateTime the wave moves one point along and a new height comes in at the
// end, taken from Perlin noise; SetStrengh makes it shake harder for a moment, after which it calms
// back to the strength it started with.
class ShowLineEffect : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> line;
    int PointCount = 10;
    float length = 1;
    float rate = 1;
    float moveSpeed = 1;
    float strengh = 1;
    float updateTime = 0.1f;

    void SetStrengh(float s);
    // The heights of the points, first to last.
    const std::vector<float>& Heights() const { return m_heights; }
    float RestStrength() const { return m_rest; }

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Redraw();
    std::vector<float> m_heights;
    float m_rest = 1;
    float m_clock = 0;
};

}  // namespace game
