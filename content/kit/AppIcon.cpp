#include "content/kit/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "content/kit/Palette.h"

namespace kit {

Image AppIcon(int size) {
    namespace pal = palette;
    const float s = static_cast<float>(std::max(size, 16));
    const int n = static_cast<int>(s);
    const float u = s / 256.0f;  // one unit of the 256-pixel design
    const glm::vec2 c(s * 0.5f, s * 0.5f);

    // The tile: the sky from its top to its horizon, framed by the panels' dark tone.
    Image sky(n, n);
    sky.VerticalGradient(pal::city::kSkyTop.rgba(), pal::city::kSkyHorizon.rgba());
    const float inset = 8.0f * u;
    const float radius = 44.0f * u;
    const glm::vec2 tileMin(inset), tileMax(s - inset);

    // Skyline and the giant, drawn into the sky picture so that the scope lens crops them.
    for (int i = 0; i < 7; ++i) {
        const float x0 = tileMin.x + static_cast<float>(i) * 36.0f * u;
        const float h = (52.0f + static_cast<float>((i * 37) % 5) * 14.0f) * u;
        const Colour wall = pal::city::kWalls[i % 4];
        sky.FillRect({x0, s - inset - h}, {x0 + 32.0f * u, s}, wall.Scaled(0.85f).rgba());
        for (float wy = s - inset - h + 10.0f * u; wy < s - inset - 10.0f * u; wy += 16.0f * u)
            sky.FillRect({x0 + 8.0f * u, wy}, {x0 + 24.0f * u, wy + 7.0f * u}, pal::city::kWindow.rgba());
    }
    const Colour skin = pal::character::kSkinSlate;
    // Shoulders, neck and head rise above the roofs.
    sky.FillRoundedRect({60.0f * u, 150.0f * u}, {196.0f * u, 260.0f * u}, 40.0f * u, skin.Scaled(0.9f).rgba());
    sky.FillRect({108.0f * u, 120.0f * u}, {148.0f * u, 160.0f * u}, skin.Scaled(0.8f).rgba());
    sky.FillCircle({128.0f * u, 96.0f * u}, 40.0f * u, skin.rgba());
    sky.FillRoundedRect({96.0f * u, 62.0f * u}, {160.0f * u, 80.0f * u}, 6.0f * u, pal::character::kArmour.rgba());
    sky.FillCircle({113.0f * u, 96.0f * u}, 7.0f * u, pal::character::kGlow.rgba());
    sky.FillCircle({143.0f * u, 96.0f * u}, 7.0f * u, pal::character::kGlow.rgba());

    Image icon(n, n);
    icon.FillRoundedRect(tileMin, tileMax, radius, pal::ui::kPanel.rgba());
    // The lens: the sky picture seen through a circle.
    const float lens = 92.0f * u;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float coverage = std::clamp(lens - glm::length(p - c) + 0.5f, 0.0f, 1.0f);
            if (coverage > 0.0f) icon.Blend(x, y, sky.Get(x, y), coverage);
        }
    // The scope: a thick dark ring, the cross hairs with a gap at the centre, and the red aim dot.
    const glm::vec4 ink = pal::ui::kTextOutline.rgba();
    icon.StrokeCircle(c, lens + 10.0f * u, 18.0f * u, ink);
    icon.StrokeCircle(c, lens + 1.0f * u, 3.0f * u, pal::character::kArmourEdge.rgba());
    const float gap = 14.0f * u;
    const float line = 3.5f * u;
    icon.Line({c.x - lens, c.y}, {c.x - gap, c.y}, line, ink);
    icon.Line({c.x + gap, c.y}, {c.x + lens, c.y}, line, ink);
    icon.Line({c.x, c.y - lens}, {c.x, c.y - gap}, line, ink);
    icon.Line({c.x, c.y + gap}, {c.x, c.y + lens}, line, ink);
    icon.FillCircle(c, 5.0f * u, pal::effects::kLaserCore.rgba());
    // The panel's rim keeps the tile readable on dark and light desktops alike.
    icon.StrokeRoundedRect(tileMin, tileMax, radius, 4.0f * u, pal::ui::kPanelBorder.rgba());
    return icon;
}

}  // namespace kit
